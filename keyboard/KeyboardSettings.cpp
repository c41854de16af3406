#include "keyboard/KeyboardSettings.h"

#include <algorithm>

namespace {

HKEY OpenOrCreate(LPCWSTR path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS)
    return key;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) == ERROR_SUCCESS)
    return key;
  return nullptr;
}

// The value's data when it is a REG_DWORD of 4 bytes.
bool ReadDwordValue(HKEY key, LPCWSTR name, DWORD& out) {
  if (key == nullptr)
    return false;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data))
    return false;
  out = data;
  return true;
}

}  // namespace

void RegReadDword(HKEY key, LPCWSTR name, DWORD& out, DWORD defaultValue) {
  out = defaultValue;
  ReadDwordValue(key, name, out);
}

void RegReadBool(HKEY key, LPCWSTR name, bool& out, bool defaultValue) {
  DWORD data = defaultValue ? 1 : 0;
  RegReadDword(key, name, data, data);
  out = data != 0;
}

void RegWriteDword(HKEY key, LPCWSTR name, DWORD value) {
  if (key != nullptr)
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void RegWriteBool(HKEY key, LPCWSTR name, bool value) { RegWriteDword(key, name, value ? 1 : 0); }

CBoolSetting::CBoolSetting(HKEY key, LPCWSTR name, bool defaultValue)
    : m_value(defaultValue), m_default(defaultValue), m_name(name), m_key(key) {
  RegReadBool(m_key, m_name.c_str(), m_value, m_default);
}

void CBoolSetting::Set(bool value) {
  m_value = value;
  RegWriteBool(m_key, m_name.c_str(), value);
}

bool CBoolSetting::Refresh() {
  DWORD data = 0;
  if (!ReadDwordValue(m_key, m_name.c_str(), data) || (data != 0) == m_value)
    return false;
  m_value = data != 0;
  return true;
}

CRangedIntSetting::CRangedIntSetting(HKEY key, LPCWSTR name, int defaultValue, int minimum, int maximum)
    : m_value(defaultValue), m_default(defaultValue), m_minimum(minimum), m_maximum(maximum), m_name(name),
      m_key(key) {
  DWORD data = static_cast<DWORD>(m_default);
  RegReadDword(m_key, m_name.c_str(), data, data);
  m_value = Clamp(static_cast<int>(data));
}

int CRangedIntSetting::Clamp(int value) const { return std::clamp(value, m_minimum, m_maximum); }

void CRangedIntSetting::Set(int value) {
  m_value = Clamp(value);
  RegWriteDword(m_key, m_name.c_str(), static_cast<DWORD>(m_value));
}

bool CRangedIntSetting::Refresh() {
  DWORD data = 0;
  if (!ReadDwordValue(m_key, m_name.c_str(), data) || static_cast<int>(data) == m_value)
    return false;
  m_value = Clamp(static_cast<int>(data));
  return true;
}

CIntSetting::CIntSetting(HKEY key, LPCWSTR name, int defaultValue)
    : m_value(defaultValue), m_default(defaultValue), m_name(name), m_key(key) {
  DWORD data = static_cast<DWORD>(m_default);
  RegReadDword(m_key, m_name.c_str(), data, data);
  m_value = static_cast<int>(data);
}

void CIntSetting::Set(int value) {
  m_value = value;
  RegWriteDword(m_key, m_name.c_str(), static_cast<DWORD>(value));
}

bool CIntSetting::Refresh() {
  DWORD data = 0;
  if (!ReadDwordValue(m_key, m_name.c_str(), data) || static_cast<int>(data) == m_value)
    return false;
  m_value = static_cast<int>(data);
  return true;
}

CKeyboardSettings::CKeyboardSettings(LPCWSTR keyPath)
    : m_key(OpenOrCreate(keyPath)),
      m_repeat(m_key, u"KbdRepeat", true),
      m_autobind(m_key, u"Autobind", true),
      m_repeatDelay(m_key, u"KbdRepeatDelay", 4, 0, 9),
      m_repeatRate(m_key, u"KbdRepeatRate", 4, 0, 9),
      m_colored(m_key, u"KbdColored", true),
      m_interfaceLanguage(m_key, u"InterfaceLang", 1033),
      m_availableInterfaceLanguage(m_key, u"AvailableInterfaceLang", 1033) {}

CKeyboardSettings::~CKeyboardSettings() {
  if (m_key != nullptr)
    RegCloseKey(m_key);
}

bool CKeyboardSettings::Reload() {
  bool changed = false;
  changed |= m_repeat.Refresh();
  changed |= m_repeatDelay.Refresh();
  changed |= m_repeatRate.Refresh();
  changed |= m_colored.Refresh();
  changed |= m_interfaceLanguage.Refresh();
  changed |= m_autobind.Refresh();
  return changed;
}
