#include "engine/morphology/SurfaceRules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/WordShape.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

struct SRule {
  int32_t kind;
  const char* first;
  const char* second;
  const char* result;
  const char* extra;
};

void ExpectRules(int32_t language, const SRule* rules, uint32_t count) {
  ASSERT_EQ(GetSurfaceRuleCount(language), count);
  for (uint32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::to_string(language) + " rule " + std::to_string(i + 1));
    const CSurfaceRule rule = GetSurfaceRule(language, i);
    EXPECT_EQ(rule.language, language);
    EXPECT_EQ(rule.kind, rules[i].kind);
    EXPECT_EQ(Text(rule.firstWord), rules[i].first);
    EXPECT_EQ(Text(rule.secondWord), rules[i].second);
    EXPECT_EQ(Text(rule.result), rules[i].result);
    EXPECT_EQ(Text(rule.extra), rules[i].extra);
    EXPECT_EQ(rule.firstFlag, 0);
    EXPECT_EQ(rule.secondFlag, 0);
  }
  const CSurfaceRule past = GetSurfaceRule(language, count);
  EXPECT_EQ(past.language, 999);
  EXPECT_EQ(past.kind, kSurfaceReplaceWord);
  EXPECT_TRUE(past.firstWord.IsEmpty());
}

TEST(SurfaceRules, TheTablesRowByRow) {
  const SRule english[] = {
      {21, "to", "to", "to", ""},       {21, "a", "other", "another", ""},
      {22, "a", "a*", "an", "a*"},      {22, "a", "e*", "an", "e*"},
      {22, "a", "i*", "an", "i*"},      {22, "a", "o*", "an", "o*"},
      {22, "a", "u*", "an", "u*"},      {21, "can", "not", "cannot", ""},
  };
  ExpectRules(kLanguageEnglish, english, 8);
  const SRule spanish[] = {
      {21, "de", "el", "del", ""},          {21, "a", "el", "al", ""},
      {22, "le", "lo", "se", "lo"},         {22, "les", "lo", "se", "lo"},
      {22, "le", "la", "se", "la"},         {21, "con", "m\xED", "conmigo", ""},
      {21, "con", "ti", "contigo", ""},     {21, "m\xE1s", "mejor", "mejor", ""},
      {21, "m\xE1s", "bueno", "mejor", ""}, {21, "m\xE1s", "buena", "mejor", ""},
      {21, "m\xE1s", "malo", "peor", ""},   {21, "m\xE1s", "mala", "peor", ""},
      {22, "y", "hie*", "y", "hie*"},       {22, "y", "i*", "e", "i*"},
      {22, "y", "hi*", "e", "hi*"},         {22, "o", "o*", "u", "o*"},
      {22, "o", "ho*", "u", "ho*"},
  };
  ExpectRules(kLanguageSpanish, spanish, 17);
  EXPECT_EQ(GetSurfaceRuleCount(kLanguageFrench), 0u);
  EXPECT_EQ(GetSurfaceRule(kLanguageFrench, 0).language, 999);

  // A copy shares the texts.
  const CSurfaceRule rule = GetSurfaceRule(kLanguageSpanish, 0);
  const CSurfaceRule copy = rule;
  EXPECT_EQ(copy.firstWord.GetText(), rule.firstWord.GetText());
}

TEST(SurfaceRules, ArticleAndConjunction) {
  struct SCase {
    int32_t language;
    const char* word;
    const char* next;
    const char* result;
  } cases[] = {
      {kLanguageEnglish, "a", "apple", "an"},  {kLanguageEnglish, "A", "Apple", "An"},
      {kLanguageEnglish, "a", "hour", "an"},   {kLanguageEnglish, "a", "HOUR", "an"},
      {kLanguageEnglish, "a", "hours", "a"},   {kLanguageEnglish, "a", "house", "a"},
      {kLanguageEnglish, "a", "", "a"},        {kLanguageEnglish, "an", "apple", "an"},
      {kLanguageSpanish, "o", "otro", "u"},    {kLanguageSpanish, "O", "otro", "U"},
      {kLanguageSpanish, "y", "In\xE9s", "e"}, {kLanguageSpanish, "Y", "Ignacio", "E"},
      {kLanguageSpanish, "o", "hotel", "o"},   {kLanguageSpanish, "y", "hijo", "y"},
      {kLanguageSpanish, "y", "", "y"},        {kLanguageFrench, "a", "apple", "a"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.next);
    CPoolString word(c.word);
    uint8_t changed = 7;
    AdjustArticleOrConjunction(c.language, word, CPoolString(c.next), false, false, &changed);
    EXPECT_EQ(Text(word), c.result);
    EXPECT_EQ(changed, 0);
  }
}

TEST(SurfaceRules, InvertedMarks) {
  struct SCase {
    int32_t language;
    const char* sentence;
    const char* output;
  } cases[] = {
      {kLanguageSpanish, "Hola!", "\xA1Hola!"},  {kLanguageSpanish, "Que?", "\xBFQue?"},
      {kLanguageSpanish, "Que?!", "\xA1Que?!"},  {kLanguageSpanish, "Hola.", "Hola."},
      {kLanguageSpanish, "", ""},                {kLanguageEnglish, "Hello!", "Hello!"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    CPoolString output(c.sentence);
    AddSpanishInvertedMark(c.language, CPoolString(c.sentence), output);
    EXPECT_EQ(Text(output), c.output);
  }
  CPoolString output("x");
  AddSpanishInvertedMark(kLanguageSpanish, CPoolString("?"), output);
  EXPECT_EQ(static_cast<uint8_t>(output.CharAt(0)), 0xBF);
  AddSpanishInvertedMark(kLanguageSpanish, CPoolString("!"), output);
  EXPECT_EQ(static_cast<uint8_t>(output.CharAt(0)), 0xA1);
}

TEST(SurfaceRules, FormsOfAddressAndVieux) {
  const std::pair<const char*, const char*> cases[] = {
      {"UD", "usted"},     {"ud", "usted"},      {"Usted", "usted"}, {"vd", "usted"},
      {"Uds", "ustedes"},  {"VDS", "ustedes"},   {"ustedes", "ustedes"},
      {"DI", "d\xED"},     {"Ud.", "Ud."},       {"ust\xE9", "ust\xE9"}, {"", ""},
  };
  for (const auto& [word, normal] : cases) {
    CPoolString text(word);
    NormalizeUsted(kLanguageSpanish, text);
    EXPECT_EQ(Text(text), normal) << word;
  }
  CPoolString english("UD");
  NormalizeUsted(kLanguageEnglish, english);
  EXPECT_EQ(Text(english), "UD");

  EXPECT_TRUE(IsFrenchVieuxException(kLanguageFrench, CPoolString("vieux"), CPoolString("amis")));
  EXPECT_TRUE(IsFrenchVieuxException(kLanguageFrench, CPoolString("Vieux"), CPoolString("et")));
  EXPECT_FALSE(IsFrenchVieuxException(kLanguageFrench, CPoolString("vieux"), CPoolString("ami")));
  EXPECT_FALSE(IsFrenchVieuxException(kLanguageFrench, CPoolString("vieil"), CPoolString("amis")));
  EXPECT_FALSE(IsFrenchVieuxException(kLanguageEnglish, CPoolString("vieux"), CPoolString("et")));
}

TEST(SurfaceRules, WordShapes) {
  struct SCase {
    const char* word;
    int32_t language;
    uint8_t caseKind;
    uint8_t accentFlag;
    const char* mask;
  } cases[] = {
      {"M\xFCller", kLanguageGerman, kCaseCapitalized, 1, " \"\"    "},
      {"\xC9T\xC9", kLanguageFrench, kCaseMixed, 1, "/ /"},
      {"stra\xDF" "e", kLanguageGerman, kCaseLower, 1, "    ss "},
      {"citt\xE0", kLanguageItalian, kCaseLower, 1, "    *"},
      {"house", kLanguageEnglish, kCaseLower, 0, "     "},
      {"", kLanguageEnglish, kCaseLower, 0, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.word);
    CLangString word(c.language);
    word.SetText(CPoolString(c.word));
    uint8_t caseKind = 0;
    uint8_t accentFlag = 9;
    CPoolString mask;
    GetWordShape(word, caseKind, accentFlag, mask);
    EXPECT_EQ(caseKind, c.caseKind);
    EXPECT_EQ(accentFlag, c.accentFlag);
    EXPECT_EQ(Text(mask), c.mask);
  }
  const std::string longWord(300, '\xE9');
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString(longWord.c_str()));
  uint8_t caseKind = 0;
  uint8_t accentFlag = 0;
  CPoolString mask;
  GetWordShape(word, caseKind, accentFlag, mask);
  EXPECT_EQ(mask.GetLength(), 300u);
}

TEST(SurfaceRules, LongWords) {
  const std::string word(300, 'o');
  CPoolString text("o");
  AdjustArticleOrConjunction(kLanguageSpanish, text, CPoolString(word.c_str()), false, false,
                             nullptr);
  EXPECT_EQ(Text(text), "u");
  CPoolString sentence((word + "?").c_str());
  CPoolString output = sentence;
  AddSpanishInvertedMark(kLanguageSpanish, sentence, output);
  EXPECT_EQ(output.GetLength(), 302u);
}

}  // namespace
