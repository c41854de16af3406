// The drawing layer's test card as the headless screen writes it, compared
// with its golden pictures: 240 x 320 and 480 x 640 with doubled pens.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/TestCard.h"
#include "tests/support/Golden.h"

namespace {

class TestCardGoldenTest : public ::testing::TestWithParam<int> {};

TEST_P(TestCardGoldenTest, CardMatchesItsGolden) {
  const int scale = GetParam();
  // The card's label is in the system font, which follows the display.
  const int scaleBefore = DisplayScale();
  SetDisplayMetrics(240 * scale, 320 * scale, scale);
  CSurface card;
  RenderTestCard(card, scale);
  SetDisplayMetrics(240 * scaleBefore, 320 * scaleBefore, scaleBefore);
  const std::string name = "card-" + std::to_string(240 * scale) + "x" + std::to_string(320 * scale) + ".png";
  EXPECT_TRUE(MatchesGolden(card, std::string(KESTRELON_CARD_GOLDEN_DIR) + "/" + name));
}

INSTANTIATE_TEST_SUITE_P(Scales, TestCardGoldenTest, ::testing::Values(1, 2));

}  // namespace
