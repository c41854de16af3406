// The text pane's costs on the pane host (headless, 240 x 320): a paint of
// the target pane with 200 marks over two screens of text (the EDIT's own
// paint, the underlines and the scroll bar's update), a relayout of a pane
// at its place and one pixel lower (as a splitter drag does), and the
// press-and-hold name of a button shown and painted.
#include <benchmark/benchmark.h>

#include <string>

#include "app/ui/TextEntry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Edit.h"
#include "platform/user/User.h"
#include "tools/panehost/PaneHost.h"

namespace {

void Settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class CBenchHost {
public:
  CBenchHost() : m_screen(SIZE{240, 320}) {
    m_host.Create(nullptr, SW_SHOW);
    Settle();
  }
  ~CBenchHost() {
    m_host.Destroy();
    Settle();
    RunThreadEndHooks();
    UnregisterClassW(kPaneHostClass, nullptr);
    UnregisterClassW(kPaneHostSplitterClass, nullptr);
    UnregisterClassW(kTextEntryClass, nullptr);
  }
  CPaneHost& Host() { return m_host; }

private:
  CHeadlessScreen m_screen;
  CPaneHost m_host;
};

// The target pane's text twice (43 lines of 16 pixels: two screens of
// 320), its first 200 words marked.
void FillTarget(CTextEntry& pane) {
  std::u16string text;
  const std::u16string paragraph = CPaneHost::TargetText();
  while (text.size() < 2 * paragraph.size())
    text += paragraph + u"\r\n";
  pane.SetText(text.c_str());
  pane.Marks().RemoveAll();
  size_t at = 0;
  while (pane.Marks().GetSize() < 200 && at < text.size()) {
    const size_t start = text.find_first_not_of(u" \r\n.,", at);
    if (start == std::u16string::npos)
      break;
    size_t end = text.find_first_of(u" \r\n.,", start);
    if (end == std::u16string::npos)
      end = text.size();
    pane.Marks().Add(static_cast<int32_t>(start), static_cast<int32_t>(end - 1));
    at = end;
  }
}

void BM_PaintPaneWith200Marks(benchmark::State& state) {
  CBenchHost bench;
  CTextEntry& target = bench.Host().Target();
  FillTarget(target);
  Settle();
  for (auto _ : state) {
    InvalidateRect(target.Edit(), nullptr, TRUE);
    UpdateWindow(target.Edit());
  }
  state.counters["marks"] = target.Marks().GetSize();
  state.counters["lines"] = static_cast<double>(SendMessageW(target.Edit(), EM_GETLINECOUNT, 0, 0));
}
BENCHMARK(BM_PaintPaneWith200Marks)->Unit(benchmark::kMillisecond);

void BM_PaintPaneWithoutMarks(benchmark::State& state) {
  CBenchHost bench;
  CTextEntry& target = bench.Host().Target();
  FillTarget(target);
  target.Marks().RemoveAll();
  Settle();
  for (auto _ : state) {
    InvalidateRect(target.Edit(), nullptr, TRUE);
    UpdateWindow(target.Edit());
  }
}
BENCHMARK(BM_PaintPaneWithoutMarks)->Unit(benchmark::kMillisecond);

// Arg 0: the same place again; 1: one pixel lower and back, in turn.
void BM_Relayout(benchmark::State& state) {
  CBenchHost bench;
  CTextEntry& source = bench.Host().Source();
  RECT r{};
  GetWindowRect(source.Container(), &r);
  MapWindowPoints(nullptr, bench.Host().Window(), reinterpret_cast<LPPOINT>(&r), 2);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  int step = 0;
  for (auto _ : state) {
    const int grow = state.range(0) != 0 ? (step++ & 1) : 0;
    source.Layout(r.left, r.top, width, height + grow);
  }
}
BENCHMARK(BM_Relayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ButtonTipShown(benchmark::State& state) {
  CBenchHost bench;
  CTextEntry& source = bench.Host().Source();
  RECT button{};
  SendMessageW(source.Toolbar(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button));
  const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  SendMessageW(source.Toolbar(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  for (auto _ : state) {
    source.ShowButtonTip();
    UpdateWindow(source.ToolTip().Window());
    state.PauseTiming();
    source.ToolTip().Hide();
    Settle();
    state.ResumeTiming();
  }
  SendMessageW(source.Toolbar(), WM_LBUTTONUP, 0, at);
  Settle();
}
BENCHMARK(BM_ButtonTipShown)->Unit(benchmark::kMicrosecond);

}  // namespace
