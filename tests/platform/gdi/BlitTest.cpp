#include "platform/gdi/Blit.h"

#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

// A memory context holding a new bitmap of the given size and depth.
class CMemoryDC {
public:
  CMemoryDC(int width, int height, int bits = 32)
      : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(width, height, 1, bits, nullptr)) {
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~CMemoryDC() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;
  HDC dc() const { return m_dc; }
  void Set(int x, int y, uint32_t xrgb) { SetPixel(m_dc, x, y, CSurface::ToColorRef(xrgb)); }
  uint32_t At(int x, int y) const { return CSurface::FromColorRef(GetPixel(m_dc, x, y)); }

private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

}  // namespace

class BlitTest : public GdiTest {};

TEST_F(BlitTest, RasterOperationsPixelByPixel) {
  // Source, destination and pattern on 2 x 2 pixels, read left to right,
  // top to bottom.
  const uint32_t source[4] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00};
  const uint32_t destination[4] = {0xFFFFFF, 0x000000, 0xFF00FF, 0x0000FF};
  struct Case {
    DWORD rop;
    const char* name;
    uint32_t expected[4];
  };
  const Case cases[] = {
      {SRCCOPY, "SRCCOPY", {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00}},
      {SRCAND, "SRCAND", {0x000000, 0x000000, 0xFF0000, 0x000000}},
      {SRCPAINT, "SRCPAINT", {0xFFFFFF, 0xFFFFFF, 0xFF00FF, 0x00FFFF}},
      {SRCINVERT, "SRCINVERT", {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FFFF}},
      {NOTSRCCOPY, "NOTSRCCOPY", {0xFFFFFF, 0x000000, 0x00FFFF, 0xFF00FF}},
      {MERGEPAINT, "MERGEPAINT", {0xFFFFFF, 0x000000, 0xFFFFFF, 0xFF00FF}},
      {DSTINVERT, "DSTINVERT", {0x000000, 0xFFFFFF, 0x00FF00, 0xFFFF00}},
      {PATCOPY, "PATCOPY", {0x0080F0, 0x0080F0, 0x0080F0, 0x0080F0}},
      {PATINVERT, "PATINVERT", {0xFF7F0F, 0x0080F0, 0xFF800F, 0x00800F}},
      {BLACKNESS, "BLACKNESS", {0x000000, 0x000000, 0x000000, 0x000000}},
      {WHITENESS, "WHITENESS", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {MERGECOPY, "MERGECOPY", {0x000000, 0x0080F0, 0x000000, 0x008000}},
      {SRCERASE, "SRCERASE", {0x000000, 0xFFFFFF, 0x000000, 0x00FF00}},
  };
  CMemoryDC from(2, 2);
  for (int i = 0; i < 4; ++i)
    from.Set(i % 2, i / 2, source[i]);
  HBRUSH pattern = CreateSolidBrush(RGB(0x00, 0x80, 0xF0));
  for (const Case& c : cases) {
    CSurfaceWithDC target(4, 4);
    for (int i = 0; i < 4; ++i)
      target.surface().SetPixel(1 + i % 2, 1 + i / 2, destination[i]);
    HGDIOBJ old = SelectObject(target.dc(), pattern);
    EXPECT_TRUE(BitBlt(target.dc(), 1, 1, 2, 2, from.dc(), 0, 0, c.rop)) << c.name;
    SelectObject(target.dc(), old);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(target.At(1 + i % 2, 1 + i / 2), c.expected[i]) << c.name << " pixel " << i;
    EXPECT_EQ(target.At(0, 0), 0x123456u) << c.name;
    EXPECT_EQ(target.At(3, 3), 0x123456u) << c.name;
  }
  DeleteObject(pattern);
}

TEST_F(BlitTest, RopsWithoutSourceNeedNoSourceContext) {
  CSurfaceWithDC target(3, 1, 0x00FF00);
  EXPECT_TRUE(PatBlt(target.dc(), 0, 0, 2, 1, DSTINVERT));
  EXPECT_EQ(target.At(0, 0), 0xFF00FFu);
  EXPECT_EQ(target.At(2, 0), 0x00FF00u);
  EXPECT_TRUE(BitBlt(target.dc(), 2, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(target.At(2, 0), 0u);
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(PatBlt(target.dc(), 0, 0, 1, 1, SRCCOPY));
  EXPECT_TRUE(RopUsesSource(SRCAND));
  EXPECT_FALSE(RopUsesSource(PATINVERT));
}

TEST_F(BlitTest, StretchDoublesIntoTwoByTwoBlocks) {
  CMemoryDC from(180, 180);
  CSurfaceWithDC target(360, 360, 0);
  // Every source pixel a colour of its own.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 180; ++x)
      from.Set(x, y, static_cast<uint32_t>(x << 8 | y));
  EXPECT_TRUE(StretchBlt(target.dc(), 0, 0, 360, 360, from.dc(), 0, 0, 180, 180, SRCCOPY));
  int wrong = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 360; ++x)
      wrong += target.At(x, y) != static_cast<uint32_t>((x / 2) << 8 | (y / 2));
  EXPECT_EQ(wrong, 0);
  // Halving takes the pixel under each target pixel's centre.
  CSurfaceWithDC half(90, 90, 0);
  EXPECT_TRUE(StretchBlt(half.dc(), 0, 0, 90, 90, from.dc(), 0, 0, 180, 180, SRCCOPY));
  EXPECT_EQ(half.At(10, 20), static_cast<uint32_t>(21 << 8 | 41));
}

TEST_F(BlitTest, OverlappingBlitsCopyTheOriginalPixels) {
  struct Case {
    int dx, dy;
  };
  for (const Case c : {Case{1, 1}, Case{-1, -1}, Case{2, 0}, Case{0, -2}, Case{-3, 1}}) {
    CSurfaceWithDC target(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        target.surface().SetPixel(x, y, static_cast<uint32_t>(y * 8 + x));
    const CSurface before = target.surface();
    EXPECT_TRUE(BitBlt(target.dc(), 2 + c.dx, 2 + c.dy, 4, 4, target.dc(), 2, 2, SRCCOPY));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool moved = x >= 2 + c.dx && x < 6 + c.dx && y >= 2 + c.dy && y < 6 + c.dy;
        const uint32_t expected = moved ? before.Pixel(x - c.dx, y - c.dy) : before.Pixel(x, y);
        EXPECT_EQ(target.At(x, y), expected) << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST_F(BlitTest, BlitsAreClippedAndNegativeSizesDoNothing) {
  CMemoryDC from(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      from.Set(x, y, 0xFF0000);
  CSurfaceWithDC target(6, 6, 0);
  // Half off the target and half off the source.
  EXPECT_TRUE(BitBlt(target.dc(), -2, 4, 6, 6, from.dc(), 0, 2, SRCCOPY));
  EXPECT_TRUE(SameRect(InkBounds(target.surface(), 0), RECT{0, 4, 2, 6}));
  CSurfaceWithDC untouched(6, 6, 0);
  EXPECT_TRUE(BitBlt(untouched.dc(), 0, 0, -3, 3, from.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(untouched.dc(), 0, 0, 3, 3, from.dc(), 0, 0, 2, -2, SRCCOPY));
  EXPECT_TRUE(PatBlt(untouched.dc(), 0, 0, 3, -1, WHITENESS));
  EXPECT_TRUE(SameRect(InkBounds(untouched.surface(), 0), RECT{6, 6, 0, 0}));
  // A handle of the wrong kind is refused.
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(brush), 0, 0, 1, 1, from.dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, reinterpret_cast<HDC>(brush), 0, 0, SRCCOPY));
  DeleteObject(brush);
}

TEST_F(BlitTest, MonochromeAndColourConvertThroughTheContextColours) {
  CMemoryDC colour(3, 1);
  colour.Set(0, 0, 0xFF00FF);
  colour.Set(1, 0, 0x00FF00);
  colour.Set(2, 0, 0xFFFFFF);
  // Into monochrome: the source's background colour is white, all else black.
  CMemoryDC mask(3, 1, 1);
  SetBkColor(colour.dc(), RGB(0xFF, 0x00, 0xFF));
  EXPECT_TRUE(BitBlt(mask.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(mask.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(mask.At(1, 0), 0u);
  EXPECT_EQ(mask.At(2, 0), 0u);
  // From monochrome: white takes the target's background, black its text colour.
  CSurfaceWithDC target(3, 1, 0x808080);
  SetTextColor(target.dc(), RGB(0x00, 0x00, 0xFF));
  SetBkColor(target.dc(), RGB(0xFF, 0xFF, 0x00));
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 3, 1, mask.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(0, 0), 0xFFFF00u);
  EXPECT_EQ(target.At(1, 0), 0x0000FFu);
  EXPECT_EQ(GetDeviceCaps(mask.dc(), BITSPIXEL), 1);
}

TEST_F(BlitTest, TransparentImageLeavesTheKeyColourOut) {
  CMemoryDC from(2, 2);
  from.Set(0, 0, 0xFFB76B);
  from.Set(1, 0, 0x112233);
  from.Set(0, 1, 0x445566);
  from.Set(1, 1, 0xFFB76B);
  CSurfaceWithDC target(4, 4, 0);
  EXPECT_TRUE(TransparentImage(target.dc(), 0, 0, 4, 4, from.dc(), 0, 0, 2, 2, RGB(0xFF, 0xB7, 0x6B)));
  const auto map = PixelMap(target.surface(), RECT{0, 0, 4, 4}, {{0, '.'}, {0x112233, 'a'}, {0x445566, 'b'}});
  EXPECT_EQ(map, (std::vector<std::string>{"..aa", "..aa", "bb..", "bb.."}));
  // A bitmap serves as the source as well.
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, "\x10\x20\x30\x00");
  CSurfaceWithDC second(1, 1, 0);
  EXPECT_TRUE(TransparentImage(second.dc(), 0, 0, 1, 1, bitmap, 0, 0, 1, 1, RGB(0, 0, 0)));
  EXPECT_EQ(second.At(0, 0), 0x302010u);
  DeleteObject(bitmap);
}
