#include "platform/user/Window.h"

#include <gtest/gtest.h>

#include "tests/platform/user/UserFixture.h"

namespace {

using WindowPosTest = UserTest;

RECT RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST_F(WindowPosTest, SetWindowPosFlagsDecideWhatChangesAndWhatIsSent) {
  struct Case {
    const char* name;
    UINT flags;
    RECT rect;
    std::vector<UINT> messages;
  };
  const std::vector<UINT> ignore = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                    WM_KILLFOCUS};
  const Case cases[] = {
      {"move and size", SWP_NOZORDER | SWP_NOACTIVATE, {5, 6, 55, 76},
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {"no move", SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, {0, 0, 50, 70},
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"no size", SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, {5, 6, 25, 26},
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"no send changing", SWP_NOSENDCHANGING | SWP_NOZORDER | SWP_NOACTIVATE, {5, 6, 55, 76},
       {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {"neither", SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, {0, 0, 20, 20},
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  for (const Case& c : cases) {
    HWND window = Make(u"w", WS_POPUP, 0, 0, 20, 20);
    g_log.Clear();
    EXPECT_TRUE(SetWindowPos(window, nullptr, 5, 6, 50, 70, c.flags)) << c.name;
    const RECT rect = RectOf(window);
    EXPECT_EQ(rect.left, c.rect.left) << c.name;
    EXPECT_EQ(rect.top, c.rect.top) << c.name;
    EXPECT_EQ(rect.right, c.rect.right) << c.name;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.name;
    EXPECT_EQ(g_log.MessagesOf(window, ignore), c.messages) << c.name;
    DestroyWindow(window);
  }
}

TEST_F(WindowPosTest, AChangingHandlerCanAlterThePosition) {
  g_log.answer = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
    if (message == WM_WINDOWPOSCHANGING)
      reinterpret_cast<WINDOWPOS*>(lParam)->cx = 33;
    return false;
  };
  HWND window = Make(u"w", WS_POPUP, 0, 0, 20, 20);
  MoveWindow(window, 1, 1, 80, 80, TRUE);
  EXPECT_EQ(RectOf(window).right, 34);
}

TEST_F(WindowPosTest, ZOrderKeepsTopmostWindowsInFront) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND c = Make(u"c", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  auto order = [&] {
    std::vector<HWND> out;
    for (HWND w = GetWindow(a, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
      out.push_back(w);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowPosTest, ShowAndHideActivateAndPassActivationOn) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make(u"b", WS_POPUP, 0, 0, 10, 10);
  HWND quiet = Make(u"q", WS_POPUP, 0, 0, 10, 10, nullptr, 0, WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_FALSE(ShowWindow(b, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(IsWindowVisible(b));
  ShowWindow(quiet, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), b);
  ShowWindow(a, SW_SHOWNA);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(ShowWindow(b, SW_HIDE));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_FALSE(IsWindowVisible(b));
}

TEST_F(WindowPosTest, DeferredPositionsApplyTogetherAtTheEnd) {
  HWND a = Make(u"a", WS_POPUP, 0, 0, 10, 10);
  HWND b = Make(u"b", WS_POPUP, 0, 0, 10, 10);
  HDWP list = BeginDeferWindowPos(2);
  list = DeferWindowPos(list, a, nullptr, 1, 2, 30, 40, SWP_NOZORDER);
  list = DeferWindowPos(list, b, nullptr, 3, 4, 50, 60, SWP_NOZORDER);
  EXPECT_EQ(RectOf(a).left, 0);
  EXPECT_TRUE(EndDeferWindowPos(list));
  EXPECT_EQ(RectOf(a).right, 31);
  EXPECT_EQ(RectOf(b).bottom, 64);
  EXPECT_FALSE(EndDeferWindowPos(list));  // used up
  HDWP bad = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(bad, reinterpret_cast<HWND>(0x42), nullptr, 0, 0, 1, 1, 0), nullptr);
}

}  // namespace
