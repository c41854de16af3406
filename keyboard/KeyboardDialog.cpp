#include "keyboard/KeyboardDialog.h"

#include <algorithm>
#include <iterator>

#include "keyboard/KeyboardIds.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/Sync.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr SControlText kEnglishTexts[] = {
    {IDC_REPEAT, u"Character repeating"}, {IDC_DELAY_LABEL, u"Repeat delay:"}, {IDC_DELAY_LONG, u"Long"},
    {IDC_DELAY_SHORT, u"Short"},         {IDC_RATE_LABEL, u"Repeat rate:"},   {IDC_RATE_SLOW, u"Slow"},
    {IDC_RATE_FAST, u"Fast"},            {IDC_COLORED, u"Use colored keyboard"},
};
constexpr SDialogTexts kTextRows[] = {
    {1033, kEnglishTexts, static_cast<int>(std::size(kEnglishTexts))},
};
constexpr SDialogTextTable kTextTable = {kTextRows, static_cast<int>(std::size(kTextRows))};

constexpr COLORREF kHeaderColour = 0x9C0000;
constexpr char16_t kBrowserKey[] = u"SOFTWARE\\Microsoft\\Internet Explorer\\International";
constexpr char16_t kCodePageValue[] = u"Default_CodePage";
constexpr UINT kUpDownAlignRight = 0x0004;
constexpr UINT kUpDownAlignLeft = 0x0008;

bool SameClass(const std::u16string& name, const char16_t* other) {
  const std::u16string b(other);
  if (name.size() != b.size())
    return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t x = name[i];
    char16_t y = b[i];
    if (x >= u'A' && x <= u'Z')
      x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z')
      y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y)
      return false;
  }
  return true;
}

DWORD MirroredStyle(const std::u16string& cls, DWORD style) {
  if (SameClass(cls, u"static") || SameClass(cls, u"TTSTATIC")) {
    if ((style & SS_CENTER) == 0)
      style ^= SS_RIGHT;
  } else if (SameClass(cls, u"button") || SameClass(cls, u"TTBUTTON")) {
    const DWORD align = style & BS_CENTER;
    if (align != BS_CENTER) {
      style &= ~BS_CENTER;
      style |= align == BS_RIGHT ? BS_LEFT : BS_RIGHT;
    }
    style ^= BS_LEFTTEXT;
  } else if (SameClass(cls, u"Edit") || SameClass(cls, u"CAPEDIT")) {
    if ((style & ES_CENTER) == 0)
      style ^= ES_RIGHT;
  } else if (SameClass(cls, u"msctls_updown32")) {
    if ((style & (kUpDownAlignRight | kUpDownAlignLeft)) != 0)
      style ^= kUpDownAlignRight | kUpDownAlignLeft;
  }
  return style;
}

HKEY OpenBrowserKey() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kBrowserKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

}  // namespace

const SDialogTextTable& DialogTextTable() { return kTextTable; }

void ApplyControlTexts(HWND dialog, int dialogId, int language, const SDialogTextTable& table) {
  for (int row = 0; row < table.count; ++row) {
    const SDialogTexts& texts = table.rows[row];
    if (texts.language != language)
      continue;
    for (int i = 0; i < texts.count; ++i) {
      if (texts.texts[i].id == dialogId)
        SetWindowTextW(dialog, texts.texts[i].text);
      else
        SetDlgItemTextW(dialog, texts.texts[i].id, texts.texts[i].text);
    }
    return;
  }
}

void MirrorDialog(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  const int width = client.right - client.left;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    MoveWindow(child, width - place.right, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    WCHAR name[64] = {};
    GetClassNameW(child, name, static_cast<int>(std::size(name)));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    SetWindowLongW(child, GWL_STYLE, static_cast<LONG_PTR>(MirroredStyle(name, style)));
  }
}

void DrawDialogHeader(LPCWSTR text, HWND dialog) {
  const bool large = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) >= 480;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(dialog, &paint);
  HFONT current = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  LOGFONTW description{};
  GetObjectW(current, sizeof(description), &description);
  description.lfWeight = 700;
  HFONT bold = CreateFontIndirectW(&description);
  HGDIOBJ previousFont = SelectObject(dc, bold);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const int scale = large ? 2 : 1;
  RECT edge{0, 0, 240 * scale, 26 * scale};
  DrawEdge(dc, &edge, EDGE_RAISED, BF_BOTTOM);
  const COLORREF previousColour = SetTextColor(dc, kHeaderColour);
  RECT box{8 * scale, 0, 240 * scale, 24 * scale};
  DrawTextW(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, previousColour);
  SetBkMode(dc, previousMode);
  SelectObject(dc, previousFont);
  DeleteObject(bold);
  EndPaint(dialog, &paint);
}

bool HelpFileExists(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

std::u16string BuildHelpUrl(LPCWSTR anchor, int language) {
  std::u16string code;
  if (language == 1025) {
    code = u"ARA";
  } else if (language == 1037) {
    code = u"HEB";
  } else if (language == 1065) {
    code = u"PER";
  } else {
    WCHAR name[8] = {};
    if (GetLocaleInfoW(static_cast<LCID>(language), LOCALE_SABBREVLANGNAME, name, 8) > 0)
      code = name;
  }
  std::u16string file = u"\\windows\\kq" + code + u".htm";
  if (code.empty() || !HelpFileExists(file.c_str()))
    file = u"kqENU.htm";
  return u"file:" + file + u"#" + anchor;
}

bool ReadBrowserCodePage(DWORD& codePage) {
  HKEY key = OpenBrowserKey();
  if (key == nullptr)
    return false;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const bool read = RegQueryValueExW(key, kCodePageValue, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD && size == sizeof(data);
  RegCloseKey(key);
  if (read)
    codePage = data;
  return read;
}

void WriteBrowserCodePage(DWORD codePage) {
  if (HKEY key = OpenBrowserKey()) {
    RegSetValueExW(key, kCodePageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&codePage), sizeof(codePage));
    RegFlushKey(key);
    RegCloseKey(key);
  }
  // The window layer reads WM_SETTINGCHANGE's lParam as a section name,
  // so no section (0) is named rather than the number 1.
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
}

DWORD HelpCodePage(int language) {
  if (language == 1049 || language == 3098 || language == 1026)
    return 1251;
  if (language == 1032)
    return 1253;
  return 1252;
}

void OpenHelp(LPCWSTR anchor, int language) {
  std::u16string url = BuildHelpUrl(anchor, language);
  DWORD saved = 0;
  const bool haveSaved = ReadBrowserCodePage(saved);
  if (HWND viewer = FindWindowW(u"PegHelp", nullptr))
    SendMessageW(viewer, WM_DESTROY, 0, 0);
  WriteBrowserCodePage(HelpCodePage(language));
  PROCESS_INFORMATION process{};
  if (CreateProcessW(u"peghelp", url.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process)) {
    WaitForSingleObject(process.hProcess, 1000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  if (haveSaved)
    WriteBrowserCodePage(saved);
}
