// The trackbar: range and position, and the positions and WM_HSCROLL
// codes that taps, drags and keys give.
#include "platform/controls/Trackbar.h"

#include <utility>
#include <vector>

#include "platform/backend/InputTranslation.h"
#include "tests/platform/controls/CommonControlsFixture.h"

namespace {

class TrackbarTest : public CommonControlsTest {
protected:
  HWND MakeBar(DWORD style = TBS_HORZ | TBS_AUTOTICKS) {
    HWND bar = CreateWindowExW(0, kTrackbarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 110,
                               30, m_parent, nullptr, nullptr, nullptr);
    EXPECT_NE(bar, nullptr);
    return bar;
  }
  // (code, position) of each WM_HSCROLL the parent got since the last call.
  std::vector<std::pair<WORD, WORD>> Scrolls(HWND bar) {
    std::vector<std::pair<WORD, WORD>> out;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_parent && entry.message == WM_HSCROLL) {
        EXPECT_EQ(reinterpret_cast<HWND>(entry.lParam), bar);
        out.emplace_back(LOWORD(entry.wParam), HIWORD(entry.wParam));
      }
    g_log.Clear();
    return out;
  }
  static RECT Thumb(HWND bar) {
    RECT r{};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void Press(BYTE key) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    Pump();
  }
};

using Scroll = std::pair<WORD, WORD>;

}  // namespace

TEST_F(TrackbarTest, RangeAndPosition) {
  HWND bar = MakeBar();
  EXPECT_EQ(Send(bar, TBM_GETRANGEMIN), 0);
  EXPECT_EQ(Send(bar, TBM_GETRANGEMAX), 100);
  struct Case { UINT message; LPARAM lParam; int position, low, high; };
  for (auto [message, lParam, position, low, high] : {
           Case{TBM_SETPOS, 40, 40, 0, 100},
           {TBM_SETPOS, 140, 100, 0, 100},
           {TBM_SETRANGE, MAKELPARAM(10, 50), 50, 10, 50},
           {TBM_SETPOS, -3, 10, 10, 50},
           {TBM_SETRANGEMAX, 5, 5, 5, 5},     // the minimum follows down
           {TBM_SETRANGEMIN, 20, 20, 20, 20},  // the maximum follows up
           {TBM_SETRANGEMAX, 30, 20, 20, 30},
       }) {
    Send(bar, message, TRUE, lParam);
    EXPECT_EQ(Send(bar, TBM_GETPOS), position) << message;
    EXPECT_EQ(Send(bar, TBM_GETRANGEMIN), low) << message;
    EXPECT_EQ(Send(bar, TBM_GETRANGEMAX), high) << message;
  }
  Send(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  Send(bar, TBM_SETTICFREQ, 5);
  EXPECT_EQ(Send(bar, TBM_GETNUMTICS), 3);  // 0, 5 and 10
  Send(bar, TBM_SETTICFREQ, 1);
  EXPECT_EQ(Send(bar, TBM_GETNUMTICS), 11);
  EXPECT_TRUE(Scrolls(bar).empty());  // messages never notify
}

TEST_F(TrackbarTest, TapsBesideTheThumbMoveAPage) {
  HWND bar = MakeBar();
  Send(bar, TBM_SETPOS, TRUE, 50);
  TapClient(bar, 100, 15);
  EXPECT_EQ(Send(bar, TBM_GETPOS), 70);
  EXPECT_EQ(Scrolls(bar), (std::vector<Scroll>{{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}));
  TapClient(bar, 5, 15);
  EXPECT_EQ(Send(bar, TBM_GETPOS), 50);
  EXPECT_EQ(Scrolls(bar), (std::vector<Scroll>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
  EXPECT_EQ(GetFocus(), bar);
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThePosition) {
  HWND bar = MakeBar();
  RECT channel{};
  Send(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const RECT thumb = Thumb(bar);
  const int y = (thumb.top + thumb.bottom) / 2;
  const int grab = (thumb.left + thumb.right) / 2;
  EXPECT_EQ(grab, channel.left);  // at 0 the thumb sits on the channel's start
  Send(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(grab), static_cast<WORD>(y)));
  const int half = channel.left + (channel.right - channel.left) / 2;
  Send(bar, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(half), static_cast<WORD>(y)));
  EXPECT_EQ(Send(bar, TBM_GETPOS), 50);
  Send(bar, WM_MOUSEMOVE, 0, MAKELPARAM(500, static_cast<WORD>(y)));  // beyond the end
  EXPECT_EQ(Send(bar, TBM_GETPOS), 100);
  Send(bar, WM_LBUTTONUP, 0, MAKELPARAM(500, static_cast<WORD>(y)));
  EXPECT_EQ(Scrolls(bar), (std::vector<Scroll>{{TB_THUMBTRACK, 50}, {TB_THUMBTRACK, 100}, {TB_THUMBPOSITION, 100},
                                               {TB_ENDTRACK, 0}}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, KeysMoveByLinesPagesAndToTheEnds) {
  HWND bar = MakeBar();
  SetFocus(bar);
  Send(bar, TBM_SETPOS, TRUE, 50);
  g_log.Clear();
  struct Case { BYTE key; WORD code; int position; };
  for (auto [key, code, position] : {Case{VK_RIGHT, TB_LINEDOWN, 51}, {VK_DOWN, TB_LINEDOWN, 52},
                                     {VK_LEFT, TB_LINEUP, 51}, {VK_UP, TB_LINEUP, 50},
                                     {VK_NEXT, TB_PAGEDOWN, 70}, {VK_PRIOR, TB_PAGEUP, 50},
                                     {VK_END, TB_BOTTOM, 100}, {VK_RIGHT, TB_LINEDOWN, 100},
                                     {VK_HOME, TB_TOP, 0}}) {
    Press(key);
    EXPECT_EQ(Send(bar, TBM_GETPOS), position) << int{key};
    EXPECT_EQ(Scrolls(bar), (std::vector<Scroll>{{code, 0}, {TB_ENDTRACK, 0}})) << int{key};
  }
}
