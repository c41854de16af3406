// The shell's and the common controls' speed on the headless screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

// ---- Common controls ------------------------------------------------------
#include "platform/controls/CommonControls.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ReBar.h"
#include "platform/controls/Toolbar.h"

namespace {

// A pane's command bar: a one-band rebar holding a toolbar of eight
// 18-pixel buttons with masked pictures.
struct SCommandBar {
  SCommandBar() {
    InitCommonControls();
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"BenchPane";
    RegisterClassW(&cls);
    pane = CreateWindowExW(0, u"BenchPane", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                           nullptr);
    bar = CreateWindowExW(0, kReBarClass, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN, 0, 0,
                          0, 0, pane, nullptr, nullptr, nullptr);
    toolbar = CreateToolbarEx(bar, WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                       CCS_NOPARENTALIGN | CCS_NORESIZE,
                              100, 0, nullptr, 0, nullptr, 0, 0, 0, 0, 0, sizeof(TBBUTTON));
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(18, 18));
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(18, 18));
    std::vector<uint32_t> bits(18 * 8 * 18, 0x00FF00FF);
    for (int y = 2; y < 16; ++y)
      for (int x = 0; x < 18 * 8; ++x)
        if (x % 18 >= 2 && x % 18 < 16)
          bits[static_cast<size_t>(y * 18 * 8 + x)] = 0x00203080u * static_cast<uint32_t>(x / 18 + 1);
    HBITMAP strip = CreateBitmap(18 * 8, 18, 1, 32, bits.data());
    images = ImageList_Create(18, 18, ILC_COLOR32 | ILC_MASK, 8, 9);
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    DeleteObject(strip);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    std::vector<TBBUTTON> buttons(8);
    for (int i = 0; i < 8; ++i)
      buttons[static_cast<size_t>(i)] = TBBUTTON{i, 200 + i, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    SendMessageW(toolbar, TB_ADDBUTTONS, 8, reinterpret_cast<LPARAM>(buttons.data()));
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    band.fStyle = RBBS_NOGRIPPER | RBBS_VARIABLEHEIGHT;
    band.hwndChild = toolbar;
    band.cxMinChild = band.cyMinChild = band.cx = 16;
    band.wID = 101;
    SendMessageW(bar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  }
  ~SCommandBar() {
    DestroyWindow(pane);
    ImageList_Destroy(images);
    UnregisterClassW(u"BenchPane", nullptr);
    UninitCommonControls();
  }
  HWND pane = nullptr;
  HWND bar = nullptr;
  HWND toolbar = nullptr;
  HIMAGELIST images = nullptr;
};

// The pane resizes its command bar: 100 pixels (two rows) and 200 (one).
void ToolbarRelayout(benchmark::State& state) {
  CHeadlessScreen screen(SIZE{240, 320});
  SCommandBar commandBar;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    MoveWindow(commandBar.bar, 0, 280, wide ? 200 : 100, wide ? 21 : 39, TRUE);
    benchmark::DoNotOptimize(SendMessageW(commandBar.toolbar, TB_GETROWS, 0, 0));
  }
}
BENCHMARK(ToolbarRelayout);

// The same with the toolbar painted afresh each time.
void ToolbarRelayoutAndPaint(benchmark::State& state) {
  CHeadlessScreen screen(SIZE{240, 320});
  SCommandBar commandBar;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    MoveWindow(commandBar.bar, 0, 280, wide ? 200 : 100, wide ? 21 : 39, TRUE);
    UpdateWindow(commandBar.toolbar);
  }
}
BENCHMARK(ToolbarRelayoutAndPaint);

}  // namespace
// ---- End of the common controls -------------------------------------------
