// The word grabber's selection grab on the headless screen: the browser
// check, the four keys into the focused window, the composition end sent
// to every window and the clipboard read. The 700 ms wait runs on the
// virtual clock, so what is measured is the grab's own work.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/ui/WordGrabber.h"
#include "platform/Clock.h"
#include "platform/Memory.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"

namespace {

void PutText(HWND owner, const char16_t* text) {
  const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR);
  HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
  std::memcpy(block, text, bytes);
  OpenClipboard(owner);
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
    LocalFree(block);
  CloseClipboard();
}

void GrabSelectionWork(benchmark::State& state) {
  CHeadlessScreen screen(SIZE{240, 320});
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"BenchGrab";
  RegisterClassW(&cls);
  HWND owner = CreateWindowExW(0, u"BenchGrab", u"Translator", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                               nullptr, nullptr, nullptr);
  HWND front = CreateWindowExW(0, u"BenchGrab", u"Notes", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                               nullptr, nullptr);
  SetForegroundWindow(front);
  SetFocus(front);
  PutText(owner, u"The white houses are big.");
  MSG msg;
  const DWORD start = GetTickCount();
  for (auto _ : state) {
    GrabSelection(owner);
    state.PauseTiming();
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    state.ResumeTiming();
  }
  state.counters["virtual_ms_per_grab"] =
      static_cast<double>(GetTickCount() - start) / static_cast<double>(state.iterations());
  DestroyWindow(front);
  DestroyWindow(owner);
  UnregisterClassW(u"BenchGrab", nullptr);
}

}  // namespace

BENCHMARK(GrabSelectionWork)->Unit(benchmark::kMicrosecond);
