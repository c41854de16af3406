// The translator's Tools menu: one open of the owner-drawn menu with its
// banner and icons from a tap on the menu bar's button (the preparation
// before it opens, every item measured and drawn) until Escape leaves it,
// on the 240 x 320 and the 480 x 640 screens.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "bench/AppBenchScreen.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

void PressEscape(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

// The figure is one whole open and close; the loop's wait for the timer
// runs on the virtual clock and costs no real time.
void BM_OpenToolsMenu(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  SAppBenchScreen bench(SIZE{240 * scale, 320 * scale});
  CAppBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  app.LoadInterfaceLanguage(1033, true);
  for (auto _ : state) {
    SetTimer(nullptr, 0, 10, PressEscape);
    SendMessageW(app.m_menuBarWindow, WM_LBUTTONUP, 0, MAKELPARAM(10 * scale, 10 * scale));
  }
}
BENCHMARK(BM_OpenToolsMenu)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
