#include "platform/backend/headless/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(PngTest, ASurfaceComesBackPixelForPixel) {
  CSurface surface(7, 5, 0x00102030);
  surface.SetPixel(0, 0, 0x00FF0000);
  surface.SetPixel(6, 4, 0x0000FF00);
  const std::string path = ::testing::TempDir() + "png-round.png";
  ASSERT_TRUE(WritePng(surface, path));
  CSurface back;
  ASSERT_TRUE(ReadPng(path, back));
  ASSERT_EQ(back.Width(), 7);
  ASSERT_EQ(back.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(back.Pixel(x, y), surface.Pixel(x, y));
  std::remove(path.c_str());
}

TEST(PngTest, DamagedOrMissingFilesAreRefused) {
  CSurface surface;
  EXPECT_FALSE(ReadPng(::testing::TempDir() + "no-such.png", surface));
  const std::string path = ::testing::TempDir() + "png-damaged.png";
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
  EXPECT_FALSE(ReadPng(path, surface));
  std::remove(path.c_str());
  EXPECT_FALSE(WritePng(CSurface(), path));
}

}  // namespace
