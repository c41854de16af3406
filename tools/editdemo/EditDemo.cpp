#include "tools/editdemo/EditDemo.h"

#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

HFONT g_font = nullptr;

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HWND edit = CreateWindowExW(
          0, u"EDIT", u"",
          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 0,
          0, window, reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditDemoEditId)), nullptr,
          nullptr);
      SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
      SetFocus(edit);
      return 0;
    }
    case WM_SIZE: {
      const int margin = 4 * DisplayScale();
      MoveWindow(FindChildById(window, kEditDemoEditId), margin, margin,
                 LOWORD(lParam) - 2 * margin, HIWORD(lParam) - 2 * margin, TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE)
        SetFocus(FindChildById(window, kEditDemoEditId));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int EditDemoMain(HINSTANCE instance, LPCWSTR, int show) {
  RegisterEditClass(instance);
  g_font =
      CreateFontW(-14 * DisplayScale(), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  cls.lpszClassName = u"KvEditDemo";
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, u"KvEditDemo", u"Edit demo", WS_POPUP | WS_CAPTION,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                nullptr, instance, nullptr);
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
  UnregisterClassW(u"KvEditDemo", instance);
  UnregisterEditClass(instance);
  DeleteObject(g_font);
  g_font = nullptr;
  return code;
}
