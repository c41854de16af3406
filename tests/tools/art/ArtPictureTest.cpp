#include "tools/art/ArtPicture.h"

#include <gtest/gtest.h>

#include "platform/gdi/BmpReader.h"
#include "platform/gdi/GdiErrors.h"

namespace {

constexpr const char* kTwoFrames =
    "// two 3x2 frames\n"
    "colour . FFB76B\n"
    "colour # 000000\n"
    "colour r FF0000\n"
    "#..\n"
    ".#r\n"
    "\n"
    "rr#\n"
    "...\n";

TEST(CArtPicture, FramesAreLaidLeftToRightAndReadBackAsTheyWereDrawn) {
  for (int depth : {24, 8}) {
    CArtPicture picture;
    std::string error;
    ASSERT_TRUE(picture.Parse("depth " + std::to_string(depth) + "\n" + kTwoFrames, error)) << error;
    EXPECT_EQ(picture.Width(), 6);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.FrameCount(), 2);
    const std::vector<uint8_t> bytes = picture.WriteBmp();
    CSurface surface(1, 1);
    ASSERT_EQ(DecodeBmpFile(bytes.data(), bytes.size(), surface), kBmpOk);
    ASSERT_EQ(surface.Width(), 6);
    ASSERT_EQ(surface.Height(), 2);
    const uint32_t expected[2][6] = {
        {0x000000, 0xFFB76B, 0xFFB76B, 0xFF0000, 0xFF0000, 0x000000},
        {0xFFB76B, 0x000000, 0xFF0000, 0xFFB76B, 0xFFB76B, 0xFFB76B},
    };
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(surface.Pixel(x, y) & 0xFFFFFF, expected[y][x]) << "depth " << depth << " at " << x << "," << y;
  }
}

TEST(CArtPicture, ScaleMakesEachCharacterASquare) {
  CArtPicture picture;
  std::string error;
  ASSERT_TRUE(picture.Parse("scale 3\ncolour a 102030\ncolour b 405060\nab\n", error)) << error;
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 3);
  EXPECT_EQ(picture.PixelAt(2, 2), 0x102030u);
  EXPECT_EQ(picture.PixelAt(3, 0), 0x405060u);
}

TEST(CArtPicture, FaultsAreRefusedWithTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 0: no pixel rows"},
      {"colour . FFB76B\n", "line 1: no pixel rows"},
      {"depth 16\n", "line 1: depth must be 24 or 8"},
      {"scale 0\n", "line 1: scale must be 1 to 16"},
      {"colour . FFB7\n", "line 1: expected: colour <character other than '/'> RRGGBB"},
      {"colour / 000000\n", "line 1: expected: colour <character other than '/'> RRGGBB"},
      {"colour . 000000\ncolour . 111111\n", "line 2: colour '.' named twice"},
      {"colour . 000000\n.x\n", "line 2: no colour for 'x'"},
      {"colour . 000000\n..\n.\n", "line 3: rows of a frame must be of one width"},
      {"colour . 000000\n..\n\n...\n", "line 4: every frame must be as wide as the first"},
      {"colour . 000000\n..\n..\n\n..\n", "line 5: every frame must be as tall as the first"},
  };
  for (const auto& c : cases) {
    CArtPicture picture;
    std::string error;
    EXPECT_FALSE(picture.Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
