#include "engine/markup/QsxDefaultStyle.h"

#include <gtest/gtest.h>

namespace {

constexpr char kDefaults[] =
    "<sv0n0001n0000n0000n0000n0000n0000><si0v+00003600v+00003600v+00023400v+00032400>"
    "<sm0n0000n0000><sa0l0><sb0l0n0000n0000><sc0n0000><sd0n0001><se0n0000n0000>"
    "<sf0n0000n0000>";

TEST(QsxDefaultStyleTest, StartsWithTheNineDefaultCodes) {
  CQsxDefaultStyle style;
  EXPECT_EQ(style.Count(), 9);
  EXPECT_STREQ(style.ToText().GetText(), kDefaults);
  EXPECT_FALSE(style.IsChanged());
}

TEST(QsxDefaultStyleTest, SetCodeReplacesInPlaceOrAppends) {
  CQsxDefaultStyle style;
  CQsxCodeSet codes;
  codes.FromText(CPoolString("<si0v+00001000><sz0>"));
  EXPECT_TRUE(style.SetCode(codes.GetAt(0)));
  EXPECT_TRUE(style.IsChanged());
  EXPECT_STREQ(style.GetAt(1).ToText().GetText(), "<si0v+00001000>");
  EXPECT_EQ(style.Count(), 9);
  CQsxDefaultStyle copy(style);
  EXPECT_FALSE(copy.IsChanged());
  EXPECT_TRUE(style.SetCode(codes.GetAt(1)));
  EXPECT_EQ(style.Count(), 10);
  EXPECT_EQ(copy.Count(), 9);  // the copy keeps its own codes
  style.Reset();
  EXPECT_STREQ(style.ToText().GetText(), kDefaults);
  EXPECT_FALSE(style.IsChanged());
}

}  // namespace
