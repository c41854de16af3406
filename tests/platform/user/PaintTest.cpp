#include "platform/user/Paint.h"

#include <gtest/gtest.h>

#include "tests/platform/user/UserFixture.h"
#include "tests/support/Golden.h"

namespace {

using PaintTest = UserTest;

TEST_F(PaintTest, APaintErasesWithTheClassBrushInsideTheUpdateOnly) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, 0, 0, u"Plain");
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(50, 50), RGB(255, 255, 255));
  RECT painted{};
  BOOL erase = FALSE;
  g_log.answer = [&](HWND w, UINT message, WPARAM, LPARAM, LRESULT& answer) {
    if (message != WM_PAINT)
      return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    painted = paint.rcPaint;
    erase = paint.fErase;
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(w, &paint);
    answer = 0;
    return true;
  };
  RECT a{10, 10, 20, 20};
  RECT b{30, 5, 40, 15};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  Pump();
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 40);
  EXPECT_EQ(painted.bottom, 20);
  EXPECT_TRUE(erase);  // not erased: the update did not ask
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(Screen().ScreenPixel(10 + 15, 10 + 15), RGB(0, 0, 0));
  EXPECT_EQ(Screen().ScreenPixel(10 + 45, 10 + 15), RGB(255, 255, 255));  // outside the update
  EXPECT_EQ(Screen().ScreenPixel(5, 5), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndValidateRectPreventsIt) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Pump();
  g_log.Clear();
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  EXPECT_EQ(g_log.MessagesOf(window), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  g_log.Clear();
  InvalidateRect(window, nullptr, TRUE);
  ValidateRect(window, nullptr);
  Pump();
  UpdateWindow(window);
  EXPECT_EQ(g_log.MessagesOf(window), std::vector<UINT>{});
}

TEST_F(PaintTest, ParentsPaintBeforeTheChildrenTheyCoverAndHiddenWindowsNever) {
  HWND parent = Make(u"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND covered = Make(u"c", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 1, WS_EX_NOPARENTNOTIFY);
  HWND aside = Make(u"a", WS_CHILD | WS_VISIBLE, 60, 60, 20, 20, parent, 2, WS_EX_NOPARENTNOTIFY);
  HWND hidden = Make(u"h", WS_CHILD, 10, 10, 20, 20, parent, 3, WS_EX_NOPARENTNOTIFY);
  Pump();
  g_log.Clear();
  RECT part{0, 0, 40, 40};
  InvalidateRect(parent, &part, TRUE);
  InvalidateRect(hidden, nullptr, TRUE);
  Pump();
  std::vector<HWND> painted;
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_PAINT)
      painted.push_back(entry.window);
  EXPECT_EQ(painted, (std::vector<HWND>{parent, covered}));
  (void)aside;
}

TEST_F(PaintTest, RedrawWindowUpdatesTheChildrenNowWhenAsked) {
  HWND parent = Make(u"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make(u"c", WS_CHILD | WS_VISIBLE, 60, 60, 20, 20, parent, 1, WS_EX_NOPARENTNOTIFY);
  Pump();
  g_log.Clear();
  RECT part{0, 0, 10, 10};
  InvalidateRect(child, nullptr, FALSE);
  RedrawWindow(parent, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(g_log.MessagesOf(parent, {WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
  EXPECT_EQ(g_log.MessagesOf(child, {WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(PaintTest, TheScreenCompositesByZOrderAndClipsChildrenToTheirParents) {
  HWND back = Make(u"back", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, 0, u"Plain");
  HWND front = Make(u"front", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
  // A child reaching past its parent's client area is cut at the edge.
  WNDCLASSW dark{};
  dark.lpfnWndProc = DefWindowProcW;
  dark.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  dark.lpszClassName = u"Dark";
  RegisterClassW(&dark);
  HWND child = Make(u"c", WS_CHILD | WS_VISIBLE, 80, 80, 60, 60, back, 1, WS_EX_NOPARENTNOTIFY, u"Dark");
  SetClassLongW(front, GCL_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(LTGRAY_BRUSH)));
  InvalidateRect(child, nullptr, TRUE);
  InvalidateRect(front, nullptr, TRUE);
  const COLORREF gray = RGB(0xC0, 0xC0, 0xC0);
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(60, 60), gray);  // front over back
  EXPECT_EQ(Screen().ScreenPixel(40, 40), RGB(255, 255, 255));
  EXPECT_EQ(Screen().ScreenPixel(99, 99), gray);  // the child is under front
  SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(99, 99), RGB(0, 0, 0));
  EXPECT_EQ(Screen().ScreenPixel(101, 101), gray);
  EXPECT_EQ(Screen().FindByClass(u"plain"), back);
  EXPECT_EQ(Screen().FindByTitle(u"front"), front);
  EXPECT_EQ(Screen().FindById(1, back), child);
  EXPECT_EQ(Screen().FindById(1, front), nullptr);
  DestroyWindow(child);
  UnregisterClassW(u"Dark", nullptr);
}

TEST_F(PaintTest, ThreeNestedFramedWindowsMatchTheGolden) {
  HWND outer = Make(u"Outer", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 20, 220, 280, nullptr, 0, 0, u"Plain");
  HWND middle = Make(u"Middle", WS_CHILD | WS_BORDER | WS_VISIBLE, 15, 15, 180, 200, outer, 1, 0, u"Logged");
  HWND inner = Make(u"Inner", WS_CHILD | WS_BORDER | WS_VISIBLE, 20, 30, 120, 100, middle, 2,
                    WS_EX_CLIENTEDGE, u"Plain");
  HWND other = Make(u"Other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 250, 110, 60, nullptr, 0, 0, u"Logged");
  SetActiveWindow(outer);
  Pump();
  ASSERT_TRUE(IsWindowVisible(inner));
  ASSERT_TRUE(IsWindowVisible(other));
  EXPECT_EQ(Screen().ScreenPixel(100, 25), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(Screen().ScreenPixel(200, 255), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GOLDEN_DIR) + "/nested-240x320.png"));
}

}  // namespace
