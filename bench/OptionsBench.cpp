// The Options dialog: opening it from the main window's command (the page
// texts, the sheet, its tab strip, the three pages filled and laid out,
// the first page shown and everything painted), and opening it with Done
// closing it again (every setting written and applied).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/OptionsSheet.h"
#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "bench/AppBenchScreen.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kOptionsCommand = 45006;

// Opening only: the sheet is taken down outside the timing.
void BM_OpenOptions(benchmark::State& state) {
  SAppBenchScreen bench;
  CAppBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  PumpAppMessages();
  for (auto _ : state) {
    SendMessageW(app.m_mainWindow, WM_COMMAND, kOptionsCommand, 0);
    PumpAppMessages();
    state.PauseTiming();
    HWND sheet = OptionsSheet().Window();
    if (sheet == nullptr) {
      state.SkipWithError("no Options dialog");
      break;
    }
    DestroyWindow(sheet);
    PumpAppMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenOptions)->Unit(benchmark::kMillisecond);

// Opening and Done: every page saved and applied (the interface language
// loaded twice, the direction once).
void BM_OpenOptionsAndDone(benchmark::State& state) {
  SAppBenchScreen bench;
  CAppBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  PumpAppMessages();
  for (auto _ : state) {
    SendMessageW(app.m_mainWindow, WM_COMMAND, kOptionsCommand, 0);
    PumpAppMessages();
    HWND sheet = OptionsSheet().Window();
    if (sheet == nullptr) {
      state.SkipWithError("no Options dialog");
      break;
    }
    SendMessageW(sheet, WM_COMMAND, IDOK, 0);
    PumpAppMessages();
  }
}
BENCHMARK(BM_OpenOptionsAndDone)->Unit(benchmark::kMillisecond);

}  // namespace
