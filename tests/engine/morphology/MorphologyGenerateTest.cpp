#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/LanguageMorphology.h"
#include "engine/morphology/Morphology.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// Noun class 1 shows each way a form can end.
constexpr char kEdgeSource[] =
    "paradigm Unknown 1\n"
    "paradigm Noun 1\n"
    "form 1\n"
    "step $ ; ; s,s\n"  // more replacement tokens than pattern tokens
    "form 2 lemma\n"
    "form 3 none\n"
    "form 4\n"
    "step $ ; ! ; !! ; &ed ; `es ; ar$\n"
    "form 5\n"
    "step $\nstep $\nstep $\nstep $\nstep $\n"
    "step $ ; x\n"
    "form 6\n"
    "step $\nstep $\nstep $\nstep $\nstep $\nstep $\n"
    "form 7 then 5\n"
    "step $\nstep $\nstep $\nstep $\nstep $\nstep $\n"
    "form 8 then 4\n"
    "form 9\n"
    "step $ ; #8F3 ; #2\n"
    "paradigm Noun 3\n"
    "form 1\n"
    "step e,ar$ ; ie,o\n";

CLangString Text(const char* text) {
  CLangString word(kLanguageSpanish);
  word.SetText(CPoolString(text));
  return word;
}

class EdgeTables : public LoadedTables {
protected:
  void SetUp() override {
    LoadedTables::SetUp();
    LoadTables("English.VER", kEdgeSource, kLanguageEnglish);
  }
};

}  // namespace

TEST(ApplyRewrite, PatternTokensByTheirLastCharacter) {
  CSpanishMorphology morphology;
  struct Case {
    const char* word;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"hablar", "ar$", "o", "hablo"},
      {"casa", "$", "s", "casas"},
      {"hacer", "%", "re", "rehacer"},
      {"luz", "-$", "-es", "luzes"},       // '-' takes the last letter
      {"comer", "ar$", "o", "comer"},      // the suffix does not end the word
      {"hablar", "ar$", "", "hablar"},     // an empty replacement
      {"hablar", "ar$", "o{s}", "hablo"},  // only the text before '{'
      {"hablar", "ar$", "*", "habl"},      // '*' removes and inserts nothing
      {"ser", "!", "soy", "soy"},          // the whole word
      {"ser", "!", "", "ser"},
      {"ser", "xyz!", "fue", "fue"},  // only the last character counts
      {"ir", "*", "voy", "voy"},
      {"empezar", "e", "ie", "empiezar"},  // a later vowel occurrence wins
      {"pensar", "e", "ie", "piensar"},
      {"seres", "e", "i", "sires"},  // the later e ends the word: the first
      {"casa", "x", "y", "casa"},    // no occurrence
      {"", "-$", "-es", ""},
      {"a", "$", "s", "as"},
  };
  for (const Case& c : cases) {
    CLangString result =
        morphology.ApplyRewrite(Text(c.word), Text(c.pattern), Text(c.replacement));
    EXPECT_STREQ(result.GetText(), c.expected)
        << c.word << " " << c.pattern << " " << c.replacement;
    EXPECT_EQ(result.GetLanguage(), kLanguageSpanish);
  }
}

TEST(ApplyRewrite, TheWholeWordPatternRemovesEightyCharacters) {
  CEnglishMorphology morphology;
  std::string lemma(300, 'a');
  CLangString result = morphology.ApplyRewrite(Text(lemma.c_str()), Text("*"), Text("b"));
  EXPECT_EQ(std::string(result.GetText()), "b" + std::string(220, 'a'));
}

TEST(PlaceAccent, LanguagesWithoutAnAccentStepLeaveTheWord) {
  CEnglishMorphology english;
  CFrenchMorphology french(nullptr, nullptr, kLanguageFrench);
  CItalianMorphology italian;
  CPortugueseMorphology portuguese;
  for (CMorphology* morphology :
       std::initializer_list<CMorphology*>{&english, &french, &italian, &portuguese}) {
    CLangString word = Text("joven");
    CLangString pattern = Text("$");
    CLangString replacement = Text("`es");
    morphology->PlaceAccent(word, pattern, replacement);
    EXPECT_STREQ(word.GetText(), "joven");
  }
}

TEST(FollowChainMark, ReferencesThatCannotBeFollowedAreMalformed) {
  CEnglishMorphology morphology;
  struct Case {
    const char* text;
    bool reference;
    bool malformed;
    uint8_t subForm;
  };
  const Case cases[] = {
      {"es", false, false, 2},   {"#", true, true, 2},    {"#=", true, true, 2},
      {"#=0", true, true, 2},    {"#=x", true, true, 2},  {"#=7F0", true, true, 2},
      {"#=7F7", true, true, 2},  {"#=7", true, false, 2}, {"#=7F3", true, false, 3},
      {"#=7G3", true, false, 2},
  };
  for (const Case& c : cases) {
    int32_t link = 99;
    uint8_t subForm = 2;
    bool malformed = false;
    EXPECT_EQ(morphology.FollowChainMark(CPoolString(c.text), link, subForm, malformed),
              c.reference)
        << c.text;
    EXPECT_EQ(malformed, c.malformed) << c.text;
    EXPECT_EQ(subForm, c.subForm) << c.text;
    // Without tables every form's link is 0.
    if (c.reference && !c.malformed) {
      EXPECT_EQ(link, 0) << c.text;
    }
  }
}

TEST_F(EdgeTables, EachWayAFormEnds) {
  struct Case {
    uint8_t form;
    uint8_t subForm;
    const char* word;
    bool found;
  };
  const Case cases[] = {
      {1, 1, "stop", true},     // no replacement: the lemma, found
      {1, 2, "stop", false},    // too few pattern tokens: unchanged, not found
      {2, 4, "stop", true},     // link -1
      {3, 1, "", false},        // link 255
      {4, 1, "", false},        // "!"
      {4, 2, "", true},         // "!!"
      {4, 3, "stopped", true},  // '&' doubles the last letter
      {4, 4, "stop", true},     // the base accent step does nothing
      {4, 5, "stopar$", true},  // a replacement is inserted as it stands
      {5, 1, "stopx", true},    // five empty steps, then a replacement
      {5, 2, "stop", true},     // six empty steps end in the lemma
      {6, 1, "stop", true},    {7, 1, "stop", true},  // six steps walked without a replacement
      {8, 3, "stopped", true},                        // form 8 is form 4
      {9, 1, "stopped", true},                        // form 8, sub-form 3 from then on
      {9, 2, "stop", true},                           // form 2 is the lemma
      {9, 3, "stop", true},                           // no replacement for sub-form 3
      {0, 1, "stop", false},   {25, 1, "stop", false}, {1, 0, "stop", false},
      {1, 7, "stop", false},   {10, 1, "stop", false},  // link 0: no rule
  };
  for (const Case& c : cases) {
    SGenerated got = Generate(Morphology(), "stop", kPosNoun, 1, c.form, c.subForm);
    EXPECT_EQ(got.word, c.word) << int(c.form) << "/" << int(c.subForm);
    EXPECT_EQ(got.found, c.found) << int(c.form) << "/" << int(c.subForm);
  }
}

TEST_F(EdgeTables, ClassesWithoutParadigm) {
  // Class 0 and a class between the given ones have no rule; a class past
  // the last paradigm has none either.
  for (uint8_t inflectionClass : {0, 2, 4, 200}) {
    SGenerated got = Generate(Morphology(), "stop", kPosNoun, inflectionClass, 4, 3);
    EXPECT_EQ(got.word, "stop") << int(inflectionClass);
    EXPECT_FALSE(got.found) << int(inflectionClass);
  }
  // Class 255: found for form 1, sub-form 1 only; the word stays.
  EXPECT_TRUE(Generate(Morphology(), "stop", kPosNoun, 255, 1, 1).found);
  SGenerated other = Generate(Morphology(), "stop", kPosNoun, 255, 4, 3);
  EXPECT_FALSE(other.found);
  EXPECT_EQ(other.word, "stop");
  // Parts of speech past the table have no paradigm.
  EXPECT_FALSE(Morphology().SelectParadigm(22, 1));
  EXPECT_FALSE(Morphology().SelectParadigm(255, 1));
}

TEST_F(EdgeTables, SelectParadigmCachesOnePair) {
  ASSERT_TRUE(Morphology().SelectParadigm(kPosNoun, 1));
  const int32_t start = Morphology().GetCurrentParadigmStart();
  ASSERT_TRUE(Morphology().SelectParadigm(kPosNoun, 1));
  EXPECT_EQ(Morphology().GetCurrentParadigmStart(), start);
  // Class 0 fails and keeps the pair.
  EXPECT_FALSE(Morphology().SelectParadigm(kPosNoun, 0));
  EXPECT_EQ(Morphology().GetCurrentParadigmStart(), start);
  EXPECT_TRUE(Morphology().SelectParadigm(kPosNoun, 1));
  // Past the paradigms: fails, empties the feature set, fails again.
  EXPECT_FALSE(Morphology().SelectParadigm(kPosNoun, 4));
  EXPECT_TRUE(Morphology().GetCurrentFeatureSet().IsEmpty());
  EXPECT_FALSE(Morphology().SelectParadigm(kPosNoun, 4));
  EXPECT_FALSE(Morphology().SelectParadigm(kPosVerb, 1));
}

TEST_F(EdgeTables, LongLemmasGenerate) {
  std::string lemma = std::string(296, 'p') + "esar";
  SGenerated got = Generate(Morphology(), lemma.c_str(), kPosNoun, 3, 1, 1);
  EXPECT_TRUE(got.found);
  EXPECT_EQ(got.word, std::string(296, 'p') + "ieso");
  for (uint8_t form = 1; form <= 24; ++form) {
    for (uint8_t subForm = 1; subForm <= 6; ++subForm)
      Generate(Morphology(), lemma.c_str(), kPosNoun, 1, form, subForm);
  }
  CPoolStringArray forms;
  m_handle.ListForms(CPoolString(lemma.c_str()), kPosNoun, 1, CNamedValuesList(), forms);
  EXPECT_EQ(forms.GetCount(), 3u);  // sub-forms 1, 3 and 4
}

TEST_F(MorphologyTree, LongLemmasGenerateEverySpanishForm) {
  PutTables("Spanish.VER", WriteTables(kSpanishSource));
  CMorphologyRef handle = Load(kLanguageSpanish);
  ASSERT_EQ(handle.GetError(), 0);
  const std::string stem(298, 'b');
  for (uint8_t inflectionClass = 1; inflectionClass <= 6; ++inflectionClass) {
    CPoolStringArray forms;
    handle.ListForms(CPoolString((stem + "ar").c_str()), kPosVerb, inflectionClass,
                     CNamedValuesList(), forms);
    EXPECT_GT(forms.GetCount(), 0u);
  }
  SGenerated accented = Generate(*handle.GetMorphology(), (stem + "en").c_str(), kPosNoun, 3, 1, 3);
  EXPECT_EQ(accented.word, stem + "enes");  // one plain vowel: no accent
}
