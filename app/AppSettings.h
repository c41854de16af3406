// The program's settings: typed values, each backed by one registry value
// under the product's settings key (HKEY_CURRENT_USER). Values are read
// once at construction with their defaults; every assignment writes its
// registry value at once, also an unchanged one. Read and write failures
// are silent: a missing value, one of the wrong type or a missing key
// reads the default; a failed write leaves the value in memory.
#pragma once

#include "app/ui/WStr.h"
#include "platform/File.h"
#include "platform/Registry.h"
#include "platform/Types.h"

// One open key handle, created when absent; closed by the destructor.
class CRegistryKey {
public:
  CRegistryKey() = default;
  explicit CRegistryKey(LPCWSTR subKey) { Open(subKey); }
  ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;
  bool Open(LPCWSTR subKey);
  void Close();
  HKEY Get() const { return m_key; }

private:
  HKEY m_key = nullptr;
};

// REG_DWORD; the stored value when the query succeeds with that type.
class CIntSetting {
public:
  CIntSetting(HKEY key, LPCWSTR name, int32_t defaultValue);
  CIntSetting& operator=(int32_t value);
  CIntSetting& operator=(const CIntSetting& other) { return *this = other.m_value; }
  // Binds to a name with a new default and reads it again.
  void Rebind(LPCWSTR name, int32_t defaultValue);
  int32_t Value() const { return m_value; }
  operator int32_t() const { return m_value; }  // NOLINT
  int32_t Default() const { return m_default; }
  LPCWSTR Name() const { return m_name; }
  // Reads again with the current value as the default; true when it changed.
  bool Reload();

private:
  int32_t m_value;
  int32_t m_default;
  CWStr m_name;
  HKEY m_key;
};

// REG_DWORD 0 or 1; any nonzero DWORD reads as true.
class CBoolSetting {
public:
  CBoolSetting(HKEY key, LPCWSTR name, bool defaultValue);
  CBoolSetting& operator=(bool value);
  CBoolSetting& operator=(const CBoolSetting& other) { return *this = other.Value(); }
  bool Value() const { return m_value != 0; }
  operator bool() const { return m_value != 0; }  // NOLINT
  bool Reload();

private:
  BYTE m_value;
  BYTE m_default;
  CWStr m_name;
  HKEY m_key;
};

// REG_DWORD clamped to [minimum, maximum]: a stored value outside is
// clamped in memory only; an assignment clamps first and writes the
// clamped value.
class CRangedIntSetting {
public:
  CRangedIntSetting(HKEY key, LPCWSTR name, int32_t defaultValue, int32_t minimum, int32_t maximum);
  CRangedIntSetting& operator=(int32_t value);
  CRangedIntSetting& operator=(const CRangedIntSetting& other) { return *this = other.m_value; }
  int32_t Value() const { return m_value; }
  operator int32_t() const { return m_value; }  // NOLINT
  int32_t Minimum() const { return m_minimum; }
  int32_t Maximum() const { return m_maximum; }
  bool Reload();

private:
  int32_t Clamp(int32_t value) const;
  int32_t m_value;
  int32_t m_default;
  int32_t m_minimum;
  int32_t m_maximum;
  CWStr m_name;
  HKEY m_key;
};

// REG_SZ written with its terminating NUL.
class CStringSetting {
public:
  CStringSetting();  // empty, no name, no key: bound later
  CStringSetting(HKEY key, LPCWSTR name, LPCWSTR defaultValue);
  void Bind(HKEY key, LPCWSTR name, LPCWSTR defaultValue);
  CStringSetting& operator=(LPCWSTR value);
  CStringSetting& operator=(const CStringSetting& other);
  LPCWSTR Value() const { return m_value.Get(); }
  operator LPCWSTR() const { return m_value.Get(); }  // NOLINT
  bool Reload();

private:
  void Read();
  CWStr m_value;
  CWStr m_default;
  CWStr m_name;
  HKEY m_key = nullptr;
};

// REG_BINARY of 8 bytes: a FILETIME, low half first.
class CFileTimeSetting {
public:
  CFileTimeSetting(HKEY key, LPCWSTR name, const FILETIME& defaultValue);
  CFileTimeSetting& operator=(const FILETIME& value);
  CFileTimeSetting& operator=(const CFileTimeSetting& other) { return *this = other.m_value; }
  const FILETIME& Value() const { return m_value; }

private:
  FILETIME m_value;
  FILETIME m_default;
  CWStr m_name;
  HKEY m_key;
};

inline constexpr int kRecentFileCount = 5;
inline constexpr int kUnderlineColorCount = 7;
// The screen width from which a screen counts as wide.
inline constexpr int kWideScreenWidth = 480;

class CAppSettings {
public:
  // Opens the key (Software\Pembrolite\MT + the pair's codes) and reads
  // every value. screenWidth -1 asks the system for the screen width; the
  // split positions' defaults depend on it.
  explicit CAppSettings(LPCWSTR keyName, int screenWidth = -1);
  virtual ~CAppSettings();
  CAppSettings(const CAppSettings&) = delete;
  CAppSettings& operator=(const CAppSettings&) = delete;
  // Rereads most values with their current values as defaults; true when
  // any differed.
  virtual bool Reload();

  HKEY Key() const { return m_key.Get(); }
  // The underline colour that UnderLineColor selects (red outside the table).
  COLORREF UnderlineColorValue() const;

private:
  CRegistryKey m_key;

public:
  CIntSetting MiddleYKbd;
  CIntSetting MiddleYNoKbd;
  CIntSetting MiddleYKbdRotated;
  CIntSetting MiddleYNoKbdRotated;
  CIntSetting MiddleX;
  CBoolSetting VerticalSplitter;
  CBoolSetting AutoTranslate;
  CRangedIntSetting LangIndex;
  CRangedIntSetting TargLangIndex;
  CStringSetting Font1;
  CRangedIntSetting FontSize1;
  CBoolSetting UseClearType1;
  CStringSetting Font2;
  CRangedIntSetting FontSize2;
  CBoolSetting UseClearType2;
  CStringSetting RecentFile[kRecentFileCount];
  CIntSetting InterfaceLang;
  CStringSetting LogFileName;
  CBoolSetting Popup_Enabled;
  CBoolSetting Popup_InTop;
  CRangedIntSetting Popup_X;
  CRangedIntSetting Popup_Y;
  CBoolSetting HT;
  CBoolSetting SourceToolbar;
  CBoolSetting TargetToolbar;
  CIntSetting UnfoundSelection;
  CIntSetting UnderLineColor;
  COLORREF UnderlineColors[kUnderlineColorCount];
  CBoolSetting ShowTips;
  CBoolSetting AutoTranslateTimer;
};
