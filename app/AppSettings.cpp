#include "app/AppSettings.h"

#include <vector>

#include "platform/user/Window.h"

namespace {

bool QueryDword(HKEY key, LPCWSTR name, DWORD& value) {
  if (key == nullptr)
    return false;
  DWORD type = REG_NONE;
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS)
    return false;
  if (type != REG_DWORD || size != sizeof(data))
    return false;
  value = data;
  return true;
}

void WriteDword(HKEY key, LPCWSTR name, DWORD value) {
  if (key != nullptr)
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// The stored text when the value is a REG_SZ; its length comes from the
// size that a first query reports.
bool QueryString(HKEY key, LPCWSTR name, CWStr& value) {
  if (key == nullptr)
    return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  std::vector<WCHAR> text;
  try {
    text.assign(size / 2 + 1, 0);
  } catch (...) {
    return false;
  }
  DWORD room = size;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &room) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  text[room / 2 < text.size() ? room / 2 : text.size() - 1] = 0;
  value = text.data();
  return true;
}

int32_t ReadInt(HKEY key, LPCWSTR name, int32_t defaultValue) {
  DWORD stored = 0;
  return QueryDword(key, name, stored) ? static_cast<int32_t>(stored) : defaultValue;
}

}  // namespace

// --- CRegistryKey ---

CRegistryKey::~CRegistryKey() { Close(); }

bool CRegistryKey::Open(LPCWSTR subKey) {
  Close();
  if (subKey == nullptr || subKey[0] == 0)
    return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  m_key = key;
  return true;
}

void CRegistryKey::Close() {
  if (m_key != nullptr)
    RegCloseKey(m_key);
  m_key = nullptr;
}

// --- CIntSetting ---

CIntSetting::CIntSetting(HKEY key, LPCWSTR name, int32_t defaultValue)
    : m_value(ReadInt(key, name, defaultValue)), m_default(defaultValue), m_name(name), m_key(key) {}

CIntSetting& CIntSetting::operator=(int32_t value) {
  m_value = value;
  WriteDword(m_key, m_name, static_cast<DWORD>(value));
  return *this;
}

void CIntSetting::Rebind(LPCWSTR name, int32_t defaultValue) {
  m_name = name;
  m_default = defaultValue;
  m_value = ReadInt(m_key, m_name, defaultValue);
}

bool CIntSetting::Reload() {
  int32_t value = ReadInt(m_key, m_name, m_value);
  bool changed = value != m_value;
  m_value = value;
  return changed;
}

// --- CBoolSetting ---

CBoolSetting::CBoolSetting(HKEY key, LPCWSTR name, bool defaultValue)
    : m_value(defaultValue ? 1 : 0), m_default(defaultValue ? 1 : 0), m_name(name), m_key(key) {
  DWORD stored = 0;
  if (QueryDword(m_key, m_name, stored))
    m_value = stored != 0 ? 1 : 0;
}

CBoolSetting& CBoolSetting::operator=(bool value) {
  m_value = value ? 1 : 0;
  WriteDword(m_key, m_name, m_value);
  return *this;
}

bool CBoolSetting::Reload() {
  DWORD stored = 0;
  BYTE value = QueryDword(m_key, m_name, stored) ? (stored != 0 ? 1 : 0) : m_value;
  bool changed = value != m_value;
  m_value = value;
  return changed;
}

// --- CRangedIntSetting ---

CRangedIntSetting::CRangedIntSetting(HKEY key, LPCWSTR name, int32_t defaultValue, int32_t minimum,
                                     int32_t maximum)
    : m_value(0), m_default(defaultValue), m_minimum(minimum), m_maximum(maximum), m_name(name), m_key(key) {
  m_value = Clamp(ReadInt(m_key, m_name, defaultValue));
}

int32_t CRangedIntSetting::Clamp(int32_t value) const {
  if (value > m_maximum)
    value = m_maximum;
  if (value < m_minimum)
    value = m_minimum;
  return value;
}

CRangedIntSetting& CRangedIntSetting::operator=(int32_t value) {
  m_value = Clamp(value);
  WriteDword(m_key, m_name, static_cast<DWORD>(m_value));
  return *this;
}

bool CRangedIntSetting::Reload() {
  int32_t value = Clamp(ReadInt(m_key, m_name, m_value));
  bool changed = value != m_value;
  m_value = value;
  return changed;
}

// --- CStringSetting ---

CStringSetting::CStringSetting() = default;

CStringSetting::CStringSetting(HKEY key, LPCWSTR name, LPCWSTR defaultValue) { Bind(key, name, defaultValue); }

void CStringSetting::Bind(HKEY key, LPCWSTR name, LPCWSTR defaultValue) {
  m_key = key;
  m_name = name;
  m_default = defaultValue;
  Read();
}

void CStringSetting::Read() {
  if (!QueryString(m_key, m_name, m_value))
    m_value = m_default;
}

CStringSetting& CStringSetting::operator=(LPCWSTR value) {
  if (value != m_value.Get())
    m_value = value;
  if (m_key != nullptr && !m_name.IsEmpty())
    RegSetValueExW(m_key, m_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_value.Get()),
                   static_cast<DWORD>((m_value.Length() + 1) * sizeof(WCHAR)));
  return *this;
}

CStringSetting& CStringSetting::operator=(const CStringSetting& other) {
  // The value is copied first: other may be this setting.
  CWStr value(other.m_value);
  return *this = value.Get();
}

bool CStringSetting::Reload() {
  CWStr value(m_value);
  if (!QueryString(m_key, m_name, value))
    value = m_value;
  bool changed = !value.Equals(m_value);
  m_value = std::move(value);
  return changed;
}

// --- CFileTimeSetting ---

CFileTimeSetting::CFileTimeSetting(HKEY key, LPCWSTR name, const FILETIME& defaultValue)
    : m_value(defaultValue), m_default(defaultValue), m_name(name), m_key(key) {
  if (m_key == nullptr)
    return;
  DWORD type = REG_NONE;
  BYTE data[8] = {};
  DWORD size = sizeof(data);
  if (RegQueryValueExW(m_key, m_name, nullptr, &type, data, &size) == ERROR_SUCCESS && type == REG_BINARY &&
      size == sizeof(data)) {
    m_value.dwLowDateTime = data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24;
    m_value.dwHighDateTime = data[4] | data[5] << 8 | data[6] << 16 | static_cast<DWORD>(data[7]) << 24;
  }
}

CFileTimeSetting& CFileTimeSetting::operator=(const FILETIME& value) {
  m_value = value;
  if (m_key != nullptr) {
    BYTE data[8];
    for (int i = 0; i < 4; ++i) {
      data[i] = static_cast<BYTE>(value.dwLowDateTime >> (8 * i));
      data[4 + i] = static_cast<BYTE>(value.dwHighDateTime >> (8 * i));
    }
    RegSetValueExW(m_key, m_name, 0, REG_BINARY, data, sizeof(data));
  }
  return *this;
}

// --- CAppSettings ---

namespace {
int ScreenWidth(int given) { return given >= 0 ? given : GetSystemMetrics(SM_CXSCREEN); }
}  // namespace

CAppSettings::CAppSettings(LPCWSTR keyName, int screenWidth)
    : m_key(keyName),
      MiddleYKbd(m_key.Get(), u"MiddleYKbd", 0),
      MiddleYNoKbd(m_key.Get(), u"MiddleYNoKbd", 0),
      MiddleYKbdRotated(m_key.Get(), u"MiddleYKbdRotated", 0),
      MiddleYNoKbdRotated(m_key.Get(), u"MiddleYNoKbdRotated", 0),
      MiddleX(m_key.Get(), u"MiddleX", 0),
      VerticalSplitter(m_key.Get(), u"VerticalSplitter", false),
      AutoTranslate(m_key.Get(), u"AutoTranslate", true),
      LangIndex(m_key.Get(), u"LangIndex", 0, 0, 100),
      TargLangIndex(m_key.Get(), u"TargLangIndex", 1, 0, 100),
      Font1(m_key.Get(), u"Font1", u"Tahoma"),
      FontSize1(m_key.Get(), u"FontSize1", 14, 8, 72),
      UseClearType1(m_key.Get(), u"UseClearType1", false),
      Font2(m_key.Get(), u"Font2", u"Tahoma"),
      FontSize2(m_key.Get(), u"FontSize2", 14, 8, 72),
      UseClearType2(m_key.Get(), u"UseClearType2", false),
      InterfaceLang(m_key.Get(), u"InterfaceLang", 1033),
      LogFileName(m_key.Get(), u"LogFileName", u""),
      Popup_Enabled(m_key.Get(), u"Popup_Enabled", true),
      Popup_InTop(m_key.Get(), u"Popup_InTop", false),
      Popup_X(m_key.Get(), u"Popup_X", 20, -10, 240),
      Popup_Y(m_key.Get(), u"Popup_Y", 30, -10, 320),
      HT(m_key.Get(), u"HT", true),
      SourceToolbar(m_key.Get(), u"SourceToolbar", true),
      TargetToolbar(m_key.Get(), u"TargetToolbar", true),
      UnfoundSelection(m_key.Get(), u"UnfoundSelection", 0),
      UnderLineColor(m_key.Get(), u"UnderLineColor", 0),
      UnderlineColors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000},
      ShowTips(m_key.Get(), u"ShowTips", true),
      AutoTranslateTimer(m_key.Get(), u"AutoTranslateTimer", false) {
  // The split positions: read again with the screen's defaults; a stored 0
  // is replaced by the default, which is written back.
  bool wide = ScreenWidth(screenWidth) >= kWideScreenWidth;
  struct SSplit {
    CIntSetting* setting;
    int32_t small;
  };
  const SSplit splits[] = {{&MiddleYKbd, 114}, {&MiddleYNoKbd, 153}, {&MiddleYKbdRotated, 85},
                           {&MiddleYNoKbdRotated, 114}, {&MiddleX, 120}};
  for (const SSplit& split : splits) {
    int32_t fallback = wide ? split.small * 2 : split.small;
    split.setting->Rebind(CWStr(split.setting->Name()), fallback);
    if (split.setting->Value() == 0)
      *split.setting = fallback;
  }
  static const char16_t* const kRecentNames[kRecentFileCount] = {u"RecentFile1", u"RecentFile2", u"RecentFile3",
                                                                 u"RecentFile4", u"RecentFile5"};
  for (int i = 0; i < kRecentFileCount; ++i)
    RecentFile[i].Bind(m_key.Get(), kRecentNames[i], u"");
}

CAppSettings::~CAppSettings() = default;

COLORREF CAppSettings::UnderlineColorValue() const {
  int32_t index = UnderLineColor.Value();
  return index >= 0 && index < kUnderlineColorCount ? UnderlineColors[index] : UnderlineColors[0];
}

bool CAppSettings::Reload() {
  bool changed = false;
  changed |= MiddleYKbd.Reload();
  changed |= MiddleYNoKbd.Reload();
  changed |= MiddleX.Reload();
  changed |= VerticalSplitter.Reload();
  changed |= AutoTranslate.Reload();
  changed |= LangIndex.Reload();
  changed |= TargLangIndex.Reload();
  changed |= Font1.Reload();
  changed |= FontSize1.Reload();
  changed |= UseClearType1.Reload();
  changed |= Font2.Reload();
  changed |= FontSize2.Reload();
  changed |= UseClearType2.Reload();
  for (CStringSetting& recent : RecentFile)
    changed |= recent.Reload();
  changed |= InterfaceLang.Reload();
  changed |= Popup_Enabled.Reload();
  changed |= Popup_InTop.Reload();
  changed |= Popup_X.Reload();
  changed |= Popup_Y.Reload();
  changed |= LogFileName.Reload();
  return changed;
}
