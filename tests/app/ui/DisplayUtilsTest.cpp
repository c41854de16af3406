#include "app/ui/DisplayUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Shaped(std::u16string text) {
  ShapeArabic(text.data());
  return std::u16string(text.c_str());
}

std::u16string Unshaped(std::u16string text, size_t room) {
  text.resize(room, u'\0');
  UnshapeArabic(text.data(), room);
  return std::u16string(text.c_str());
}

}  // namespace

TEST(DisplayUtils, FindTextNoCase) {
  const char16_t* text = u"abcABC";
  EXPECT_EQ(FindTextNoCase(text, u"CA"), text + 2);
  EXPECT_EQ(FindTextNoCase(text, u""), text);
  EXPECT_EQ(FindTextNoCase(text, nullptr), text);
  EXPECT_EQ(FindTextNoCase(text, u"cb"), nullptr);
  EXPECT_EQ(FindTextNoCase(nullptr, u"a"), nullptr);
  const char16_t* accented = u"x\u00C9T\u00C9";
  EXPECT_EQ(FindTextNoCase(accented, u"\u00E9t\u00E9"), accented + 1);
}

TEST(DisplayUtils, ArabicFormsFromTheTable) {
  struct Case {
    char16_t c;
    int form;
    char16_t answer;
  };
  for (const Case c : {Case{0x0628, kArabicIsolated, 0xFE8F}, Case{0x0628, kArabicFinal, 0xFE90},
                       Case{0x0628, kArabicInitial, 0xFE91}, Case{0x0628, kArabicMedial, 0xFE92},
                       Case{0xFE92, kArabicLetter, 0x0628}, Case{0x0627, kArabicMedial, 0xFE8E},
                       Case{0x0627, kArabicInitial, 0xFE8D}, Case{0x0621, kArabicFinal, 0xFE80},
                       Case{0x0649, kArabicInitial, 0x0649}, Case{0x064B, kArabicFinal, 0x064B},
                       Case{u'x', kArabicFinal, u'x'}, Case{0xFEFB, kArabicFinal, 0xFEFC}})
    EXPECT_EQ(GetArabicForm(c.c, c.form), c.answer) << std::hex << static_cast<int>(c.c) << " " << c.form;
  EXPECT_TRUE(IsArabicNonJoiner(u'a'));
  EXPECT_TRUE(IsArabicNonJoiner(0x0627));
  EXPECT_FALSE(IsArabicNonJoiner(0x0628));
}

TEST(DisplayUtils, ShapingMakesLigaturesAndKeepsLatinWords) {
  // Alef then lam, logically lam (0644) then alef (0627) as typed.
  EXPECT_EQ(Shaped(u"\u0644\u0627"), u"\uFEFB");
  EXPECT_EQ(Unshaped(u"\uFEFB", 4), u"\u0644\u0627");
  // Beh beh: visual order puts the logical first at the right, joined.
  EXPECT_EQ(Shaped(u"\u0628\u0628"), u"\uFE90\uFE91");
  EXPECT_EQ(Shaped(u"\u0628 abc \u0628"), u"\uFE8F abc \uFE8F");
  // A ligature that does not fit its room is cut, never written past it.
  EXPECT_EQ(Unshaped(u"\uFEFB\u0628", 3), u"\u0628\u0644");
}

TEST(DisplayUtils, HebrewPointsStrippedAndComposed) {
  std::u16string text = u"\u05E9\u05C1\u05B8";
  StripHebrewPoints(text.data());
  EXPECT_EQ(std::u16string(text.c_str()), u"\u05E9");
  std::u16string leading = u"\u05B8\u05B8\u05D0";
  StripHebrewPoints(leading.data());
  EXPECT_EQ(std::u16string(leading.c_str()), u"\u05D0");

  char16_t out[8];
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05E9\u05BC\u05C1", out, 8)), u"\uFB2C");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05E9\u05BC", out, 8)), u"\uFB49");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05D0\u05DC!", out, 8)), u"\uFB4F!");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"abcdef", out, 4)), u"abc");

  EXPECT_EQ(HebrewFormOfPair(0x05E9, 0x05C1), 0xFB2A);
  EXPECT_EQ(HebrewFormOfPair(0x05D9, 0x05B4), 0);
  EXPECT_EQ(HebrewFormOfTriple(0x05E9, 0x05C2, 0x05BC), 0xFB2D);
  int offset = 0;
  ASSERT_TRUE(HebrewPointOffset(0x05D0, 0x05B0, offset));
  EXPECT_EQ(offset, 627);
  ASSERT_TRUE(HebrewPointOffset(0x05D0, 0x05B7, offset));
  EXPECT_EQ(offset, 0);
  ASSERT_TRUE(HebrewPointOffset(0x05E9, 0x05C4, offset));
  EXPECT_EQ(offset, 1218 + 1460);
  EXPECT_FALSE(HebrewPointOffset(0x05D0, 0x05BF, offset));
}
