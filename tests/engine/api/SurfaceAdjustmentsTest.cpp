#include "engine/api/SurfaceAdjustments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"

namespace {

using Strings = std::vector<std::string>;

CStringPairListRef Words(const Strings& words) {
  CStringPairListRef list;
  for (const std::string& word : words)
    list.AppendPair(CPoolString(word.c_str()), CPoolString());
  return list;
}

Strings Positions(const CContractTable& table, const CStringPairListRef& words) {
  Strings texts;
  for (uint32_t p = 0; p < table.GetWordCount(); ++p) {
    const CPoolString text = table.GetTextForPosition(p, words);
    texts.emplace_back(text.GetText(), text.GetLength());
  }
  return texts;
}

// The output words after the adjustments of the language (no tree: every
// part of speech is 0).
Strings Adjusted(int32_t language, const Strings& input) {
  const CStringPairListRef words = Words(input);
  CContractTable table;
  table.AddWords(words);
  ApplySurfaceAdjustments(CNodeRef(), language, table, words);
  return Positions(table, words);
}

Strings WithEntry(const CSurfaceRule& entry, const Strings& input,
                  int32_t language = kLanguageEnglish) {
  const CStringPairListRef words = Words(input);
  CContractTable table;
  table.AddWords(words);
  CSurfaceAdjuster adjuster(CNodeRef(), language, table, words);
  adjuster.FillTargetPosItems();
  adjuster.ApplyEntry(entry, true);
  return Positions(table, words);
}

TEST(SurfaceAdjustments, TheBuiltInEntriesMergeClashingPunctuation) {
  struct Case {
    Strings input;
    Strings output;
  };
  const Case cases[] = {
      {{"word", ",", "."}, {"word", "."}},
      {{".", ".", "."}, {"."}},
      {{",", ","}, {","}},
      {{",", "?"}, {"?"}},
      {{",", "!"}, {"!"}},
      {{"a", ".", "b"}, {"a", ".", "b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Adjusted(kLanguageNone, c.input), c.output) << c.input.size();
}

TEST(SurfaceAdjustments, TheTargetListJoinsAndChangesWordsRowByRow) {
  struct Case {
    int32_t language;
    Strings input;
    Strings output;
  };
  const Case cases[] = {
      {kLanguageSpanish, {"la", "casa", "de", "el", "hombre"}, {"la", "casa", "del", "hombre"}},
      {kLanguageSpanish, {"De", "el"}, {"Del"}},
      {kLanguageSpanish, {"voy", "a", "el", "mar"}, {"voy", "al", "mar"}},
      {kLanguageEnglish, {"a", "other"}, {"another"}},
      {kLanguageEnglish, {"A", "other"}, {"Another"}},
      {kLanguageEnglish, {"A", "OTHER"}, {"ANOTHER"}},
      // Not joined; the article still meets a vowel.
      {kLanguageEnglish, {"A", "Other"}, {"An", "Other"}},
      {kLanguageEnglish, {"a", "apple"}, {"an", "apple"}},
      {kLanguageEnglish, {"a", "pear"}, {"a", "pear"}},
      // The exception before the general entry keeps its word.
      {kLanguageSpanish, {"agua", "y", "hielo"}, {"agua", "y", "hielo"}},
      {kLanguageSpanish, {"padre", "y", "hijo"}, {"padre", "e", "hijo"}},
      {kLanguageSpanish, {"Juan", "y", "In\xE9s"}, {"Juan", "e", "In\xE9s"}},
      {kLanguageSpanish, {"uno", "o", "otro"}, {"uno", "u", "otro"}},
      {kLanguageSpanish, {"le", "lo", "doy"}, {"se", "lo", "doy"}},
      {kLanguageSpanish, {"con", "m\xED"}, {"conmigo"}},
      {kLanguageSpanish, {"y", "hielo", "y", "hilo"}, {"y", "hielo", "e", "hilo"}},
  };
  for (const Case& c : cases) {
    const Strings output = Adjusted(c.language, c.input);
    EXPECT_EQ(output, c.output) << c.input[0] << " " << c.input[1];
  }
}

TEST(SurfaceAdjustments, APairEntryTriesItsFiveCaseForms) {
  const CSurfaceRule entry(kLanguageSpanish, kSurfaceReplaceBefore, CPoolString("le"), 0,
                           CPoolString("lo"), 0, CPoolString("se"), CPoolString("lo"));
  struct Case {
    Strings input;
    Strings output;
  };
  const Case cases[] = {
      {{"le", "lo"}, {"se", "lo"}}, {{"Le", "lo"}, {"Se", "lo"}}, {{"Le", "Lo"}, {"Se", "Lo"}},
      {{"le", "Lo"}, {"se", "Lo"}}, {{"LE", "LO"}, {"SE", "LO"}}, {{"lE", "lo"}, {"lE", "lo"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithEntry(entry, c.input), c.output) << c.input[0] << " " << c.input[1];
}

TEST(SurfaceAdjustments, APercentSecondTextMatchesAWordThatBeginsWithAVowel) {
  const CSurfaceRule entry(kLanguageEnglish, kSurfaceReplaceBefore, CPoolString("a"), 0,
                           CPoolString("%"), 0, CPoolString("an"), CPoolString("%"));
  struct Case {
    Strings input;
    Strings output;
  };
  const Case cases[] = {
      {{"a", "owl"}, {"an", "owl"}},
      {{"a", "Owl"}, {"an", "Owl"}},
      {{"a", "\xC9tude"}, {"an", "\xC9tude"}},
      {{"a", "cat"}, {"a", "cat"}},
      {{"a"}, {"a"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithEntry(entry, c.input), c.output) << c.input.back();
}

TEST(SurfaceAdjustments, AFrenchVieuxPairEndsThePairEntryForTheSentence) {
  const CSurfaceRule entry(kLanguageFrench, kSurfaceReplaceBefore, CPoolString("vieux"), 0,
                           CPoolString("%"), 0, CPoolString("vieil"), CPoolString("%"));
  const Strings input = {"vieux", "ami", "vieux", "et", "vieux", "ours"};
  EXPECT_EQ(WithEntry(entry, input, kLanguageFrench),
            (Strings{"vieil", "ami", "vieux", "et", "vieux", "ours"}));
  // Another language knows no such exception.
  EXPECT_EQ(WithEntry(entry, input), (Strings{"vieil", "ami", "vieil", "et", "vieil", "ours"}));
}

TEST(SurfaceAdjustments, AWordEntryAndAPatternJoinReplaceByTheirStars) {
  const CSurfaceRule word(kLanguageEnglish, kSurfaceReplaceWord, CPoolString("*ise"), 0,
                          CPoolString("*ize"), 0, CPoolString(), CPoolString());
  EXPECT_EQ(WithEntry(word, {"realise", "it"}), (Strings{"realize", "it"}));
  EXPECT_EQ(WithEntry(word, {"Realise"}), (Strings{"Realize"}));
  const CSurfaceRule join(kLanguageEnglish, kSurfaceJoinWords, CPoolString("~w~"), 0,
                          CPoolString("n't"), 0, CPoolString("~w~n't"), CPoolString());
  EXPECT_EQ(WithEntry(join, {"do", "n't", "go"}), (Strings{"don't", "go"}));
}

TEST(SurfaceAdjustments, LongSentencesAndWordsStayInBounds) {
  Strings input;
  for (int i = 0; i < 500; ++i)
    input.push_back(i % 3 == 0 ? std::string(300, 'y') : (i % 3 == 1 ? "y" : "hielo"));
  const Strings output = Adjusted(kLanguageSpanish, input);
  ASSERT_EQ(output.size(), input.size());
  EXPECT_EQ(output[1], "y");
}

}  // namespace
