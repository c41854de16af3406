// The splash: its enlargement tables and pixels, its place on small and
// wide screens, the picture it paints and the minimum time it stays.
#include "app/SplashWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"
#include "tests/support/Golden.h"

namespace {

TEST(ScaleTable, DoublingTakesEachPixelWholeTwice) {
  const std::vector<SScaleStep> table = BuildScaleTable(180, 360);
  ASSERT_EQ(table.size(), 360u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].w0, 4096) << i;
    EXPECT_FALSE(table[i].blends) << i;
    EXPECT_EQ(table[i].advance, i % 2 == 1) << i;
  }
}

TEST(ScaleTable, UnevenEnlargementBlendsNeighbours) {
  // 2 -> 3: a runs 0, 2, 1; the middle pixel is half of each source pixel.
  struct Case {
    int w0, w1;
    bool blends, advance;
  };
  const std::vector<SScaleStep> table = BuildScaleTable(2, 3);
  const Case expected[] = {{4096, 0, false, false}, {2048, 2048, true, true}, {4096, 0, false, true}};
  ASSERT_EQ(table.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table[i].w0, expected[i].w0) << i;
    EXPECT_EQ(table[i].w1, expected[i].w1) << i;
    EXPECT_EQ(table[i].blends, expected[i].blends) << i;
    EXPECT_EQ(table[i].advance, expected[i].advance) << i;
  }
  EXPECT_TRUE(BuildScaleTable(4, 3).empty()) << "no shrinking";
}

TEST(EnlargePixels24, DoublingMakesTwoByTwoBlocks) {
  // 3 x 2 pixels, rows padded to 12 bytes.
  const int width = 3, height = 2;
  std::vector<BYTE> source(static_cast<size_t>(PaddedRow24(width) * height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        source[static_cast<size_t>(y * PaddedRow24(width) + 3 * x + c)] = static_cast<BYTE>(40 * (y * width + x) + c);
  std::vector<BYTE> target(static_cast<size_t>(PaddedRow24(6) * 4), 0xEE);
  EnlargePixels24(source.data(), width, height, target.data(), 6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) {
        // 4096 * 4096 is 2^24: the top byte of the sum keeps the value, less
        // one where the product falls a hair short.
        const int want = 40 * ((y / 2) * width + x / 2) + c;
        const int got = target[static_cast<size_t>(y * PaddedRow24(6) + 3 * x + c)];
        EXPECT_EQ(got, want) << x << "," << y << " byte " << c;
      }
  EXPECT_EQ(PaddedRow24(6), 18 + 2);
}

TEST(CloseSplash, SleepsForWhatIsLeftOfTheMinimum) {
  struct Case {
    DWORD start, now, rest;
  };
  for (auto [start, now, rest] : {Case{0, 400, 1100}, {0, 2000, 0}, {1000, 2500, 0}, {0xFFFFFF00u, 200, 1044}})
    EXPECT_EQ(SplashRemainingMs(start, now), rest) << start << " " << now;
}

class SplashScreenTest : public ::testing::TestWithParam<SIZE> {
protected:
  SplashScreenTest() : m_screen(GetParam()) {}
  ~SplashScreenTest() override {
    RunThreadEndHooks();
    UnregisterClassW(u"SplashWnd", nullptr);
  }
  CHeadlessScreen m_screen;
};

TEST_P(SplashScreenTest, CentredPaintedAndKeptForTheMinimumTime) {
  const bool wide = GetParam().cx >= 480;
  const DWORD start = GetTickCount();
  HWND splash = CreateSplash(nullptr);
  ASSERT_NE(splash, nullptr);
  RECT place{};
  GetWindowRect(splash, &place);
  const RECT expected = wide ? RECT{60, 140, 420, 500} : RECT{30, 70, 210, 250};
  EXPECT_EQ(place.left, expected.left);
  EXPECT_EQ(place.top, expected.top);
  EXPECT_EQ(place.right, expected.right);
  EXPECT_EQ(place.bottom, expected.bottom);
  EXPECT_TRUE(IsWindowVisible(splash));
  const std::string golden = std::string(KESTRELON_APP_GOLDEN_DIR) + "/splash-" + std::to_string(GetParam().cx) +
                             "x" + std::to_string(GetParam().cy) + ".png";
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), golden));

  Sleep(400);
  CloseSplash(splash);
  EXPECT_EQ(GetTickCount() - start, kSplashMinimumMs) << "400 ms in, it slept the other 1100";
  EXPECT_FALSE(IsWindow(splash));

  HWND late = CreateSplash(nullptr);
  const DWORD lateStart = GetTickCount();
  Sleep(2000);
  CloseSplash(late);
  EXPECT_EQ(GetTickCount() - lateStart, 2000u) << "2 s in, it closes at once";
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashScreenTest, ::testing::Values(SIZE{240, 320}, SIZE{480, 640}),
                         [](const ::testing::TestParamInfo<SIZE>& info) {
                           return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

}  // namespace
