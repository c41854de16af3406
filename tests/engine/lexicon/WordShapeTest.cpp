#include "engine/lexicon/WordShape.h"

#include <gtest/gtest.h>

#include "engine/base/LanguageNumbers.h"

TEST(GetWordShape, CaseKindAndAccentMask) {
  struct Case {
    const char* text;
    int32_t language;
    uint8_t kind;
    const char* mask;
  };
  for (const Case& c : {Case{"", kLanguageEnglish, kCaseLower, ""},
                        Case{"house", kLanguageEnglish, kCaseLower, "     "},
                        Case{"House", kLanguageEnglish, kCaseCapitalized, "     "},
                        Case{"HOUSE", kLanguageEnglish, kCaseMixed, "     "},
                        Case{"iPod", kLanguageEnglish, kCaseMixed, "    "},
                        Case{"1998", kLanguageEnglish, kCaseLower, "    "},
                        Case{"\xC9lan", kLanguageEnglish, kCaseCapitalized, "/   "},
                        Case{"ni\xF1o", kLanguageSpanish, kCaseLower, "  ~ "},
                        Case{"citt\xE0", kLanguageItalian, kCaseLower, "    *"}}) {
    CLangString text(c.language);
    text.SetText(CPoolString(c.text));
    uint8_t kind = 0;
    CPoolString mask("stale");
    GetWordShape(text, kind, mask);
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_STREQ(mask.GetText(), c.mask) << c.text;
  }
}

TEST(MatchAccentMask, TypedAccentsMustBeInTheEntry) {
  EXPECT_TRUE(MatchAccentMask(CPoolString(" /   /"), CPoolString("      ")));
  EXPECT_TRUE(MatchAccentMask(CPoolString(" /   /"), CPoolString(" /    ")));
  EXPECT_FALSE(MatchAccentMask(CPoolString("      "), CPoolString(" /    ")));
  EXPECT_FALSE(MatchAccentMask(CPoolString("     "), CPoolString("      ")));
  EXPECT_FALSE(MatchAccentMask(CPoolString(""), CPoolString("")));
  EXPECT_TRUE(MatchAccentMaskExceptFirst(CPoolString("/   "), CPoolString("    ")));
  EXPECT_FALSE(MatchAccentMaskExceptFirst(CPoolString("    "), CPoolString("    ")));
  EXPECT_FALSE(MatchAccentMaskExceptFirst(CPoolString("/ / "), CPoolString("    ")));
}
