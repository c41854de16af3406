// The X11 screen's costs on a real display ($DISPLAY, else an Xvfb of its
// own; skipped when there is neither): from opening the screen to the first
// window mapped, a full 480x640 surface painted and shown, and a key typed
// on the display to its WM_CHAR.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/x11/X11Backend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/x11/XvfbSession.h"

namespace {

constexpr unsigned long kKeysymA = 0x61;  // XK_a

int g_chars = 0;
int g_keyUps = 0;

LRESULT BenchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR)
    ++g_chars;
  if (message == WM_KEYUP)
    ++g_keyUps;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT all{};
    GetClientRect(window, &all);
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1)));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The display the benchmarks run on, made once.
std::string DisplayName() {
  static CXvfbSession* session = nullptr;
  static std::string name = [] {
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && display[0] != 0)
      return std::string(display);
    if (!CXvfbSession::Available())
      return std::string();
    session = new CXvfbSession;  // stops the server when the process ends
    std::string why;
    if (!session->Start(why))
      return std::string();
    std::atexit([] { delete session; });
    return session->Name();
  }();
  return name;
}

void RegisterBenchClass() {
  static bool done = false;
  if (done)
    return;
  WNDCLASSW cls{};
  cls.lpfnWndProc = BenchProcedure;
  cls.lpszClassName = u"X11Bench";
  RegisterClassW(&cls);
  done = true;
}

// An open screen with one 480x640 window mapped (and given the focus).
struct SScreen {
  std::unique_ptr<CX11Backend> backend;
  HWND window = nullptr;

  bool Open(benchmark::State& state) {
    const std::string display = DisplayName();
    if (display.empty()) {
      state.SkipWithError("no X display and no Xvfb");
      return false;
    }
    backend = CX11Backend::Open(display);
    if (!backend) {
      state.SkipWithError("the display did not open");
      return false;
    }
    InstallBackend(backend.get());
    RegisterBenchClass();
    window = CreateWindowExW(0, u"X11Bench", u"Bench", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                             nullptr, nullptr);
    UpdateWindow(window);
    return backend->WaitMapped(window, 5000) != 0;
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  ~SScreen() {
    if (window != nullptr)
      DestroyWindow(window);
    Pump();
    if (backend) {
      InstallBackend(nullptr);
      backend.reset();
    }
  }
};

void BM_StartToFirstWindowMapped(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SScreen screen;
    if (!screen.Open(state))
      break;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel("open the display, make and show a window, until mapped");
}
BENCHMARK(BM_StartToFirstWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FullSurfaceShown(benchmark::State& state) {
  SScreen screen;
  if (!screen.Open(state))
    return;
  screen.backend->WaitShown(0, 5000);
  for (auto _ : state) {
    const unsigned long before = screen.backend->Shown();
    InvalidateRect(screen.window, nullptr, TRUE);
    UpdateWindow(screen.window);
    screen.backend->WaitShown(before, 5000);
  }
  state.SetLabel("480x640, paint and put");
}
BENCHMARK(BM_FullSurfaceShown)->Unit(benchmark::kMicrosecond);

void BM_KeyToWmChar(benchmark::State& state) {
  SScreen screen;
  if (!screen.Open(state))
    return;
  // The window has the display's focus once it is active there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (GetActiveWindow() != screen.window && std::chrono::steady_clock::now() < deadline)
    screen.Pump();
  for (auto _ : state) {
    const int chars = g_chars;
    const int ups = g_keyUps;
    const auto start = std::chrono::steady_clock::now();
    screen.backend->FakeKey(kKeysymA, true);
    MSG msg;
    while (g_chars == chars && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    screen.backend->FakeKey(kKeysymA, false);
    while (g_keyUps == ups && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
BENCHMARK(BM_KeyToWmChar)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
