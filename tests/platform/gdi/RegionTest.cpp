#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

std::vector<RECT> RectsOf(HRGN region) { return RegionOf(region)->Rects(); }

std::string Describe(const std::vector<RECT>& rects) {
  std::string text;
  for (const RECT& r : rects)
    text += ::Describe(r);
  return text;
}

void Cut(HRGN region, int x, int y) {
  HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
  ASSERT_NE(CombineRgn(region, region, pixel, RGN_DIFF), RGN_ERROR);
  DeleteObject(pixel);
}

// The word grabber's two window shapes over its client rectangle.
HRGN NormalShape(const RECT& c) {
  HRGN shape = CreateRectRgn(c.left, c.top, c.right, c.bottom);
  const LONG L = c.left, T = c.top, R = c.right, B = c.bottom;
  const POINT cuts[] = {{L, T}, {L, B - 1}, {R - 2, T}, {R - 1, T}, {R - 1, T + 1}, {R - 1, B - 1}, {L + 9, T}, {L + 9, B - 1}};
  for (const POINT& p : cuts)
    Cut(shape, p.x, p.y);
  return shape;
}

HRGN PressedShape(const RECT& c) {
  HRGN shape = NormalShape(c);
  Cut(shape, c.left + 10, c.bottom - 1);
  HRGN top = CreateRectRgn(c.left + 10, c.top, c.right - 2, c.top + 1);
  CombineRgn(shape, shape, top, RGN_DIFF);
  DeleteObject(top);
  return shape;
}

}  // namespace

class RegionTest : public GdiTest {};

TEST_F(RegionTest, CombineModesGiveBandedRectangles) {
  struct Case {
    int mode;
    int kind;
    const char* rects;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, "(2,2,4,4)"},
      {RGN_OR, COMPLEXREGION, "(0,0,4,2)(0,2,6,4)(2,4,6,6)"},
      {RGN_XOR, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)(4,2,6,4)(2,4,6,6)"},
      {RGN_DIFF, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)"},
      {RGN_COPY, SIMPLEREGION, "(0,0,4,4)"},
  };
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN b = CreateRectRgn(2, 2, 6, 6);
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(Describe(RectsOf(result)), c.rects) << c.mode;
  }
  for (HRGN r : {a, b, result})
    DeleteObject(r);
}

TEST_F(RegionTest, SamePixelsGiveEqualRegions) {
  HRGN left = CreateRectRgn(0, 0, 5, 10);
  HRGN right = CreateRectRgn(5, 0, 10, 10);
  HRGN whole = CreateRectRgn(10, 10, 0, 0);  // edges in either order
  HRGN joined = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(joined, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(joined, whole));
  // Cutting a hole and filling it again gives the plain rectangle back.
  HRGN hole = CreateRectRgn(3, 3, 6, 6);
  CombineRgn(joined, joined, hole, RGN_DIFF);
  EXPECT_EQ(RegionOf(joined)->Kind(), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(joined, 4, 4));
  EXPECT_TRUE(PtInRegion(joined, 2, 4));
  CombineRgn(joined, joined, hole, RGN_OR);
  EXPECT_TRUE(EqualRgn(joined, whole));
  RECT box{};
  EXPECT_EQ(GetRgnBox(joined, &box), SIMPLEREGION);
  EXPECT_TRUE(SameRect(box, RECT{0, 0, 10, 10}));
  EXPECT_EQ(CombineRgn(joined, left, left, RGN_XOR), NULLREGION);
  for (HRGN r : {left, right, whole, joined, hole})
    DeleteObject(r);
}

TEST_F(RegionTest, EmptyAndMovedRegions) {
  HRGN region = CreateRectRgn(4, 4, 4, 9);
  EXPECT_EQ(RegionOf(region)->Kind(), NULLREGION);
  EXPECT_TRUE(SetRectRgn(region, 8, 6, 2, 1));
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_TRUE(SameRect(box, RECT{2, 1, 8, 6}));
  EXPECT_EQ(OffsetRgn(region, -2, 3), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(region, 0, 4));
  EXPECT_FALSE(PtInRegion(region, 6, 4));  // right edge excluded
  RECT probe{5, 8, 9, 12};
  EXPECT_TRUE(RectInRegion(region, &probe));
  HRGN copy = CopyRegion(region);
  EXPECT_TRUE(EqualRgn(copy, region));
  DeleteObject(copy);
  DeleteObject(region);
}

TEST_F(RegionTest, HandlesOfOtherKindsAreRefused) {
  HRGN region = CreateRectRgn(0, 0, 4, 4);
  HBRUSH brush = CreateSolidBrush(0);
  HRGN notRegion = reinterpret_cast<HRGN>(brush);
  EXPECT_EQ(CombineRgn(region, notRegion, region, RGN_OR), RGN_ERROR);
  EXPECT_EQ(CombineRgn(notRegion, region, region, RGN_OR), RGN_ERROR);
  EXPECT_EQ(CombineRgn(region, region, region, 9), RGN_ERROR);
  EXPECT_FALSE(SetRectRgn(notRegion, 0, 0, 1, 1));
  EXPECT_FALSE(PtInRegion(notRegion, 0, 0));
  EXPECT_EQ(RegionOf(notRegion), nullptr);
  DeleteObject(brush);
  DeleteObject(region);
  EXPECT_FALSE(PtInRegion(region, 1, 1));  // stale
}

TEST_F(RegionTest, WordGrabberShapesPixelByPixel) {
  // A popup of 44 x 20 pixels: a 9-pixel grip, then the button.
  const RECT client{0, 0, 44, 20};
  const LONG R = client.right, B = client.bottom;
  const auto normalCut = [&](int x, int y) {
    const POINT cuts[] = {{0, 0}, {0, B - 1}, {R - 2, 0}, {R - 1, 0}, {R - 1, 1}, {R - 1, B - 1}, {9, 0}, {9, B - 1}};
    for (const POINT& p : cuts)
      if (p.x == x && p.y == y)
        return true;
    return false;
  };
  const auto pressedCut = [&](int x, int y) {
    return normalCut(x, y) || (x == 10 && y == B - 1) || (y == 0 && x >= 10 && x <= R - 3);
  };
  HRGN normal = NormalShape(client);
  HRGN pressed = PressedShape(client);
  int normalPixels = 0;
  int pressedPixels = 0;
  for (int y = -1; y <= B; ++y)
    for (int x = -1; x <= R; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < R && y < B;
      EXPECT_EQ(PtInRegion(normal, x, y) != 0, inside && !normalCut(x, y)) << x << "," << y;
      EXPECT_EQ(PtInRegion(pressed, x, y) != 0, inside && !pressedCut(x, y)) << x << "," << y;
      normalPixels += PtInRegion(normal, x, y);
      pressedPixels += PtInRegion(pressed, x, y);
    }
  EXPECT_EQ(normalPixels, 44 * 20 - 8);
  EXPECT_EQ(pressedPixels, 44 * 20 - 8 - 1 - 32);
  // Painting through the shape as a window clip touches only its pixels.
  CSurface surface(60, 40, 0x000000);
  HRGN onScreen = CopyRegion(normal);
  OffsetRgn(onScreen, 10, 5);
  HDC dc = CreateSurfaceDC(&surface, POINT{10, 5}, onScreen);
  RECT all{-10, -5, 60, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      EXPECT_EQ(surface.Pixel(x, y) == 0xFFFFFF, PtInRegion(normal, x - 10, y - 5) != 0) << x << "," << y;
  DeleteSurfaceDC(dc);
  for (HRGN r : {normal, pressed, onScreen})
    DeleteObject(r);
}

TEST_F(RegionTest, SelectedClipIsInDeviceUnits) {
  CSurfaceWithDC target(12, 12, 0);
  HRGN clip = CreateRectRgn(2, 2, 6, 6);
  EXPECT_EQ(SelectClipRgn(target.dc(), clip), SIMPLEREGION);
  DeleteObject(clip);  // the context keeps a copy
  SetWindowOrgEx(target.dc(), 4, 4, nullptr);
  RECT all{0, 0, 20, 20};
  FillRect(target.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(SameRect(InkBounds(target.surface(), 0), RECT{2, 2, 6, 6}));
  RECT box{};
  EXPECT_EQ(GetClipBox(target.dc(), &box), SIMPLEREGION);
  EXPECT_TRUE(SameRect(box, RECT{6, 6, 10, 10}));  // logical
  EXPECT_EQ(ExcludeClipRect(target.dc(), 6, 6, 8, 8), COMPLEXREGION);
  EXPECT_EQ(IntersectClipRect(target.dc(), 100, 100, 101, 101), NULLREGION);
  EXPECT_EQ(SelectClipRgn(target.dc(), nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(target.dc(), &box), SIMPLEREGION);
  EXPECT_TRUE(SameRect(box, RECT{4, 4, 16, 16}));
}
