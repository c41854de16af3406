#include "platform/user/Window.h"

#include <gtest/gtest.h>

#include "tests/platform/user/UserFixture.h"

namespace {

using InputTest = UserTest;

const std::vector<UINT> kQuiet = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                  WM_KILLFOCUS, WM_MOUSEMOVE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};

TEST_F(InputTest, ATapReachesTheChildUnderItInClientCoordinates) {
  HWND top = Make(u"t", WS_POPUP | WS_VISIBLE, 10, 10, 200, 200);
  HWND child = Make(u"c", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 50, 50, top, 1, WS_EX_NOPARENTNOTIFY);
  Pump();
  g_log.Clear();
  Screen().Tap(POINT{10 + 20 + 1 + 5, 10 + 30 + 1 + 7});
  Pump();
  EXPECT_EQ(g_log.MessagesOf(child, kQuiet), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_LBUTTONDOWN) {
      EXPECT_EQ(entry.lParam, MAKELPARAM(5, 7));
      EXPECT_EQ(entry.wParam, MK_LBUTTON);
    }
}

TEST_F(InputTest, DoubleTapsAreDoubleClicksOnlyForClassesThatAskAndInTime) {
  struct Case {
    LPCWSTR cls;
    DWORD pause;
    int dx;
    UINT second;
  };
  for (auto [cls, pause, dx, second] : {Case{u"Logged", 100, 0, WM_LBUTTONDBLCLK}, Case{u"Plain", 100, 0, WM_LBUTTONDOWN},
                                        Case{u"Logged", 600, 0, WM_LBUTTONDOWN}, Case{u"Logged", 100, 20, WM_LBUTTONDOWN}}) {
    HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, 0, cls);
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(LoggedProcedure));
    Pump();
    Screen().Tap(POINT{40, 40});
    Pump();
    Sleep(pause);
    g_log.Clear();
    Screen().Tap(POINT{40 + dx, 40});
    Pump();
    const std::vector<UINT> got = g_log.MessagesOf(window, kQuiet);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), second) << pause << " " << dx;
    DestroyWindow(window);
    Sleep(1000);
  }
}

TEST_F(InputTest, ATapActivatesItsWindowUnlessItMayNotBeActivated) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, 120, 0, 100, 100);
  HWND quiet = Make(u"q", WS_POPUP | WS_VISIBLE, 0, 150, 100, 100, nullptr, 0, WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), b);
  Pump();
  g_log.Clear();
  Screen().Tap(POINT{10, 10});
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  Screen().Tap(POINT{10, 160});
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(g_log.MessagesOf(quiet, kQuiet), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, ADisabledWindowGetsNoInput) {
  HWND top = Make(u"t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  EnableWindow(top, FALSE);
  Pump();
  g_log.Clear();
  Screen().Tap(POINT{10, 10});
  Pump();
  EXPECT_EQ(g_log.MessagesOf(top, kQuiet), std::vector<UINT>{});
}

}  // namespace
