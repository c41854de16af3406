#include "tools/shelldemo/ShellDemo.h"

#include <cstdlib>
#include <string>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Resource.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanel.h"
#include "platform/com/InputPanelHost.h"
#include "platform/com/RegistryScript.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellDialog.h"
#include "platform/shell/TaskBar.h"
#include "platform/user/User.h"
#include "tools/shelldemo/ShellDemoIds.h"

namespace {

constexpr UINT kOpenOptions = WM_APP + 1;
// Raises the input panel and has the input method type "\u00F1and\u00FA".
constexpr UINT kTypeByMethod = WM_APP + 2;
constexpr const WCHAR* kMainClass = u"KvShellDemo";

HINSTANCE g_instance = nullptr;

// What an in-process server binds from the program that loads it, kept in
// the program although the demo itself calls none of it.
[[maybe_unused]] const void* const kServerServices[] = {
    reinterpret_cast<const void*>(&UpdateRegistryFromResource),
    reinterpret_cast<const void*>(&GetModuleHandleExW),
};

// The input method library the demo registers and uses, from
// KESTRELON_SHELLDEMO_METHOD, and its typing export (a test method's).
using TypeFunction = HRESULT (*)(const char16_t* text);
struct SMethod {
  HMODULE library = nullptr;
  TypeFunction type = nullptr;
  bool hosted = false;
};
SMethod g_method;

using ServerFunction = HRESULT (*)();

// Registers the library named by KESTRELON_SHELLDEMO_METHOD and makes the
// class of the command line (text of a class id) the current input method,
// then starts the input panel's host. Nothing when either is missing.
void StartInputMethod(HINSTANCE instance, LPCWSTR commandLine) {
  const char* library = std::getenv("KESTRELON_SHELLDEMO_METHOD");
  CLSID method{};
  if (library == nullptr || library[0] == 0 || commandLine == nullptr ||
      FAILED(CLSIDFromString(commandLine, &method)))
    return;
  g_method.library = LoadLibraryW(Utf8ToUtf16(library).c_str());
  if (g_method.library == nullptr)
    return;
  auto registerServer = reinterpret_cast<ServerFunction>(GetProcAddress(g_method.library, "DllRegisterServer"));
  g_method.type = reinterpret_cast<TypeFunction>(GetProcAddress(g_method.library, "TestMethodType"));
  if (registerServer == nullptr || FAILED(registerServer()) || !SipSetCurrentIM(&method))
    return;
  g_method.hosted = StartInputPanelHost(instance) != FALSE;
}

void StopInputMethod() {
  if (g_method.hosted)
    StopInputPanelHost();
  if (g_method.library != nullptr) {
    auto unregisterServer = reinterpret_cast<ServerFunction>(GetProcAddress(g_method.library, "DllUnregisterServer"));
    if (unregisterServer != nullptr)
      unregisterServer();
    FreeLibrary(g_method.library);
  }
  g_method = SMethod{};
  CoFreeUnusedLibraries();
}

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
  case kTypeByMethod:
    if (g_method.hosted && g_method.type != nullptr) {
      SipShowIM(SIPF_ON);
      g_method.type(u"\u00F1and\u00FA");
    }
    return 0;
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

int ShellDemoMain(HINSTANCE instance, LPCWSTR commandLine, int show) {
  g_instance = instance;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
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
    // The edit the input method types into.
    RECT client{};
    GetClientRect(window, &client);
    CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 8, 8, client.right - 16, 24,
                    window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_DEMO_TEXT)), instance, nullptr);
    ShowWindow(window, show);
    SetForegroundWindow(window);
    HWND taskBar = CreateTaskBar(instance);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = window;
    bar.nToolBarId = IDR_DEMO_MENUBAR;
    bar.hInstRes = instance;
    SHCreateMenuBar(&bar);
    StartInputMethod(instance, commandLine);
    UpdateWindow(window);
    PostMessageW(window, kOpenOptions, 0, 0);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
    StopInputMethod();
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
  CoUninitialize();
  return code;
}
