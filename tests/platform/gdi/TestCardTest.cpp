#include "tests/platform/gdi/TestCard.h"

#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

int InkIn(const CSurface& card, const RECT& band) {
  int ink = 0;
  for (LONG y = band.top; y < band.bottom; ++y)
    for (LONG x = band.left; x < band.right; ++x)
      ink += card.Pixel(x, y) != 0xFFFFFF;
  return ink;
}

}  // namespace

class TestCardTest : public GdiTest {};

TEST_F(TestCardTest, CardIsTheSameOnEveryRun) {
  for (int scale : {1, 2}) {
    CSurface first;
    CSurface second;
    RenderTestCard(first, scale);
    RenderTestCard(second, scale);
    ASSERT_EQ(first.Width(), 240 * scale);
    ASSERT_EQ(first.Height(), 320 * scale);
    int differing = 0;
    for (int y = 0; y < first.Height(); ++y)
      for (int x = 0; x < first.Width(); ++x)
        differing += first.Pixel(x, y) != second.Pixel(x, y);
    EXPECT_EQ(differing, 0) << scale;
  }
}

TEST_F(TestCardTest, PensAndBlocksScaleWithTheCard) {
  for (int s : {1, 2}) {
    CSurface card;
    RenderTestCard(card, s);
    // The red frame's top edge: s rows thick.
    for (int row = 0; row < s; ++row)
      EXPECT_EQ(card.Pixel(100 * s, 8 * s + row), 0xFF0000u) << s;
    EXPECT_EQ(card.Pixel(100 * s, 8 * s + s), 0xFFFFFFu) << s;
    // SRCAND over black and light grey: black, and the red bar kept on grey.
    EXPECT_EQ(card.Pixel(37 * s, 105 * s), 0x000000u) << s;
    EXPECT_EQ(card.Pixel(36 * s + 15 * s, 105 * s), 0xC00000u) << s;
    // NOTSRCCOPY turns the red bar cyan.
    EXPECT_EQ(card.Pixel((8 + 28 * 4) * s + 1, 105 * s), 0x00FFFFu) << s;
    // The doubled source: the second bar starts twice as far down.
    EXPECT_EQ(card.Pixel(8 * s, 130 * s + 10 * s - 1), 0xFF0000u) << s;
    EXPECT_EQ(card.Pixel(8 * s, 130 * s + 10 * s), 0x00FF00u) << s;
    // The region's notch at the grip seam stays white.
    EXPECT_EQ(card.Pixel(90 * s + 9, 132 * s), 0xFFFFFFu) << s;
    EXPECT_EQ(card.Pixel(90 * s + 10, 132 * s), 0x000080u) << s;
    // Every line of text left ink in its band.
    for (int line = 0; line < 5; ++line)
      EXPECT_GT(InkIn(card, RECT{8 * s, 176 * s + line * 20 * s, 232 * s, 176 * s + line * 20 * s + 14 * s}), 20)
          << s << " line " << line;
  }
}
