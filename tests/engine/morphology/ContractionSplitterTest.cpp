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

void ExpectSplits(const SCase& c) {
  SCOPED_TRACE(std::to_string(c.language) + " " + c.word);
  CPoolString first("x"), second("y"), third("z");
  uint8_t hints[3] = {7, 7, 7};
  const CPoolString word(c.word);
  EXPECT_EQ(
      SplitContraction(c.language, word, first, second, third, hints[0], hints[1], hints[2]),
      c.fired);
  EXPECT_EQ(Text(word), c.word);
  EXPECT_EQ(Text(third), c.third);
  if (!c.fired)
    return;
  EXPECT_EQ(Text(first), c.first);
  EXPECT_EQ(hints[0], c.firstHint);
  EXPECT_EQ(Text(second), c.second);
  EXPECT_EQ(hints[1], c.secondHint);
  EXPECT_EQ(hints[2], 0);
}

TEST(ContractionSplitter, SplitsPortugueseWords) {
  const SCase cases[] = {
      {kLanguagePortuguese, "Pelo", true, "Por", 6, "o", 9, ""},
      {kLanguagePortuguese, "d'\xE1gua", true, "de", 0, "", 0, "\xE1gua"},
      {kLanguagePortuguese, "D'\xC1GUA", true, "DE", 0, "", 0, "\xE1gua"},
      {kLanguagePortuguese, "naquilo", true, "em", 6, "aquilo", 9, ""},
      {kLanguagePortuguese, "naquele", true, "em", 0, "aquele", 0, ""},
      {kLanguagePortuguese, "do", true, "de", 6, "o", 0, ""},
      {kLanguagePortuguese, "dele", true, "de", 6, "ele", 14, ""},
      {kLanguagePortuguese, "conosco", true, "com", 0, "n\xF3s", 0, ""},
      {kLanguagePortuguese, "\xE0s", true, "a", 0, "as", 0, ""},
      {kLanguagePortuguese, "ao", true, "a", 6, "o", 9, ""},
      {kLanguagePortuguese, "casa", false, "", 0, "", 0, ""},
      {kLanguagePortuguese, "x'y", false, "", 0, "", 0, "y"},
  };
  for (const SCase& c : cases)
    ExpectSplits(c);
}

TEST(ContractionSplitter, SplitsGermanWords) {
  const SCase cases[] = {
      {kLanguageGerman, "Im", true, "In", 0, "dem", 9, ""},
      {kLanguageGerman, "darauf", true, "auf", 0, "es", 9, ""},
      {kLanguageGerman, "dar\xFC" "ber", true, "\xFC" "ber", 0, "es", 9, ""},
      {kLanguageGerman, "Wovon", true, "Von", 0, "was", 9, ""},
      {kLanguageGerman, "zur", true, "zu", 0, "der", 9, ""},
      {kLanguageGerman, "war's", true, "war", 0, "es", 9, ""},
      {kLanguageGerman, "w\xE4r's", true, "w\xE4re", 0, "es", 9, ""},
      {kLanguageGerman, "war'x", false, "", 0, "", 0, "x"},
      {kLanguageGerman, "derselbe", true, "der", 9, "selbe", 0, ""},
      {kLanguageGerman, "Demjenigen", true, "Dem", 9, "jenigen", 0, ""},
      {kLanguageGerman, "selbst", false, "", 0, "", 0, ""},
      {kLanguageGerman, "anzufangen", true, "zu", 0, "anfangen", 3, ""},
      {kLanguageGerman, "wegzutun", true, "zu", 0, "wegtun", 3, ""},
      {kLanguageGerman, "Haus", false, "", 0, "", 0, ""},
  };
  for (const SCase& c : cases)
    ExpectSplits(c);
}

TEST(ContractionSplitter, SplitsFrenchWords) {
  const SCase cases[] = {
      {kLanguageFrench, "L'homme", true, "L'", 0, "homme", 0, ""},
      {kLanguageFrench, "lorsqu'il", true, "lorsque", 0, "il", 0, ""},
      {kLanguageFrench, "jusqu'au", true, "jusque", 0, "au", 0, ""},
      {kLanguageFrench, "celui-ci", false, "", 0, "", 0, ""},
      {kLanguageFrench, "livre-ci", true, "livre", 0, "ci", 0, ""},
      {kLanguageFrench, "livre-l\xE0", true, "livre", 0, "l\xE0", 0, ""},
      {kLanguageFrench, "ceux-l\xE0", false, "", 0, "", 0, ""},
      {kLanguageFrench, "a-t-il", true, "a", 0, "", 0, "il"},
      {kLanguageFrench, "x-t-y-t-z", true, "x", 0, "y", 0, "z"},
      {kLanguageFrench, "d'aux", true, "de", 0, "\xE0", 0, "les"},
      {kLanguageFrench, "d'eau", true, "de", 0, "eau", 0, ""},
      {kLanguageFrench, "S'il", true, "Si", 0, "il", 0, ""},
      {kLanguageFrench, "s'ils", true, "si", 0, "ils", 0, ""},
      {kLanguageFrench, "s'en", true, "se", 0, "en", 0, ""},
      {kLanguageFrench, "c'est", true, "ce", 0, "est", 0, ""},
      {kLanguageFrench, "aux", true, "\xE0", 0, "les", 0, ""},
      {kLanguageFrench, "du", true, "de", 0, "le", 0, ""},
      {kLanguageFrench, "aujourd'hui", false, "", 0, "", 0, ""},
  };
  for (const SCase& c : cases)
    ExpectSplits(c);
}

TEST(ContractionSplitter, SplitsItalianWords) {
  const SCase cases[] = {
      {kLanguageItalian, "dell'acqua", true, "di", 0, "l'", 0, "acqua"},
      {kLanguageItalian, "Nel", true, "In", 0, "il", 0, ""},
      {kLanguageItalian, "glielo", true, "gliw", 0, "lo", 0, ""},
      {kLanguageItalian, "tutt'altro", true, "tutt_", 0, "", 0, "altro"},
      {kLanguageItalian, "vent'anni", true, "venti", 0, "anni", 0, ""},
      {kLanguageItalian, "dov'\xE8", true, "dove", 0, "", 0, "\xE8"},
      {kLanguageItalian, "gl'italiani", true, "gli", 14, "italiani", 0, ""},
      {kLanguageItalian, "gl'amici", false, "", 0, "", 0, "amici"},
      {kLanguageItalian, "c'\xE8", true, "ci", 0, "\xE8", 0, ""},
      {kLanguageItalian, "buon'anima", true, "buona", 0, "anima", 0, ""},
      // The masculine "buono" is not made up: the word stays unsplit.
      {kLanguageItalian, "buon'uomo", false, "", 0, "", 0, "uomo"},
      {kLanguageItalian, "d'oro", true, "di", 6, "oro", 0, ""},
      {kLanguageItalian, "degl'avi", true, "di", 0, "gli", 0, "avi"},
      {kLanguageItalian, "casa", false, "", 0, "", 0, ""},
  };
  for (const SCase& c : cases)
    ExpectSplits(c);
}

struct SGermanCase {
  const char* word;
  bool split;
  const char* first;
  const char* second;
};

TEST(ContractionSplitter, SplitsGermanPronounsAndZuInfinitives) {
  const SGermanCase pronouns[] = {
      {"derselbe", true, "der", "selbe"},     {"dieselbe", true, "die", "selbe"},
      {"denselben", true, "den", "selben"},   {"Demjenigen", true, "Dem", "jenigen"},
      {"derjenige", true, "der", "jenige"},   {"selbst", false, "", ""},
      {"xerselbe", false, "", ""},            {"doselbe", false, "", ""},
      {"derjselbe", false, "", ""},           {"d", false, "", ""},
  };
  for (const SGermanCase& c : pronouns) {
    SCOPED_TRACE(c.word);
    CPoolString first, second;
    EXPECT_EQ(SplitSelbJenig(CPoolString(c.word), first, second), c.split);
    if (c.split) {
      EXPECT_EQ(Text(first), c.first);
      EXPECT_EQ(Text(second), c.second);
    }
  }
  const SGermanCase infinitives[] = {
      {"anzufangen", true, "zu", "anfangen"}, {"wegzutun", true, "zu", "wegtun"},
      {"anzutun", true, "zu", "antun"},       {"anzuFangen", true, "zu", "anFangen"},
      {"Anzufangen", false, "", ""},          {"anzun", false, "", ""},
      {"anfangen", false, "", ""},            {"anzufange", false, "", ""},
      {"zugehen", false, "", ""},             {"n", false, "", ""},
  };
  for (const SGermanCase& c : infinitives) {
    SCOPED_TRACE(c.word);
    CPoolString first, second;
    EXPECT_EQ(SplitZuInfinitive(CPoolString(c.word), first, second), c.split);
    if (c.split) {
      EXPECT_EQ(Text(first), c.first);
      EXPECT_EQ(Text(second), c.second);
    }
  }
}

// Runs short and long words through every language's rules and both German
// splitters; the sanitizers catch any read past a word's end.
TEST(ContractionSplitter, ShortAndLongWordsStayInsideTheWord) {
  const std::string many(300, 'a');
  const std::string words[] = {
      "", "a", "'", "-", "d", "d'", "l'", "L'", "qu'", "-t", "-t-", "-ci", "s'", "ab", "abc", "zu",
      "zun", "dan", "dei", "gl'", "m'", "war", "an", "anz", "de", "der", many, "d'" + many,
      many + "'", "'" + many, many + "-ci", "a-t-" + many, many + "-t-", many + "qu'",
      "der" + std::string(297, 's'), "dieselb" + many, "anzu" + many + "n", many + "'s",
  };
  const int32_t languages[] = {kLanguageEnglish, kLanguageSpanish,  kLanguageGerman,
                               kLanguageFrench,  kLanguageItalian, kLanguagePortuguese};
  for (const std::string& w : words) {
    SCOPED_TRACE(w.size());
    const CPoolString word(w.c_str());
    for (int32_t language : languages) {
      CPoolString first, second, third;
      uint8_t a = 0, b = 0, c = 0;
      SplitContraction(language, word, first, second, third, a, b, c);
      EXPECT_LE(first.GetLength() + second.GetLength() + third.GetLength(), w.size() + 8);
    }
    CPoolString first, second;
    if (SplitSelbJenig(word, first, second)) {
      EXPECT_EQ(first.GetLength() + second.GetLength(), w.size());
    }
    if (SplitZuInfinitive(word, first, second)) {
      EXPECT_EQ(second.GetLength() + 2, w.size());
    }
  }
  CPoolString first, second;
  EXPECT_TRUE(SplitZuInfinitive(CPoolString(("anzu" + many + "n").c_str()), first, second));
  EXPECT_EQ(second.GetLength(), 303u);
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
