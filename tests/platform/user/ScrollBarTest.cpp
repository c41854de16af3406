#include "platform/user/ScrollBar.h"

#include "platform/Error.h"
#include "tests/platform/user/UserFixture.h"

namespace {

class ScrollBarTest : public UserTest {
protected:
  // The WM_VSCROLL codes (and high words) the window got, in order.
  std::vector<std::pair<WORD, WORD>> Scrolls(HWND window) const {
    std::vector<std::pair<WORD, WORD>> out;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == window && entry.message == WM_VSCROLL)
        out.emplace_back(LOWORD(entry.wParam), HIWORD(entry.wParam));
    return out;
  }
  SCROLLINFO Info(HWND window, int bar = SB_VERT) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 999, -1, -1};
    EXPECT_TRUE(GetScrollInfo(window, bar, &info));
    return info;
  }
  void Pointer(EPointerAction action, POINT at) {
    GetWindowSystem()->PointerInput(action, at);
    Pump();
  }
};

TEST_F(ScrollBarTest, InfoRoundTripsWithThePositionClampedToTheLastPage) {
  struct SCase {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    int wantMin, wantMax;
    UINT wantPage;
    int wantPos;
  } const cases[] = {
      {SIF_ALL, 0, 99, 10, 50, 0, 99, 10, 50},
      {SIF_ALL, 0, 99, 10, 95, 0, 99, 10, 90},  // max - page + 1
      {SIF_ALL, 0, 99, 0, 99, 0, 99, 0, 99},    // no page: up to the maximum
      {SIF_ALL, 5, 20, 4, -3, 5, 20, 4, 5},     // below the minimum
      {SIF_ALL, 0, 9, 50, 3, 0, 9, 10, 0},      // the page cut to the range
      {SIF_ALL, 10, 2, 0, 7, 10, 10, 0, 10},    // a minimum above the maximum
      {SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 1, 4, 0, 0, 1, 0},
  };
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100);
  for (const SCase& c : cases) {
    SCROLLINFO set{sizeof(SCROLLINFO), c.mask, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &set, TRUE), c.wantPos);
    const SCROLLINFO got = Info(window);
    EXPECT_EQ(got.nMin, c.wantMin);
    EXPECT_EQ(got.nMax, c.wantMax);
    EXPECT_EQ(got.nPage, c.wantPage);
    EXPECT_EQ(got.nPos, c.wantPos);
    EXPECT_EQ(got.nTrackPos, c.wantPos);
  }
  // The short forms agree with the long one.
  SetScrollRange(window, SB_VERT, 0, 40, FALSE);
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 12, FALSE), 0);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 12);
  int low = -1, high = -1;
  EXPECT_TRUE(GetScrollRange(window, SB_VERT, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 40);
  // A bar never had refuses; a bad bar number too.
  SCROLLINFO none{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(window, SB_HORZ, &none));
  EXPECT_EQ(GetLastError(), ERROR_NO_SCROLLBARS);
  EXPECT_FALSE(GetScrollInfo(window, 7, &none));
}

TEST_F(ScrollBarTest, AStyleChangeReservesTheBarOnlyWhenTheFrameChanges) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 100, 80);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98);
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_VSCROLL);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98);
  g_log.Clear();
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98 - bar);
  EXPECT_EQ(client.bottom, 78);
  bool sized = false;
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_SIZE)
      sized = LOWORD(entry.lParam) == 98 - bar && HIWORD(entry.lParam) == 78;
  EXPECT_TRUE(sized);
  // The pointer on the bar is not the client's.
  EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(98 - bar + 3, 40)), HTVSCROLL);

  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~WS_VSCROLL);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98);

  // Both bars through ShowScrollBar; a range that cannot scroll hides the
  // bar again unless asked to keep it.
  ShowScrollBar(window, SB_BOTH, TRUE);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98 - bar);
  EXPECT_EQ(client.bottom, 78 - GetSystemMetrics(SM_CYHSCROLL));
  SCROLLINFO still{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 3, 10, 0, 0};
  SetScrollInfo(window, SB_VERT, &still, TRUE);
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO gone{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 3, 10, 0, 0};
  SetScrollInfo(window, SB_VERT, &gone, TRUE);
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 98);
}

TEST_F(ScrollBarTest, ThePointerOnArrowsTrackAndThumbSendsTheirCodes) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200);
  Pump();
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const LONG x = 100 - bar / 2 - 1;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  using Codes = std::vector<std::pair<WORD, WORD>>;

  g_log.Clear();
  Screen().Tap(POINT{x, 3});
  Pump();
  EXPECT_EQ(Scrolls(window), (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  g_log.Clear();
  Screen().Tap(POINT{x, 196});
  Pump();
  EXPECT_EQ(Scrolls(window), (Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  g_log.Clear();
  Screen().Tap(POINT{x, 150});
  Pump();
  EXPECT_EQ(Scrolls(window), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetCapture(), nullptr);

  // A held arrow repeats on the timer.
  g_log.Clear();
  Pointer(EPointerAction::Move, POINT{x, 196});
  Pointer(EPointerAction::Down, POINT{x, 196});
  for (int i = 0; i < 6; ++i) {
    Sleep(100);
    Pump();
  }
  Pointer(EPointerAction::Up, POINT{x, 196});
  const Codes held = Scrolls(window);
  ASSERT_GE(held.size(), 4u);
  EXPECT_EQ(held.front().first, SB_LINEDOWN);
  EXPECT_EQ(held[held.size() - 2].first, SB_LINEDOWN);
  EXPECT_EQ(held.back().first, SB_ENDSCROLL);

  // The thumb (at the top at position 0) dragged through the middle to
  // the bottom: each move a track, the release the position.
  g_log.Clear();
  Pointer(EPointerAction::Move, POINT{x, bar + 3});
  Pointer(EPointerAction::Down, POINT{x, bar + 3});
  EXPECT_EQ(GetCapture(), window);
  Pointer(EPointerAction::Move, POINT{x - 30, 100});
  Pointer(EPointerAction::Move, POINT{x, 250});
  SCROLLINFO track{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(window, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 80);
  EXPECT_EQ(track.nPos, 0);  // the window moves the position itself
  Pointer(EPointerAction::Up, POINT{x, 250});
  const Codes dragged = Scrolls(window);
  ASSERT_EQ(dragged.size(), 4u);
  EXPECT_EQ(dragged[0].first, SB_THUMBTRACK);
  EXPECT_EQ(dragged[0].second, 48);
  EXPECT_EQ(dragged[1], (std::pair<WORD, WORD>{SB_THUMBTRACK, 80}));
  EXPECT_EQ(dragged[2], (std::pair<WORD, WORD>{SB_THUMBPOSITION, 80}));
  EXPECT_EQ(dragged[3], (std::pair<WORD, WORD>{SB_ENDSCROLL, 0}));
  EXPECT_EQ(GetCapture(), nullptr);

  // A disabled arrow refuses the pointer.
  EnableScrollBar(window, SB_VERT, ESB_DISABLE_LTUP);
  g_log.Clear();
  Screen().Tap(POINT{x, 3});
  Pump();
  EXPECT_TRUE(Scrolls(window).empty());
}

}  // namespace
