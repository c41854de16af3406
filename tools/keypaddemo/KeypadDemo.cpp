#include "tools/keypaddemo/KeypadDemo.h"

#include <string>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanelHost.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr const WCHAR* kMainClass = u"KvKeypadDemo";
constexpr int kEditId = 100;
constexpr CLSID kKeypad = {0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETFOCUS:
    SetFocus(GetDlgItem(window, kEditId));
    return 0;
  case WM_COMMAND:
    // The title follows the field, so that a screen's tools can read it.
    if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
      WCHAR text[128] = {};
      GetWindowTextW(reinterpret_cast<HWND>(lParam), text, 128);
      SetWindowTextW(window, text[0] != 0 ? text : u"Keypad demo");
    }
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

std::u16string KeypadPath() {
  std::u16string path = Utf8ToUtf16(KESTRELON_KEYPAD);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

}  // namespace

int KeypadDemoMain(HINSTANCE instance, LPCWSTR, int show) {
  RegisterControlClasses();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HMODULE keypad = LoadLibraryW(KeypadPath().c_str());
  auto getClass = keypad == nullptr
                      ? nullptr
                      : reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(keypad, "DllGetClassObject"));
  IClassFactory* factory = nullptr;
  DWORD cookie = 0;
  // Registered for the run (the input panel offers only registered
  // methods); the registration goes again at the end.
  auto enroll = keypad == nullptr
                    ? nullptr
                    : reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(keypad, "DllRegisterServer"));
  auto unenroll = keypad == nullptr
                      ? nullptr
                      : reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(keypad, "DllUnregisterServer"));
  if (getClass != nullptr && enroll != nullptr && unenroll != nullptr && SUCCEEDED(enroll()) &&
      SUCCEEDED(getClass(kKeypad, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
    CoRegisterClassObject(kKeypad, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = kMainClass;
  RegisterClassW(&cls);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  HWND window = CreateWindowExW(0, kMainClass, u"Keypad demo", WS_POPUP, 0, 0, width,
                                GetSystemMetrics(SM_CYSCREEN) / 2, nullptr, nullptr, instance, nullptr);
  int code = 1;
  if (window != nullptr) {
    CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 10, width - 10, 24,
                    window, reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), instance, nullptr);
    ShowWindow(window, show);
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, kEditId));
    CLSID current = cookie != 0 ? kKeypad : CLSID_StandardKeyboard;
    SipSetCurrentIM(&current);
    StartInputPanelHost(instance);
    SipShowIM(SIPF_ON);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
    StopInputPanelHost();
  }
  if (IsWindow(window))
    DestroyWindow(window);
  UnregisterClassW(kMainClass, instance);
  if (cookie != 0) {
    CoRevokeClassObject(cookie);
    unenroll();
  }
  if (factory != nullptr)
    factory->Release();
  CoFreeUnusedLibraries();
  if (keypad != nullptr)
    FreeLibrary(keypad);
  CoUninitialize();
  return code;
}
