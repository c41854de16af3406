#include "tools/dialogdemo/DialogDemo.h"

#include <string>

#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tools/dialogdemo/DialogDemoIds.h"

namespace {

constexpr UINT kOpenPage = WM_APP + 1;
constexpr const WCHAR* kMainClass = u"KvDialogDemo";

struct SMenuItemText {
  UINT id;
  const WCHAR* text;
};
constexpr SMenuItemText kMenuItems[] = {{701, u"Copy"}, {702, u"Paste"}, {0, nullptr}, {703, u"Select all"}};

constexpr COLORREF kColours[] = {RGB(0x00, 0x80, 0x00), RGB(0x00, 0x00, 0xC0), RGB(0xC0, 0x00, 0x00)};

struct SDemo {
  HINSTANCE instance = nullptr;
  int colour = 0;
  std::u16string outcome;
};
SDemo* g_demo = nullptr;

void InflateRectBy(RECT& rect, int by) {
  rect.left -= by;
  rect.top -= by;
  rect.right += by;
  rect.bottom += by;
}

const WCHAR* MenuText(UINT id) {
  for (const SMenuItemText& item : kMenuItems)
    if (item.id == id && item.text != nullptr)
      return item.text;
  return u"";
}

std::u16string Number(int value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  return digits;
}

void ShowMenu(HWND dialog) {
  HMENU menu = CreatePopupMenu();
  for (const SMenuItemText& item : kMenuItems) {
    if (item.text == nullptr)
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu, MF_OWNERDRAW, item.id, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(item.id)));
  }
  RECT button{};
  GetWindowRect(GetDlgItem(dialog, IDC_MENU), &button);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, button.left, button.top, dialog, nullptr));
  DestroyMenu(menu);
  const std::u16string text = chosen != 0 ? std::u16string(u"Chose ") + MenuText(chosen) : u"No choice";
  SetDlgItemTextW(dialog, IDC_TAP_HERE, text.c_str());
}

void DrawMenuItem(const DRAWITEMSTRUCT& draw) {
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT rect = draw.rcItem;
  FillRect(draw.hDC, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  // A small mark before the text, in the item's own colour.
  HBRUSH mark = CreateSolidBrush(kColours[(draw.itemID - 701) % 3]);
  RECT square{rect.left + 4, rect.top + 5, rect.left + 14, rect.bottom - 5};
  FillRect(draw.hDC, &square, mark);
  DeleteObject(mark);
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  RECT text{rect.left + 20, rect.top, rect.right - 4, rect.bottom};
  DrawTextW(draw.hDC, MenuText(draw.itemID), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawColourButton(const DRAWITEMSTRUCT& draw) {
  RECT rect = draw.rcItem;
  FrameRect(draw.hDC, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
  InflateRectBy(rect, -1);
  HBRUSH fill = CreateSolidBrush((draw.itemState & ODS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHT)
                                                                  : kColours[g_demo->colour]);
  FillRect(draw.hDC, &rect, fill);
  DeleteObject(fill);
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, RGB(0xFF, 0xFF, 0xFF));
  DrawTextW(draw.hDC, u"Colour", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (draw.itemState & ODS_FOCUS) {
    InflateRectBy(rect, -2);
    DrawFocusRect(draw.hDC, &rect);
  }
}

INT_PTR GeneralPage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    CheckRadioButton(dialog, IDC_HORIZONTAL, IDC_VERTICAL, IDC_HORIZONTAL);
    CheckDlgButton(dialog, IDC_AUTO_TRANSLATE, BST_CHECKED);
    CheckDlgButton(dialog, IDC_SHOW_TIPS, BST_CHECKED);
    return TRUE;
  case WM_MEASUREITEM: {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (measure->CtlType != ODT_MENU)
      return FALSE;
    measure->itemWidth = 110;
    measure->itemHeight = 22;
    return TRUE;
  }
  case WM_DRAWITEM: {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (draw->CtlType == ODT_MENU)
      DrawMenuItem(*draw);
    else if (draw->CtlType == ODT_BUTTON)
      DrawColourButton(*draw);
    return TRUE;
  }
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDC_MENU:
      ShowMenu(dialog);
      return TRUE;
    case IDC_COLOUR:
      g_demo->colour = (g_demo->colour + 1) % 3;
      InvalidateRect(GetDlgItem(dialog, IDC_COLOUR), nullptr, TRUE);
      return TRUE;
    case IDC_TAP_HERE:
      if (HIWORD(wParam) == STN_CLICKED)
        SetDlgItemTextW(dialog, IDC_TAP_HERE, u"Tapped");
      return TRUE;
    case IDOK:
    case IDCANCEL: {
      std::u16string outcome = LOWORD(wParam) == IDOK ? u"General: OK" : u"General: Cancel";
      for (int id : {IDC_AUTO_TRANSLATE, IDC_WORD_GRABBER, IDC_SHOW_TIPS, IDC_IDLE_TRANSLATE, IDC_VERTICAL})
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
          outcome += u" " + Number(id);
      g_demo->outcome = outcome;
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    default:
      return FALSE;
    }
  default:
    return FALSE;
  }
}

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case kOpenPage: {
    const INT_PTR answer =
        DialogBoxParamW(g_demo->instance, MAKEINTRESOURCEW(IDD_GENERAL), window, GeneralPage, 0);
    SetWindowTextW(window, answer < 0 ? u"General: refused" : g_demo->outcome.c_str());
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

int DialogDemoMain(HINSTANCE instance, LPCWSTR, int show) {
  SDemo demo;
  demo.instance = instance;
  g_demo = &demo;
  RegisterControlClasses();
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = kMainClass;
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, kMainClass, u"Dialog demo", WS_POPUP | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  int code = 1;
  if (window != nullptr) {
    ShowWindow(window, show);
    UpdateWindow(window);
    PostMessageW(window, kOpenPage, 0, 0);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
  }
  if (IsWindow(window))
    DestroyWindow(window);
  UnregisterClassW(kMainClass, instance);
  g_demo = nullptr;
  return code;
}
