#include "tools/card/CardProgram.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/platform/gdi/TestCard.h"

namespace {

constexpr const char16_t* kCardClass = u"KvCard";

LRESULT CardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const int scale = GetDeviceCaps(dc, LOGPIXELSY) >= 192 ? 2 : 1;
    DrawTestCard(dc, scale);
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

int CardMain(HINSTANCE instance, LPCWSTR, int show) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = CardProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  cls.lpszClassName = kCardClass;
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, kCardClass, u"Test card", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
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
  UnregisterClassW(kCardClass, instance);
  return code;
}
