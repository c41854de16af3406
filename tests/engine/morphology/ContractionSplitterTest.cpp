#include "engine/morphology/ContractionSplitter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"

namespace {

struct SCase {
  int32_t language;
  const char* word;
  bool fired;
  const char* first;
  uint8_t firstHint;
  const char* second;
  uint8_t secondHint;
  const char* third;
};

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

TEST(ContractionSplitter, SplitsByTheRulesOfTheLanguage) {
  const SCase cases[] = {
      {kLanguageEnglish, "Can't", true, "Can", 3, "not", 0, ""},
      {kLanguageEnglish, "CAN'T", true, "CAN", 3, "not", 0, ""},
      {kLanguageEnglish, "won't", true, "will", 3, "not", 0, ""},
      {kLanguageEnglish, "I'm", true, "I", 0, "am", 0, ""},
      {kLanguageEnglish, "i'm", true, "I", 0, "am", 0, ""},
      {kLanguageEnglish, "I'M", true, "I", 0, "am", 0, ""},
      {kLanguageEnglish, "don't", true, "do", 0, "not", 0, ""},
      {kLanguageEnglish, "shouldn't've", true, "should", 0, "not", 0, ""},
      {kLanguageEnglish, "you'll", true, "you", 0, "will", 3, ""},
      {kLanguageEnglish, "we're", true, "we", 0, "are", 0, ""},
      {kLanguageEnglish, "they've", true, "they", 0, "have", 0, ""},
      {kLanguageEnglish, "I'd", true, "I", 0, "'d", 0, ""},
      {kLanguageEnglish, "x'd", false, "", 0, "", 0, ""},
      {kLanguageEnglish, "John's", true, "John", 0, "'s", 0, ""},
      {kLanguageEnglish, "x's", false, "", 0, "", 0, ""},
      {kLanguageEnglish, "It's", true, "It", 0, "is", 0, ""},
      {kLanguageEnglish, "there's", true, "there", 0, "is", 0, ""},
      {kLanguageEnglish, "An", true, "A", 0, "", 0, ""},
      {kLanguageEnglish, "cannot", true, "can", 3, "not", 0, ""},
      {kLanguageEnglish, "house", false, "", 0, "", 0, ""},
      // "let's" is "let us" in every case.
      {kLanguageEnglish, "let's", true, "let", 3, "us", 0, ""},
      {kLanguageEnglish, "Let's", true, "Let", 3, "us", 0, ""},
      {kLanguageEnglish, "LET'S", true, "LET", 3, "us", 0, ""},
      {kLanguageEnglish, "SLET's", true, "SLET", 0, "'s", 0, ""},
      {kLanguageEnglish, "", false, "", 0, "", 0, ""},
      {kLanguageSpanish, "Del", true, "De", 0, "el", 0, ""},
      {kLanguageSpanish, "al", true, "a", 0, "el", 0, ""},
      {kLanguageSpanish, "conmigo", true, "con", 0, "m\xED", 0, ""},
      {kLanguageSpanish, "contigo", true, "con", 0, "ti", 0, ""},
      {kLanguageSpanish, "VD", true, "UD.", 0, "", 0, ""},
      {kLanguageSpanish, "vd", true, "Ud.", 0, "", 0, ""},
      {kLanguageSpanish, "Vd", true, "Ud.", 0, "", 0, ""},
      {kLanguageSpanish, "d'Artagnan", false, "", 0, "", 0, "Artagnan"},
      {kLanguageSpanish, "casa", false, "", 0, "", 0, ""},
      {kLanguageSpanish, "", false, "", 0, "", 0, ""},
      {kLanguageGerman, "", false, "", 0, "", 0, ""},
      {kLanguageNone, "can't", false, "", 0, "", 0, "t"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + c.word);
    CPoolString first("x"), second("y"), third("z");
    uint8_t hints[3] = {9, 9, 9};
    const CPoolString word(c.word);
    EXPECT_EQ(SplitContraction(c.language, word, first, second, third, hints[0], hints[1],
                               hints[2]),
              c.fired);
    EXPECT_EQ(Text(word), c.word);  // the caller's text is untouched
    if (!c.fired) {
      EXPECT_EQ(Text(third), c.third);
      continue;
    }
    EXPECT_EQ(Text(first), c.first);
    EXPECT_EQ(hints[0], c.firstHint);
    EXPECT_EQ(Text(second), c.second);
    EXPECT_EQ(hints[1], c.secondHint);
    EXPECT_EQ(Text(third), c.third);
    EXPECT_EQ(hints[2], 0);
  }
}

TEST(ContractionSplitter, LongWordsSplitAtTheirApostrophe) {
  const std::string stem(300, 'a');
  CPoolString first, second, third;
  uint8_t a = 0, b = 0, c = 0;
  EXPECT_TRUE(SplitContraction(kLanguageEnglish, CPoolString((stem + "n't").c_str()), first,
                               second, third, a, b, c));
  EXPECT_EQ(Text(first), stem);
  EXPECT_EQ(Text(second), "not");
  EXPECT_FALSE(SplitContraction(kLanguageSpanish, CPoolString((stem + "'" + stem).c_str()), first,
                                second, third, a, b, c));
  EXPECT_EQ(Text(third), stem);
}

TEST(ContractionSplitter, TextOperations) {
  EXPECT_TRUE(TextEquals(CPoolString(), ""));
  EXPECT_TRUE(TextEquals(CPoolString("del"), "del"));
  EXPECT_FALSE(TextEquals(CPoolString("Del"), "del"));
  EXPECT_TRUE(TextDiffers(CPoolString("Del"), "del"));
  CPoolString text("--a-b--");
  TrimCharBothEnds(text, '-');
  EXPECT_EQ(Text(text), "a-b");
  CPoolString dashes("---");
  TrimCharBothEnds(dashes, '-');
  EXPECT_TRUE(dashes.IsEmpty());
}

}  // namespace
