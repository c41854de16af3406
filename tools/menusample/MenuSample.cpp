#include "tools/menusample/MenuSample.h"

#include <string>

#include "platform/controls/ComboBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr int kComboId = 200;

enum : UINT {
  kTranslate = 301,
  kCopy = 302,
  kAbout = 303,
  kEnglishToSpanish = 311,
  kSpanishToEnglish = 312,
  kLargeText = 321,
  kSounds = 322,
};

// The owner-drawn items: their command (0: a submenu), text and the line
// shown while they are selected. An item's data is its row here.
struct SDrawnItem {
  UINT command;
  const char16_t* text;
  const char16_t* hint;
};
constexpr SDrawnItem kDrawnItems[] = {
    {kTranslate, u"Translate", u"Translate the text"},
    {kCopy, u"Copy", u"Copy the translation"},
    {0, u"Direction", u"Which way to translate"},
    {0, u"Options", u"Settings of the program"},
    {kAbout, u"About", u"Version and licence"},
    {kEnglishToSpanish, u"English to Spanish", u"Translate English text"},
    {kSpanishToEnglish, u"Spanish to English", u"Translate Spanish text"},
};

struct SMenuSample {
  HWND window = nullptr;
  HWND combo = nullptr;
  HMENU menu = nullptr;
  HMENU direction = nullptr;
  UINT chosenDirection = kEnglishToSpanish;
  std::u16string hint;
};
SMenuSample* g_sample = nullptr;

const SDrawnItem* DrawnItem(ULONG_PTR data) {
  return data < sizeof(kDrawnItems) / sizeof(kDrawnItems[0]) ? &kDrawnItems[data] : nullptr;
}

void AppendDrawn(HMENU menu, size_t row, HMENU submenu = nullptr) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE | MIIM_ID | MIIM_DATA | (submenu != nullptr ? MIIM_SUBMENU : 0);
  info.fType = MFT_OWNERDRAW;
  info.wID = kDrawnItems[row].command;
  info.hSubMenu = submenu;
  info.dwItemData = row;
  InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
}

HMENU BuildMenu(SMenuSample& sample) {
  HMENU menu = CreatePopupMenu();
  sample.direction = CreatePopupMenu();
  AppendDrawn(sample.direction, 5);
  AppendDrawn(sample.direction, 6);
  HMENU options = CreatePopupMenu();
  AppendMenuW(options, MF_STRING | MF_CHECKED, kLargeText, u"&Large text");
  AppendMenuW(options, MF_STRING, kSounds, u"&Sounds");
  AppendDrawn(menu, 0);
  AppendDrawn(menu, 1);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendDrawn(menu, 2, sample.direction);
  AppendDrawn(menu, 3, options);
  AppendDrawn(menu, 4);
  return menu;
}

void DrawMenuItem(const DRAWITEMSTRUCT& draw) {
  const SDrawnItem* item = DrawnItem(draw.itemData);
  if (item == nullptr)
    return;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT rect = draw.rcItem;
  FillRect(draw.hDC, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  if (draw.itemState & ODS_CHECKED) {
    RECT mark{rect.left + 6, (rect.top + rect.bottom) / 2 - 3, rect.left + 12, (rect.top + rect.bottom) / 2 + 3};
    FillRect(draw.hDC, &mark, GetSysColorBrush(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  }
  RECT text{rect.left + 18, rect.top, rect.right - 14, rect.bottom};
  const std::u16string label = item->text;
  DrawTextW(draw.hDC, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (item->command == 0) {
    RECT arrow{rect.right - 14, rect.top, rect.right - 4, rect.bottom};
    DrawTextW(draw.hDC, u">", 1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

std::u16string CommandText(UINT command) {
  for (const SDrawnItem& item : kDrawnItems)
    if (item.command == command && command != 0)
      return item.text;
  if (command == kLargeText)
    return u"Large text";
  if (command == kSounds)
    return u"Sounds";
  return u"?";
}

void SetTitle(const std::u16string& what) { SetWindowTextW(g_sample->window, (u"Menus: " + what).c_str()); }

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SMenuSample& sample = *g_sample;
  switch (message) {
  case WM_CREATE:
    sample.window = window;
    sample.combo = CreateWindowExW(0, kComboBoxClass, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST |
                                   CBS_SORT, 10, 10, 150, 120, window,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(kComboId)), nullptr, nullptr);
    for (const char16_t* language : {u"Spanish", u"English", u"German", u"French", u"Italian"})
      SendMessageW(sample.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language));
    SendMessageW(sample.combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"English"));
    sample.menu = BuildMenu(sample);
    return 0;
  case WM_LBUTTONUP: {
    POINT at{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
             static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
    ClientToScreen(window, &at);
    TrackPopupMenuEx(sample.menu, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, window, nullptr);
    return 0;
  }
  case WM_INITMENUPOPUP:
    if (reinterpret_cast<HMENU>(wParam) == sample.direction)
      for (UINT command : {kEnglishToSpanish, kSpanishToEnglish})
        CheckMenuItem(sample.direction, command, command == sample.chosenDirection ? MF_CHECKED : MF_UNCHECKED);
    return 0;
  case WM_MENUSELECT: {
    std::u16string hint;
    if (HIWORD(wParam) != 0xFFFF && lParam != 0) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_DATA | MIIM_TYPE;
      const bool byPosition = (HIWORD(wParam) & MF_POPUP) != 0;
      if (GetMenuItemInfoW(reinterpret_cast<HMENU>(lParam), LOWORD(wParam), byPosition, &info) &&
          (info.fType & MFT_OWNERDRAW))
        if (const SDrawnItem* item = DrawnItem(info.dwItemData))
          hint = item->hint;
    }
    if (hint != sample.hint) {
      sample.hint = hint;
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
    }
    return 0;
  }
  case WM_MEASUREITEM: {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (measure->CtlType != ODT_MENU)
      return FALSE;
    const SDrawnItem* item = DrawnItem(measure->itemData);
    SIZE extent{};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (item != nullptr)
      GetTextExtentPoint32W(dc, item->text, static_cast<int>(std::char_traits<char16_t>::length(item->text)),
                            &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    measure->itemWidth = static_cast<UINT>(18 + extent.cx + 16);
    measure->itemHeight = 24;
    return TRUE;
  }
  case WM_DRAWITEM: {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (draw->CtlType != ODT_MENU)
      return FALSE;
    DrawMenuItem(*draw);
    return TRUE;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELCHANGE) {
      const LRESULT index = SendMessageW(sample.combo, CB_GETCURSEL, 0, 0);
      std::u16string text(static_cast<size_t>(SendMessageW(sample.combo, CB_GETLBTEXTLEN, index, 0)) + 1, u'\0');
      SendMessageW(sample.combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
      text.pop_back();
      SetTitle(text);
    } else if (lParam == 0) {
      const UINT command = LOWORD(wParam);
      if (command == kEnglishToSpanish || command == kSpanishToEnglish)
        sample.chosenDirection = command;
      SetTitle(CommandText(command));
    }
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    RECT line{4, client.bottom - 24, client.right - 4, client.bottom - 4};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::u16string shown = sample.hint.empty() ? u"Tap for the menu" : sample.hint;
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int MenuSampleMain(HINSTANCE instance, LPCWSTR, int show) {
  SMenuSample sample;
  g_sample = &sample;
  RegisterComboBoxClass(instance);
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = u"KvMenus";
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, u"KvMenus", u"Menus", WS_POPUP | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  int code = 1;
  if (window != nullptr) {
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
  }
  if (IsWindow(window))
    DestroyWindow(window);
  DestroyMenu(sample.menu);
  UnregisterClassW(u"KvMenus", instance);
  UnregisterComboBoxClass(instance);
  g_sample = nullptr;
  return code;
}
