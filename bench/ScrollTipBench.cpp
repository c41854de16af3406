// The text pane's bitmap scroll bar and tooltip on the headless screen: a
// tooltip filled and shown at a point with its paint, and a repaint of the
// scroll bar over an EDIT of long text (Update: the scroll state re-read,
// the canvas drawn into its memory bitmap and copied out), on a 240 x 320
// and a 480 x 640 screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/ui/EmbeddedScrollBar.h"
#include "app/ui/ToolTipManager.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

void Settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A screen with a host window, an edit of 200 lines and the bar over it.
class CHost {
public:
  explicit CHost(SIZE screen) : m_screen(screen) {
    RegisterEditClass(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"ScrollTipBenchHost";
    RegisterClassW(&cls);
    m_host = CreateWindowExW(0, u"ScrollTipBenchHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.cx, screen.cy,
                             nullptr, nullptr, nullptr, nullptr);
    std::u16string text;
    for (int i = 0; i < 200; ++i)
      text += u"Una l\u00EDnea de texto para desplazar\r\n";
    m_edit = CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0,
                             screen.cx, screen.cy * 2 / 3, m_host, nullptr, nullptr, nullptr);
    m_bar = std::make_unique<CEmbeddedScrollBar>(nullptr);
    m_bar->SetPaneParts(screen.cx >= 480);
    m_bar->Attach(m_edit);
    SendMessageW(m_edit, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    m_tip.Create(m_host, 0, 0);
    Settle();
  }
  ~CHost() {
    m_bar.reset();
    DestroyWindow(m_host);
    RunThreadEndHooks();
    UnregisterClassW(kScrollBarCanvasClass, nullptr);
    UnregisterClassW(kToolTipClass, nullptr);
    UnregisterClassW(u"ScrollTipBenchHost", nullptr);
    UnregisterEditClass(nullptr);
  }
  CEmbeddedScrollBar& Bar() { return *m_bar; }
  CToolTipManager& Tip() { return m_tip; }

private:
  CHeadlessScreen m_screen;
  HWND m_host = nullptr;
  HWND m_edit = nullptr;
  std::unique_ptr<CEmbeddedScrollBar> m_bar;
  CToolTipManager m_tip;
};

SIZE ScreenOf(const benchmark::State& state) {
  return state.range(0) >= 480 ? SIZE{480, 640} : SIZE{240, 320};
}

void BM_ToolTipShown(benchmark::State& state) {
  CHost host(ScreenOf(state));
  CToolTipManager& tip = host.Tip();
  int x = 40;
  for (auto _ : state) {
    tip.ClearLines();
    tip.AddLine(u"Translate");
    tip.ShowAt(x, 200);
    UpdateWindow(tip.Window());
    x = x == 40 ? 180 : 40;  // a new place each time
  }
}
BENCHMARK(BM_ToolTipShown)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

void BM_ScrollBarPaint(benchmark::State& state) {
  CHost host(ScreenOf(state));
  CEmbeddedScrollBar& bar = host.Bar();
  for (auto _ : state)
    bar.Update();
}
BENCHMARK(BM_ScrollBarPaint)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

}  // namespace
