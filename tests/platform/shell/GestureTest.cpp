#include "platform/shell/Gesture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/platform/user/UserFixture.h"

namespace {

struct SPointerStep {
  UINT after;  // virtual milliseconds after the pointer went down
  EPointerAction action;
  LONG dx;
};

std::map<UINT_PTR, SPointerStep> g_steps;
POINT g_down{};

void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const SPointerStep step = g_steps[id];
  g_steps.erase(id);
  GetWindowSystem()->PointerInput(step.action, POINT{g_down.x + step.dx, g_down.y});
}

class GestureTest : public UserTest {
protected:
  GestureTest() {
    m_parent = Make(u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    m_child = Make(u"Child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, m_parent, 7);
  }
  ~GestureTest() override {
    for (const auto& [id, step] : g_steps)
      KillTimer(nullptr, id);
    g_steps.clear();
  }
  // The pointer goes down at (20, 20) in the child, whose WM_LBUTTONDOWN
  // asks for the gesture; the steps follow on the virtual clock.
  DWORD Hold(const std::vector<SPointerStep>& steps, DWORD flags = SHRG_RETURNCMD) {
    DWORD answer = 0xFFFFFFFF;
    g_log.answer = [&](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
      if (window == m_parent && message == WM_NOTIFY) {
        m_notices.push_back(*reinterpret_cast<const NMRGINFO*>(lParam));
        return false;
      }
      if (window != m_child || message != WM_LBUTTONDOWN)
        return false;
      SHRGINFO info{sizeof(SHRGINFO), window,
                    POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}, flags};
      answer = SHRecognizeGesture(&info);
      result = 0;
      return true;
    };
    // Apart from the last tap, so that no double tap is seen.
    Sleep(GetDoubleClickTime() + 1);
    g_down = POINT{20, 20};
    ClientToScreen(m_child, &g_down);
    for (const SPointerStep& step : steps)
      g_steps[SetTimer(nullptr, 0, step.after, RunStep)] = step;
    GetWindowSystem()->PointerInput(EPointerAction::Down, g_down);
    Pump();
    // The steps left after the answer run now, so that the pointer ends up.
    MSG msg;
    while (!g_steps.empty() && GetMessageW(&msg, nullptr, 0, 0) > 0)
      DispatchMessageW(&msg);
    Pump();
    g_log.answer = nullptr;
    return answer;
  }
  std::vector<NMRGINFO> m_notices;
  HWND m_parent = nullptr;
  HWND m_child = nullptr;
};

}  // namespace

TEST_F(GestureTest, APointerHeld500MillisecondsAsksForTheContextMenu) {
  struct Case {
    std::vector<SPointerStep> steps;
    DWORD answer;
  };
  const Case cases[] = {
      {{{499, EPointerAction::Up, 0}}, 0},
      {{{500, EPointerAction::Up, 0}}, GN_CONTEXTMENU},
      {{{800, EPointerAction::Up, 0}}, GN_CONTEXTMENU},
      // Within 5 pixels the hold goes on; beyond, it is a drag.
      {{{100, EPointerAction::Move, 5}, {600, EPointerAction::Up, 5}}, GN_CONTEXTMENU},
      {{{100, EPointerAction::Move, 6}, {600, EPointerAction::Up, 6}}, 0},
      {{{100, EPointerAction::Move, -6}, {600, EPointerAction::Up, -6}}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    g_log.Clear();
    EXPECT_EQ(Hold(cases[i].steps), cases[i].answer);
    // The lift reaches the window either way.
    const std::vector<UINT> got = g_log.MessagesOf(m_child);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_LBUTTONUP), got.end());
  }
}

TEST_F(GestureTest, NotifyParentSendsTheContextMenuNotice) {
  EXPECT_EQ(Hold({{700, EPointerAction::Up, 0}}, SHRG_NOTIFYPARENT), GN_CONTEXTMENU);
  ASSERT_EQ(m_notices.size(), 1u);
  EXPECT_EQ(m_notices[0].hdr.hwndFrom, m_child);
  EXPECT_EQ(m_notices[0].hdr.idFrom, 7u);
  EXPECT_EQ(m_notices[0].hdr.code, GN_CONTEXTMENU);
  EXPECT_EQ(m_notices[0].ptAction.x, g_down.x);
  EXPECT_EQ(m_notices[0].ptAction.y, g_down.y);
  EXPECT_EQ(Hold({{300, EPointerAction::Up, 0}}, SHRG_NOTIFYPARENT), 0u);
  EXPECT_EQ(m_notices.size(), 1u);
}

TEST_F(GestureTest, AWrongSizeIsNoGesture) {
  SHRGINFO info{sizeof(SHRGINFO) + 1, m_child, POINT{1, 1}, SHRG_RETURNCMD};
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  info.cbSize = sizeof(SHRGINFO);
  info.hwndClient = nullptr;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
}
