// Characters outside the engine's code page, kept out of its way: the
// stand-ins that go in and what the translation gives back.

#include "engine/api/ForeignText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const CWideString& text) {
  return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

TEST(ForeignText, RunsBecomeStandInsAndComeBackInTheirPlace) {
  struct Case {
    std::u16string text;
    std::u16string substituted;
    std::u16string translation;  // as the engine might give it
    std::u16string restored;
  };
  const Case cases[] = {
      {u"The house \u0414\u043e\u043c is big.", u"The house qxbxq is big.",
       u"La casa \u2020qxbxq\u2020 es grande.", u"La casa \u0414\u043e\u043c es grande."},
      // Two runs, one a surrogate pair; the engine capitalised one.
      {u"\U0001F600 a \u5927\u304d", u"qxbxq a qxcxq", u"Qxbxq una QXCXQ",
       u"\U0001F600 una \u5927\u304d"},
      // An input U+2020 is the text's own, not the engine's mark.
      {u"the house\u2020", u"the house qxbxq", u"la casa \u2020qxbxq\u2020", u"la casa \u2020"},
      // Beside a letter a blank parts the stand-in from the word.
      {u"white\u0414", u"white qxbxq", u"blanco qxbxq", u"blanco \u0414"},
      // A stand-in the rules dropped or copied; text that only looks like one.
      {u"a \u0414", u"a qxbxq", u"qxbxq y qxbxq, qxbxqs qxzxq", u"\u0414 y \u0414, qxbxqs qxzxq"},
  };
  for (const Case& c : cases) {
    CForeignText foreign;
    ASSERT_TRUE(foreign.Substitute(c.text.c_str()));
    EXPECT_TRUE(foreign.HasRuns());
    EXPECT_EQ(std::u16string(foreign.GetText()), c.substituted);
    for (char16_t unit : std::u16string(foreign.GetText()))
      EXPECT_TRUE(CForeignText::IsHeld(unit)) << static_cast<int>(unit);
    CWideString restored;
    ASSERT_TRUE(foreign.Restore(CWideString(c.translation.c_str()), restored));
    EXPECT_EQ(Text(restored), c.restored);
  }
}

TEST(ForeignText, TextTheCodePageHoldsIsLeftAlone) {
  CForeignText foreign;
  ASSERT_TRUE(foreign.Substitute(u"\u00bfQu\u00e9 tal? \u20ac5 \u2014 \u0152uvre"));
  EXPECT_FALSE(foreign.HasRuns());
  EXPECT_EQ(std::u16string(foreign.GetText()), u"\u00bfQu\u00e9 tal? \u20ac5 \u2014 \u0152uvre");
}

TEST(ForeignText, ManyRunsKeepTheirOrder) {
  std::u16string text;
  for (int i = 0; i < 300; ++i)
    text += std::u16string(1, static_cast<char16_t>(0x0410 + i % 32)) + u" x ";
  CForeignText foreign;
  ASSERT_TRUE(foreign.Substitute(text.c_str()));
  CWideString restored;
  ASSERT_TRUE(foreign.Restore(CWideString(foreign.GetText()), restored));
  EXPECT_EQ(Text(restored), text);
}

}  // namespace
