// The window layer's costs: posting and dispatching, a send across threads,
// making and destroying windows, and the sample program's start to its
// first composite on the headless screen.
#include <benchmark/benchmark.h>

#include "platform/Clock.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"
#include "tools/sample/Sample.h"

namespace {

LRESULT Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER)
    return static_cast<LRESULT>(wParam) + 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterBenchClass() {
  static bool done = false;
  if (done)
    return;
  WNDCLASSW cls{};
  cls.lpfnWndProc = Counting;
  cls.lpszClassName = u"BenchWindow";
  RegisterClassW(&cls);
  done = true;
}

void BM_PostAndDispatch(benchmark::State& state) {
  RegisterBenchClass();
  HWND window = CreateWindowExW(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  constexpr int kBatch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      PostMessageW(window, WM_USER, static_cast<WPARAM>(i), 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  DestroyWindow(window);
}
BENCHMARK(BM_PostAndDispatch);

struct SServer {
  HANDLE ready;
  HWND window = nullptr;
  DWORD thread = 0;
};

DWORD Serve(LPVOID parameter) {
  auto* server = static_cast<SServer*>(parameter);
  server->thread = GetCurrentThreadId();
  server->window = CreateWindowExW(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetEvent(server->ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchMessageW(&msg);
  return 0;
}

void BM_SendAcrossThreads(benchmark::State& state) {
  RegisterBenchClass();
  SServer server{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, Serve, &server, 0, nullptr);
  WaitForSingleObject(server.ready, INFINITE);
  WPARAM value = 0;
  for (auto _ : state)
    value = static_cast<WPARAM>(SendMessageW(server.window, WM_USER, value, 0));
  benchmark::DoNotOptimize(value);
  PostThreadMessageW(server.thread, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(server.ready);
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

void BM_ThousandWindows(benchmark::State& state) {
  RegisterBenchClass();
  CHeadlessScreen screen;
  HWND parent = CreateWindowExW(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
  std::vector<HWND> children(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      children[static_cast<size_t>(i)] =
          CreateWindowExW(0, u"BenchWindow", u"", WS_CHILD | WS_VISIBLE, i % 200, i % 300, 20, 10, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(i)), nullptr, nullptr);
    for (HWND child : children)
      DestroyWindow(child);
  }
  DestroyWindow(parent);
  RunThreadEndHooks();
}
BENCHMARK(BM_ThousandWindows)->Unit(benchmark::kMillisecond);

DWORD RunSample(LPVOID) { return static_cast<DWORD>(SampleMain(nullptr, u"", SW_SHOW)); }

void BM_SampleStartToFirstComposite(benchmark::State& state) {
  for (auto _ : state) {
    CHeadlessScreen screen;
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunSample, nullptr, 0, &threadId);
    WaitUntilIdle();
    CSurface shown = screen.Backend().Composite();
    benchmark::DoNotOptimize(shown.Row(0));
    state.PauseTiming();
    PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SampleStartToFirstComposite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
