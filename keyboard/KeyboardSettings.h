// The keyboard's settings: REG_DWORD values under one key of the current
// user, each read at start and refreshed when the panel is shown.
#pragma once

#include <string>

#include "platform/Registry.h"
#include "platform/Types.h"

// REG_DWORD values of 4 bytes. A read sets `out` to the default first; a
// value that is missing or of another type leaves it so.
void RegReadDword(HKEY key, LPCWSTR name, DWORD& out, DWORD defaultValue);
void RegReadBool(HKEY key, LPCWSTR name, bool& out, bool defaultValue);
void RegWriteDword(HKEY key, LPCWSTR name, DWORD value);
void RegWriteBool(HKEY key, LPCWSTR name, bool value);

class CBoolSetting {
public:
  CBoolSetting(HKEY key, LPCWSTR name, bool defaultValue);
  bool Get() const { return m_value; }
  // Stores the value and writes it at once.
  void Set(bool value);
  // Takes the registry value when it differs; true when it did.
  bool Refresh();

private:
  bool m_value;
  bool m_default;
  std::u16string m_name;
  HKEY m_key;
};

class CRangedIntSetting {
public:
  CRangedIntSetting(HKEY key, LPCWSTR name, int defaultValue, int minimum, int maximum);
  int Get() const { return m_value; }
  // Clamps the value to the range, stores and writes it.
  void Set(int value);
  // A registry value other than the held one is taken clamped and reports
  // a change, even when the clamped value is the held one.
  bool Refresh();

private:
  int Clamp(int value) const;
  int m_value;
  int m_default;
  int m_minimum;
  int m_maximum;
  std::u16string m_name;
  HKEY m_key;
};

class CIntSetting {
public:
  CIntSetting(HKEY key, LPCWSTR name, int defaultValue);
  int Get() const { return m_value; }
  void Set(int value);
  bool Refresh();

private:
  int m_value;
  int m_default;
  std::u16string m_name;
  HKEY m_key;
};

// The settings key (opened, or made when missing) and its seven values.
// When the key can be neither opened nor made every value keeps its
// default and writes do nothing.
class CKeyboardSettings {
public:
  explicit CKeyboardSettings(LPCWSTR keyPath);
  virtual ~CKeyboardSettings();
  CKeyboardSettings(const CKeyboardSettings&) = delete;
  CKeyboardSettings& operator=(const CKeyboardSettings&) = delete;
  // Refreshes the values the keyboard uses; true when any changed.
  virtual bool Reload();

  // First repeat after 2000 / (delay + 1) ms, then every 700 / (rate + 1).
  UINT RepeatDelayMs() const { return 2000u / static_cast<UINT>(m_repeatDelay.Get() + 1); }
  UINT RepeatRateMs() const { return 700u / static_cast<UINT>(m_repeatRate.Get() + 1); }

private:
  HKEY m_key = nullptr;

public:
  CBoolSetting m_repeat;
  CBoolSetting m_autobind;
  CRangedIntSetting m_repeatDelay;
  CRangedIntSetting m_repeatRate;
  CBoolSetting m_colored;
  CIntSetting m_interfaceLanguage;
  CIntSetting m_availableInterfaceLanguage;
};
