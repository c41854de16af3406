#include "tools/shelldemo/ShellDemo.h"

#include "platform/Resource.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellDialog.h"
#include "platform/shell/TaskBar.h"
#include "platform/user/User.h"
#include "tools/shelldemo/ShellDemoIds.h"

namespace {

constexpr UINT kOpenOptions = WM_APP + 1;
constexpr const WCHAR* kMainClass = u"KvShellDemo";

HINSTANCE g_instance = nullptr;

INT_PTR OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG: {
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    return TRUE;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  default:
    return FALSE;
  }
}

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case kOpenOptions: {
    const INT_PTR answer = DialogBoxParamW(g_instance, MAKEINTRESOURCEW(IDD_DEMO_OPTIONS), window, OptionsProcedure, 0);
    SetWindowTextW(window, answer == IDOK ? u"Done: OK" : u"Done: cancelled");
    return 0;
  }
  case WM_INITMENUPOPUP:
    if (LOWORD(lParam) == IDC_DEMO_TOOLS)
      SetWindowTextW(window, u"Tools: open");
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int ShellDemoMain(HINSTANCE instance, LPCWSTR, int show) {
  g_instance = instance;
  RegisterControlClasses();
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = kMainClass;
  RegisterClassW(&cls);
  const int top = GetSystemMetrics(SM_CYCAPTION);
  const int height = GetSystemMetrics(SM_CYSCREEN) - top - GetSystemMetrics(SM_CYMENU);
  HWND window = CreateWindowExW(0, kMainClass, u"Shell demo", WS_POPUP, 0, top, GetSystemMetrics(SM_CXSCREEN), height,
                                nullptr, nullptr, instance, nullptr);
  int code = 1;
  if (window != nullptr) {
    ShowWindow(window, show);
    SetForegroundWindow(window);
    HWND taskBar = CreateTaskBar(instance);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = window;
    bar.nToolBarId = IDR_DEMO_MENUBAR;
    bar.hInstRes = instance;
    SHCreateMenuBar(&bar);
    UpdateWindow(window);
    PostMessageW(window, kOpenOptions, 0, 0);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
    if (IsWindow(bar.hwndMB))
      DestroyWindow(bar.hwndMB);
    if (IsWindow(taskBar))
      DestroyWindow(taskBar);
  }
  if (IsWindow(window))
    DestroyWindow(window);
  UnregisterClassW(kMainClass, instance);
  UnregisterMenuBarClasses();
  UnregisterTaskBarClass();
  return code;
}
