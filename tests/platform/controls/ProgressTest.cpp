// The progress bar: its range and position, stepping, and what it draws
// at the start, half way and the end.
#include "platform/controls/Progress.h"

#include "tests/platform/controls/CommonControlsFixture.h"

namespace {

class ProgressTest : public CommonControlsTest {
protected:
  HWND MakeBar(DWORD style = 0) {
    HWND bar = CreateWindowExW(0, kProgressClass, nullptr, WS_CHILD | WS_VISIBLE | style, 10, 10, 102, 12, m_parent,
                               nullptr, nullptr, nullptr);
    EXPECT_NE(bar, nullptr);
    return bar;
  }
  // How many of the 100 inner columns show the highlight colour.
  int Filled(HWND bar) {
    UpdateWindow(bar);
    const CSurface screen = Screen().Composite();
    POINT origin{0, 0};
    ClientToScreen(bar, &origin);
    int filled = 0;
    for (int x = 1; x <= 100; ++x)
      filled += CSurface::ToColorRef(screen.Pixel(origin.x + x, origin.y + 5)) == GetSysColor(COLOR_HIGHLIGHT) ? 1 : 0;
    return filled;
  }
};

}  // namespace

TEST_F(ProgressTest, RangeAndPosition) {
  HWND bar = MakeBar();
  PBRANGE range{-1, -1};
  EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 0);
  struct Case { UINT message; WPARAM wParam; LPARAM lParam; LRESULT answer; int position; };
  for (auto [message, wParam, lParam, answer, position] : {
           Case{PBM_SETPOS, 40, 0, 0, 40},
           {PBM_SETPOS, 150, 0, 40, 100},                       // kept in the range
           {PBM_SETPOS, static_cast<WPARAM>(-5), 0, 100, 0},
           {PBM_DELTAPOS, 25, 0, 0, 25},
           {PBM_SETSTEP, 30, 0, 10, 25},                        // the old step
           {PBM_STEPIT, 0, 0, 25, 55},
           {PBM_STEPIT, 0, 0, 55, 85},
           {PBM_STEPIT, 0, 0, 85, 0},                           // past the end: again from the start
           {PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 100), 10},
           {PBM_SETRANGE, 0, MAKELPARAM(30, 20), 0, 10},        // refused
           {PBM_SETRANGE32, 1000, 200000, MAKELONG(10, 20), 1000},
           {PBM_SETPOS, 150000, 0, 1000, 150000},
       }) {
    EXPECT_EQ(Send(bar, message, wParam, lParam), answer) << message;
    EXPECT_EQ(Send(bar, PBM_GETPOS), position) << message;
  }
  EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE, 0), 200000);
}

TEST_F(ProgressTest, TheBarFillsWithThePosition) {
  struct Case { DWORD style; int position; int low, high; };
  for (auto [style, position, low, high] : {Case{PBS_SMOOTH, 0, 0, 0}, {PBS_SMOOTH, 50, 50, 50},
                                            {PBS_SMOOTH, 100, 100, 100},
                                            // Blocks of 6 with gaps of 2, the last cut at the end.
                                            {0, 0, 0, 0}, {0, 50, 42, 42}, {0, 100, 76, 76}}) {
    HWND bar = MakeBar(style);
    Send(bar, PBM_SETPOS, static_cast<WPARAM>(position));
    const int filled = Filled(bar);
    EXPECT_GE(filled, low) << style << " " << position;
    EXPECT_LE(filled, high) << style << " " << position;
    EXPECT_EQ(ClientPixel(bar, 0, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(bar, 100, 5), position == 100 ? GetSysColor(COLOR_HIGHLIGHT)
                                                        : GetSysColor(COLOR_WINDOW));
    DestroyWindow(bar);
  }
}
