// Dialogs on the headless screen: making and showing a dialog of twelve
// controls from its template (every control painted), and loading a
// thousand strings from the string table.
#include <benchmark/benchmark.h>

#include "platform/Resource.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

INT_PTR Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

void PaintEverything() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    DispatchMessageW(&msg);
}

void BM_CreateAndShowTwelveControlDialog(benchmark::State& state) {
  CHeadlessScreen screen(SIZE{240, 320});
  RegisterControlClasses();
  HWND owner = CreateWindowExW(0, kDialogClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               nullptr, nullptr);
  for (auto _ : state) {
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(100), owner, Quiet, 0);
    PaintEverything();
    benchmark::DoNotOptimize(dialog);
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
  PaintEverything();
}
BENCHMARK(BM_CreateAndShowTwelveControlDialog)->Unit(benchmark::kMicrosecond);

void BM_LoadThousandStrings(benchmark::State& state) {
  WCHAR buffer[64];
  for (auto _ : state) {
    int total = 0;
    for (UINT id = 1000; id < 2000; ++id)
      total += LoadStringW(nullptr, id, buffer, 64);
    if (total != 1000 * 31) {
      state.SkipWithError("a string is missing");
      break;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LoadThousandStrings)->Unit(benchmark::kMicrosecond);

}  // namespace
