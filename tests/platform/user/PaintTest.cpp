#include "platform/user/Paint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Error.h"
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

// Windows of the class "Logged" paint their client black; the rest of the
// test's windows are white.
bool PaintBlack(HWND window, UINT message, WPARAM, LPARAM, LRESULT& answer) {
  if (message != WM_PAINT)
    return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT all{0, 0, 1000, 1000};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window, &paint);
  answer = 0;
  return true;
}

// A region of the window's rectangle with its top-left quarter cut away.
HRGN WithoutTopLeftQuarter(int width, int height) {
  HRGN shape = CreateRectRgn(0, 0, width, height);
  HRGN quarter = CreateRectRgn(0, 0, width / 2, height / 2);
  CombineRgn(shape, shape, quarter, RGN_DIFF);
  DeleteObject(quarter);
  return shape;
}

bool Tapped(HWND window) {
  const std::vector<UINT> messages = g_log.MessagesOf(window);
  return std::find(messages.begin(), messages.end(), WM_LBUTTONDOWN) != messages.end();
}

TEST_F(PaintTest, AShapedWindowShowsAndTakesThePointerOnlyInsideItsRegion) {
  HWND below = Make(u"below", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200, nullptr, 0, 0, u"Plain");
  g_log.answer = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    return w != below && PaintBlack(w, message, wParam, lParam, answer);
  };
  HWND shaped = Make(u"shaped", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, 100, 100);
  EXPECT_EQ(SetWindowRgn(shaped, WithoutTopLeftQuarter(100, 100), TRUE), 1);
  Pump();
  struct SCase {
    POINT screen;
    COLORREF pixel;
    bool toShaped;
  } const cases[] = {
      {{30, 30}, RGB(255, 255, 255), false},   // the cut quarter: the window below
      {{20, 20}, RGB(255, 255, 255), false},   // its frame corner is cut too
      {{69, 69}, RGB(255, 255, 255), false},   // the last pixel of the cut
      {{70, 30}, RGB(0, 0, 0), true},          // the top-right quarter
      {{30, 70}, RGB(0, 0, 0), true},          // the bottom-left quarter
      {{20, 100}, GetSysColor(COLOR_WINDOWFRAME), true},  // the frame where the shape keeps it
      {{119, 119}, GetSysColor(COLOR_WINDOWFRAME), true},
      {{125, 60}, RGB(255, 255, 255), false},  // beside the window
  };
  for (const SCase& test : cases) {
    EXPECT_EQ(Screen().ScreenPixel(test.screen.x, test.screen.y), test.pixel) << test.screen.x << "," << test.screen.y;
    EXPECT_EQ(WindowFromPoint(test.screen), test.toShaped ? shaped : below) << test.screen.x << "," << test.screen.y;
  }
  // A tap in the cut reaches the window below; one in the shape the shaped window.
  g_log.Clear();
  Screen().Tap(POINT{70, 70});
  Pump();
  EXPECT_TRUE(Tapped(shaped));
  EXPECT_FALSE(Tapped(below));
  g_log.Clear();
  Screen().Tap(POINT{30, 30});
  Pump();
  EXPECT_TRUE(Tapped(below));
  EXPECT_FALSE(Tapped(shaped));
}

TEST_F(PaintTest, AShapedChildPaintsAndTakesThePointerOnlyInsideItsRegion) {
  HWND parent = Make(u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0, 0, u"Plain");
  g_log.answer = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    return w != parent && PaintBlack(w, message, wParam, lParam, answer);
  };
  HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, 50, 50, 60, 60, parent, 7);
  SetWindowRgn(child, CreateRectRgn(0, 0, 30, 60), TRUE);
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(60, 60), RGB(0, 0, 0));
  EXPECT_EQ(Screen().ScreenPixel(90, 60), RGB(255, 255, 255));
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), child);
  EXPECT_EQ(WindowFromPoint(POINT{90, 60}), parent);
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{90, 60}), parent);
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{60, 60}), child);
  // Giving the whole window back shows all of it again.
  EXPECT_EQ(SetWindowRgn(child, nullptr, TRUE), 1);
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(90, 60), RGB(0, 0, 0));
  EXPECT_EQ(WindowFromPoint(POINT{90, 60}), child);
}

TEST_F(PaintTest, TheWindowOwnsItsRegionUntilReplacedOrDestroyed) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window, copy), RGN_ERROR);  // none yet
  HRGN first = CreateRectRgn(0, 0, 10, 10);
  HRGN second = CreateRectRgn(5, 5, 20, 30);
  ASSERT_EQ(SetWindowRgn(window, first, FALSE), 1);
  ASSERT_EQ(SetWindowRgn(window, second, FALSE), 1);
  RECT box{};
  EXPECT_EQ(GetRgnBox(first, &box), RGN_ERROR);  // the replaced region is deleted
  EXPECT_EQ(GetWindowRgn(window, copy), SIMPLEREGION);
  GetRgnBox(copy, &box);
  EXPECT_TRUE(box.left == 5 && box.top == 5 && box.right == 20 && box.bottom == 30);
  // Bad handles change nothing.
  SetLastError(0);
  EXPECT_EQ(SetWindowRgn(window, reinterpret_cast<HRGN>(static_cast<uintptr_t>(0x7777)), FALSE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetWindowRgn(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7777)), copy, FALSE), 0);
  EXPECT_EQ(GetWindowRgn(window, copy), SIMPLEREGION);
  DestroyWindow(window);
  EXPECT_EQ(GetRgnBox(second, &box), RGN_ERROR);  // deleted with the window
  EXPECT_NE(GetRgnBox(copy, &box), RGN_ERROR);    // the caller's copy stays
  DeleteObject(copy);
}

TEST_F(PaintTest, TheCaptionShowsTheTitleInTheSystemFontAndFollowsItsChanges) {
  HWND window = Make(u"I", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0, 0, u"Plain");
  SetActiveWindow(window);
  Pump();
  const LONG caption = GetSystemMetrics(SM_CYCAPTION);
  // The right end of the caption text's ink, and whether any of it left the bar.
  auto inkEnd = [&] {
    const CSurface screen = Screen().Composite();
    LONG end = 0;
    // Inside the one-pixel border: the bar, then the client.
    for (LONG y = 1; y < 1 + caption + 10; ++y)
      for (LONG x = 1; x < 199; ++x) {
        const COLORREF pixel = CSurface::ToColorRef(screen.Pixel(x, y));
        if (y >= 1 + caption) {
          EXPECT_EQ(pixel, RGB(255, 255, 255)) << x << "," << y;
        } else if (pixel != GetSysColor(COLOR_ACTIVECAPTION)) {
          end = std::max(end, x + 1);
        }
      }
    return end;
  };
  const LONG shortEnd = inkEnd();
  EXPECT_GT(shortEnd, 0);
  SetWindowTextW(window, u"A longer title");
  Pump();
  const LONG longEnd = inkEnd();
  EXPECT_GT(longEnd, shortEnd + 40);
  EXPECT_LT(longEnd, 200);
}

}  // namespace
