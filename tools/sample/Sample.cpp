#include "tools/sample/Sample.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr int kChildId = 100;

struct SSample {
  int ticks = 0;
  int closeAfter = 0;
  HWND child = nullptr;
  HBRUSH bar = nullptr;
};
SSample* g_sample = nullptr;

std::u16string Title(int ticks) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + ticks % 10));
    ticks /= 10;
  } while (ticks > 0);
  return u"Sample " + digits;
}

LRESULT ChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && g_sample != nullptr) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    RECT bar{4, 4, 4 + (client.right - 8) * (g_sample->ticks % 21) / 20, client.bottom - 4};
    FillRect(dc, &bar, g_sample->bar);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    g_sample->child = CreateWindowExW(0, u"KvSampleChild", u"bar", WS_CHILD | WS_BORDER | WS_VISIBLE, 20, 20, 180,
                                      60, window, reinterpret_cast<HMENU>(static_cast<intptr_t>(kChildId)), nullptr,
                                      nullptr);
    SetTimer(window, kTickTimer, 100, nullptr);
    return 0;
  case WM_TIMER:
    if (wParam == kTickTimer) {
      ++g_sample->ticks;
      SetWindowTextW(window, Title(g_sample->ticks).c_str());
      InvalidateRect(g_sample->child, nullptr, TRUE);
      if (g_sample->closeAfter > 0 && g_sample->ticks >= g_sample->closeAfter)
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return 0;
  case WM_CHAR:
    // KESTRELON_CHAR_LOG names a file that gets each typed character as a
    // line "U+XXXX" (for tests on a real display).
    if (const char* path = std::getenv("KESTRELON_CHAR_LOG")) {
      if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "U+%04X\n", static_cast<unsigned>(wParam));
        std::fclose(log);
      }
    }
    return 0;
  case WM_DESTROY:
    KillTimer(window, kTickTimer);
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int SampleMain(HINSTANCE instance, LPCWSTR commandLine, int show) {
  SSample sample;
  for (const WCHAR* at = commandLine; at != nullptr && *at >= u'0' && *at <= u'9'; ++at)
    sample.closeAfter = sample.closeAfter * 10 + (*at - u'0');
  sample.bar = CreateSolidBrush(RGB(0x00, 0x80, 0x00));
  g_sample = &sample;
  WNDCLASSW cls{};
  cls.lpfnWndProc = MainProcedure;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = u"KvSample";
  RegisterClassW(&cls);
  cls.lpfnWndProc = ChildProcedure;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  cls.lpszClassName = u"KvSampleChild";
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, u"KvSample", Title(0).c_str(), WS_POPUP | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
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
  UnregisterClassW(u"KvSample", instance);
  UnregisterClassW(u"KvSampleChild", instance);
  DeleteObject(sample.bar);
  g_sample = nullptr;
  return code;
}
