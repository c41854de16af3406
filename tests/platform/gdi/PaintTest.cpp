#include "platform/gdi/Paint.h"

#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

const std::map<uint32_t, char> kLegend = {{0x123456, '.'}, {0x000000, 'K'}, {0xFFFFFF, 'W'},
                                          {0x808080, 'G'}, {0xDFDFDF, 'L'}, {0xC0C0C0, 'F'},
                                          {0xFF0000, 'R'}, {0x0000FF, 'B'}};

std::vector<std::string> Rows(std::initializer_list<const char*> rows) { return {rows.begin(), rows.end()}; }

}  // namespace

class PaintTest : public GdiTest {};

TEST_F(PaintTest, DrawEdgeTable) {
  struct Case {
    UINT edge;
    UINT flags;
    std::vector<std::string> pixels;
  };
  const Case cases[] = {
      // A tab's edge: three sides, in the frame colour.
      {BDR_SUNKENOUTER, BF_MONO | BF_TOP | BF_RIGHT | BF_BOTTOM,
       Rows({"KKKKKKKKKK", ".........K", ".........K", ".........K", ".........K", ".........K", ".........K",
             ".........K", ".........K", "KKKKKKKKKK"})},
      {BDR_SUNKENOUTER, BF_RECT,
       Rows({"GGGGGGGGGW", "G........W", "G........W", "G........W", "G........W", "G........W", "G........W",
             "G........W", "G........W", "WWWWWWWWWW"})},
      {BDR_RAISEDINNER, BF_RECT,
       Rows({"WWWWWWWWWG", "W........G", "W........G", "W........G", "W........G", "W........G", "W........G",
             "W........G", "W........G", "GGGGGGGGGG"})},
      {EDGE_RAISED, BF_RECT,
       Rows({"LLLLLLLLLK", "LWWWWWWWGK", "LW......GK", "LW......GK", "LW......GK", "LW......GK", "LW......GK",
             "LW......GK", "LGGGGGGGGK", "KKKKKKKKKK"})},
      // The raised line along a strip's bottom.
      {EDGE_RAISED, BF_BOTTOM,
       Rows({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
             "..........", "GGGGGGGGGG", "KKKKKKKKKK"})},
      {EDGE_SUNKEN, BF_RECT | BF_MIDDLE,
       Rows({"GGGGGGGGGW", "GKKKKKKKLW", "GKFFFFFFLW", "GKFFFFFFLW", "GKFFFFFFLW", "GKFFFFFFLW", "GKFFFFFFLW",
             "GKFFFFFFLW", "GLLLLLLLLW", "WWWWWWWWWW"})},
      {EDGE_RAISED, BF_RECT | BF_FLAT,
       Rows({"GGGGGGGGGG", "GFFFFFFFFG", "GF......FG", "GF......FG", "GF......FG", "GF......FG", "GF......FG",
             "GF......FG", "GFFFFFFFFG", "GGGGGGGGGG"})},
      {BDR_RAISEDOUTER, BF_LEFT | BF_TOP | BF_MONO,
       Rows({"KKKKKKKKKK", "K.........", "K.........", "K.........", "K.........", "K.........", "K.........",
             "K.........", "K.........", "K........."})},
  };
  for (const Case& c : cases) {
    CSurfaceWithDC target(10, 10);
    RECT r{0, 0, 10, 10};
    EXPECT_TRUE(DrawEdge(target.dc(), &r, c.edge, c.flags));
    EXPECT_EQ(PixelMap(target.surface(), RECT{0, 0, 10, 10}, kLegend), c.pixels) << c.edge << " " << c.flags;
    EXPECT_TRUE(SameRect(r, RECT{0, 0, 10, 10}));
  }
  CSurfaceWithDC target(10, 10);
  RECT r{0, 0, 10, 10};
  DrawEdge(target.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_TRUE(SameRect(r, RECT{2, 2, 8, 8}));
}

TEST_F(PaintTest, LinesLeaveOutTheLastPointAndWidePensGrowDownRight) {
  CSurfaceWithDC target(10, 10);
  HPEN thin = CreatePen(PS_SOLID, 1, RGB(0xFF, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0xFF));
  HGDIOBJ old = SelectObject(target.dc(), thin);
  MoveToEx(target.dc(), 1, 1, nullptr);
  LineTo(target.dc(), 5, 1);
  LineTo(target.dc(), 5, 4);
  MoveToEx(target.dc(), 0, 9, nullptr);
  LineTo(target.dc(), 4, 5);  // diagonal: (0, 9) to (3, 6)
  SelectObject(target.dc(), wide);
  MoveToEx(target.dc(), 6, 6, nullptr);
  LineTo(target.dc(), 9, 6);
  SelectObject(target.dc(), old);
  POINT position{};
  MoveToEx(target.dc(), 0, 0, &position);
  EXPECT_EQ(position.x, 9);
  EXPECT_EQ(position.y, 6);
  EXPECT_EQ(PixelMap(target.surface(), RECT{0, 0, 10, 10}, kLegend),
            Rows({"..........", ".RRRRR....", ".....R....", ".....R....", "..........", "..........",
                  "...R..BBBB", "..R...BBBB", ".R........", "R........."}));
  DeleteObject(thin);
  DeleteObject(wide);
}

TEST_F(PaintTest, PolylineJoinsItsPointsAsOneLine) {
  CSurfaceWithDC target(6, 5);
  const POINT outline[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 0}};
  EXPECT_TRUE(Polyline(target.dc(), outline, 5));
  EXPECT_FALSE(Polyline(target.dc(), outline, 1));
  EXPECT_EQ(PixelMap(target.surface(), RECT{0, 0, 6, 5}, kLegend),
            Rows({"KKKKKK", "K....K", "K....K", "K....K", "KKKKKK"}));
}

TEST_F(PaintTest, RectangleAndEllipseStayInsideTheirBox) {
  CSurfaceWithDC target(8, 6);
  HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
  HGDIOBJ old = SelectObject(target.dc(), red);
  EXPECT_TRUE(Rectangle(target.dc(), 1, 1, 7, 5));
  EXPECT_EQ(PixelMap(target.surface(), RECT{0, 0, 8, 6}, kLegend),
            Rows({"........", ".KKKKKK.", ".KRRRRK.", ".KRRRRK.", ".KKKKKK.", "........"}));
  // With the null pen the brush fills one pixel less each way.
  CSurfaceWithDC filled(8, 6);
  SelectObject(filled.dc(), red);
  SelectObject(filled.dc(), GetStockObject(NULL_PEN));
  EXPECT_TRUE(Rectangle(filled.dc(), 1, 1, 7, 5));
  EXPECT_TRUE(SameRect(InkBounds(filled.surface(), 0x123456), RECT{1, 1, 6, 4}));
  SelectObject(filled.dc(), GetStockObject(BLACK_PEN));
  SelectObject(filled.dc(), old);
  SelectObject(target.dc(), old);

  CSurfaceWithDC round(12, 12);
  SelectObject(round.dc(), GetStockObject(HOLLOW_BRUSH));
  EXPECT_TRUE(Ellipse(round.dc(), 1, 2, 11, 10));
  SelectObject(round.dc(), old);
  const auto map = PixelMap(round.surface(), RECT{0, 0, 12, 12}, kLegend);
  EXPECT_TRUE(SameRect(InkBounds(round.surface(), 0x123456), RECT{1, 2, 11, 10}));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(map[y][x], map[y][11 - x]) << x << "," << y;  // mirrored left to right
      EXPECT_EQ(map[y][x], map[11 - y][x]) << x << "," << y;  // and top to bottom
    }
  EXPECT_EQ(map[2][1], '.');   // corners stay out
  EXPECT_EQ(map[6][1], 'K');   // the widest row reaches the box
  EXPECT_EQ(map[6][5], '.');   // hollow inside
  DeleteObject(red);
}

TEST_F(PaintTest, InvertingTwiceRestores) {
  CSurfaceWithDC target(7, 5, 0x102030);
  target.surface().SetPixel(3, 2, 0xFF0000);
  const CSurface before = target.surface();
  RECT r{0, 0, 7, 5};
  DrawFocusRect(target.dc(), &r);
  EXPECT_EQ(PixelMap(target.surface(), r, {{0x102030, '.'}, {0xEFDFCF, 'X'}, {0xFF0000, 'R'}}),
            Rows({"X.X.X.X", ".......", "X..R..X", ".......", "X.X.X.X"}));
  DrawFocusRect(target.dc(), &r);
  InvertRect(target.dc(), &r);
  EXPECT_EQ(target.At(3, 2), 0x00FFFFu);
  InvertRect(target.dc(), &r);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(target.At(x, y), before.Pixel(x, y));
}

TEST_F(PaintTest, FillsTakeSystemColourValuesAndAreClipped) {
  CSurfaceWithDC target(6, 6);
  RECT r{-3, -3, 2, 2};
  EXPECT_EQ(FillRect(target.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNSHADOW + 1))), 1);
  EXPECT_TRUE(SameRect(InkBounds(target.surface(), 0x123456), RECT{0, 0, 2, 2}));
  EXPECT_EQ(target.At(1, 1), 0x808080u);
  RECT hollow{0, 0, 6, 6};
  EXPECT_EQ(FillRect(target.dc(), &hollow, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(target.At(4, 4), 0x123456u);
  EXPECT_EQ(FillRect(target.dc(), &hollow, nullptr), 0);
  RECT frame{1, 1, 5, 5};
  EXPECT_EQ(FrameRect(target.dc(), &frame, GetSysColorBrush(COLOR_WINDOWFRAME)), 1);
  EXPECT_EQ(target.At(4, 2), 0u);
  EXPECT_EQ(target.At(3, 3), 0x123456u);
}

TEST_F(PaintTest, PixelsOutsideTheClipAnswerInvalid) {
  CSurface surface(8, 8, 0);
  HDC dc = CreateSurfaceDC(&surface, POINT{2, 2}, RECT{2, 2, 6, 6});
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(surface.Pixel(3, 3), 0x010203u);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, -1, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(surface.Pixel(1, 2), 0u);
  DeleteSurfaceDC(dc);
  EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
}
