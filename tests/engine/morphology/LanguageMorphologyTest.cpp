#include "engine/morphology/LanguageMorphology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/GermanMorphology.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

class SpanishTables : public LoadedTables {
protected:
  void SetUp() override {
    LoadedTables::SetUp();
    LoadTables("Spanish.VER", kSpanishSource, kLanguageSpanish);
  }
};

class EnglishTables : public LoadedTables {
protected:
  void SetUp() override {
    LoadedTables::SetUp();
    LoadTables("English.VER", kEnglishSource, kLanguageEnglish);
  }
};

struct SPersons {
  const char* lemma;
  uint8_t inflectionClass;
  uint8_t form;
  const char* persons[6];
};

}  // namespace

TEST_F(SpanishTables, RegularVerbsGiveEveryPersonOfFormsTwoToNine) {
  const SPersons cases[] = {
      {"hablar", 1, 2, {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}},
      {"hablar", 1, 3, {"hablé", "hablaste", "habló", "hablamos", "hablasteis", "hablaron"}},
      {"hablar", 1, 4, {"hablaba", "hablabas", "hablaba", "hablábamos", "hablabais", "hablaban"}},
      {"hablar", 1, 5, {"hablaré", "hablarás", "hablará", "hablaremos", "hablaréis", "hablarán"}},
      {"hablar",
       1,
       6,
       {"hablaría", "hablarías", "hablaría", "hablaríamos", "hablaríais", "hablarían"}},
      {"hablar", 1, 7, {"hable", "hables", "hable", "hablemos", "habléis", "hablen"}},
      {"hablar", 1, 8, {"hablara", "hablaras", "hablara", "habláramos", "hablarais", "hablaran"}},
      {"hablar", 1, 9, {"hables", "habla", "hable", "hablemos", "hablad", "hablen"}},
      {"comer", 2, 2, {"como", "comes", "come", "comemos", "coméis", "comen"}},
      {"comer", 2, 3, {"comí", "comiste", "comió", "comimos", "comisteis", "comieron"}},
      {"comer", 2, 4, {"comía", "comías", "comía", "comíamos", "comíais", "comían"}},
      {"comer", 2, 5, {"comeré", "comerás", "comerá", "comeremos", "comeréis", "comerán"}},
      {"comer", 2, 6, {"comería", "comerías", "comería", "comeríamos", "comeríais", "comerían"}},
      {"comer", 2, 7, {"coma", "comas", "coma", "comamos", "comáis", "coman"}},
      {"comer", 2, 8, {"comiera", "comieras", "comiera", "comiéramos", "comierais", "comieran"}},
      {"comer", 2, 9, {"comas", "come", "coma", "comamos", "comed", "coman"}},
      {"vivir", 3, 2, {"vivo", "vives", "vive", "vivimos", "vivís", "viven"}},
      {"vivir", 3, 3, {"viví", "viviste", "vivió", "vivimos", "vivisteis", "vivieron"}},
      {"vivir", 3, 4, {"vivía", "vivías", "vivía", "vivíamos", "vivíais", "vivían"}},
      {"vivir", 3, 5, {"viviré", "vivirás", "vivirá", "viviremos", "viviréis", "vivirán"}},
      {"vivir", 3, 6, {"viviría", "vivirías", "viviría", "viviríamos", "viviríais", "vivirían"}},
      {"vivir", 3, 7, {"viva", "vivas", "viva", "vivamos", "viváis", "vivan"}},
      {"vivir", 3, 8, {"viviera", "vivieras", "viviera", "viviéramos", "vivierais", "vivieran"}},
      {"vivir", 3, 9, {"vivas", "vive", "viva", "vivamos", "vivid", "vivan"}},
  };
  for (const SPersons& c : cases) {
    for (uint8_t person = 1; person <= 6; ++person) {
      SGenerated got = Generate(Morphology(), c.lemma, kPosVerb, c.inflectionClass, c.form, person);
      EXPECT_TRUE(got.found) << c.lemma << " " << int(c.form) << "/" << int(person);
      EXPECT_EQ(got.word, Ansi(c.persons[person - 1]))
          << c.lemma << " " << int(c.form) << "/" << int(person);
    }
  }
}

TEST_F(SpanishTables, FormOneHoldsTheGerundAndTheFourParticiples) {
  struct Case {
    const char* lemma;
    uint8_t inflectionClass;
    const char* forms[5];
  };
  for (const Case& c :
       {Case{"hablar", 1, {"hablando", "hablado", "hablada", "hablados", "habladas"}},
        Case{"comer", 2, {"comiendo", "comido", "comida", "comidos", "comidas"}},
        Case{"vivir", 3, {"viviendo", "vivido", "vivida", "vividos", "vividas"}}}) {
    for (uint8_t s = 1; s <= 5; ++s) {
      SGenerated got = Generate(Morphology(), c.lemma, kPosVerb, c.inflectionClass, 1, s);
      EXPECT_TRUE(got.found);
      EXPECT_EQ(got.word, c.forms[s - 1]) << c.lemma << " 1/" << int(s);
    }
  }
}

TEST_F(SpanishTables, IrregularVerbsAndNounsAndAdjectives) {
  struct Case {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint8_t form;
    uint8_t subForm;
    const char* expected;
  };
  const Case cases[] = {
      {"pensar", kPosVerb, 4, 2, 1, "pienso"},
      {"pensar", kPosVerb, 4, 2, 3, "piensa"},
      {"pensar", kPosVerb, 4, 2, 4, "pensamos"},
      {"pensar", kPosVerb, 4, 2, 5, "pensáis"},
      {"pensar", kPosVerb, 4, 7, 6, "piensen"},
      {"ser", kPosVerb, 5, 2, 1, "soy"},
      {"ser", kPosVerb, 5, 2, 3, "es"},
      {"ser", kPosVerb, 5, 3, 3, "fue"},
      {"ser", kPosVerb, 5, 4, 4, "éramos"},
      {"ser", kPosVerb, 5, 7, 1, "sea"},
      {"ser", kPosVerb, 5, 1, 2, "sido"},
      {"ir", kPosVerb, 6, 2, 1, "voy"},
      {"ir", kPosVerb, 6, 1, 1, "yendo"},
      {"ir", kPosVerb, 6, 3, 3, "fue"},
      {"ir", kPosVerb, 6, 4, 1, "iba"},
      {"casa", kPosNoun, 1, 1, 1, "casa"},
      {"casa", kPosNoun, 1, 1, 3, "casas"},
      {"luz", kPosNoun, 2, 1, 1, "luz"},
      {"luz", kPosNoun, 2, 1, 3, "luces"},
      {"joven", kPosNoun, 3, 1, 3, "jóvenes"},
      {"blanco", kPosAdjective, 1, 1, 1, "blanco"},
      {"blanco", kPosAdjective, 1, 1, 2, "blanca"},
      {"blanco", kPosAdjective, 1, 1, 3, "blancos"},
      {"blanco", kPosAdjective, 1, 1, 4, "blancas"},
  };
  for (const Case& c : cases) {
    SGenerated got =
        Generate(Morphology(), c.lemma, c.partOfSpeech, c.inflectionClass, c.form, c.subForm);
    EXPECT_TRUE(got.found) << c.lemma << " " << int(c.form) << "/" << int(c.subForm);
    EXPECT_EQ(got.word, Ansi(c.expected)) << c.lemma << " " << int(c.form) << "/" << int(c.subForm);
  }
  // The participle of ser has no feminine or plural: "!" empties the word.
  SGenerated none = Generate(Morphology(), "ser", kPosVerb, 5, 1, 3);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.word, "");
  // Form 10 is the lemma itself.
  SGenerated infinitive = Generate(Morphology(), "hablar", kPosVerb, 1, 10, 4);
  EXPECT_TRUE(infinitive.found);
  EXPECT_EQ(infinitive.word, "hablar");
}

TEST_F(SpanishTables, FormNamesComeFromTheTables) {
  EXPECT_STREQ(Morphology().GetFormName(kPosVerb, 2).GetText(), "Present");
  EXPECT_STREQ(Morphology().GetFormName(kPosVerb, 10).GetText(), "Infinitive");
  EXPECT_STREQ(Morphology().GetFormName(kPosVerb, 11).GetText(), "");
  EXPECT_STREQ(Morphology().GetFormName(kPosNoun, 1).GetText(), "Forms");
}

TEST_F(SpanishTables, TheFeatureSetOfTheSelectedParadigmIsCurrent) {
  ASSERT_TRUE(Morphology().SelectParadigm(kPosVerb, 1));
  EXPECT_EQ(Morphology().GetCurrentFeatureSet().Get(1), 31);
  EXPECT_EQ(Morphology().GetCurrentFeatureSet().Get(2), 63);
  ASSERT_TRUE(Morphology().SelectParadigm(kPosVerb, 2));
  EXPECT_EQ(Morphology().GetCurrentFeatureSet().Get(1), 0);
}

TEST_F(EnglishTables, VerbsNounsAndAdjectives) {
  struct Case {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint8_t subForm;
    const char* expected;
  };
  const Case cases[] = {
      {"stop", kPosVerb, 1, 2, "stops"},      {"stop", kPosVerb, 1, 3, "stopped"},
      {"stop", kPosVerb, 1, 5, "stopping"},   {"go", kPosVerb, 41, 2, "goes"},
      {"go", kPosVerb, 41, 3, "went"},        {"go", kPosVerb, 41, 4, "gone"},
      {"go", kPosVerb, 41, 5, "going"},       {"be", kPosVerb, 32, 2, "@be"},
      {"be", kPosVerb, 32, 3, "@was"},        {"be", kPosVerb, 32, 4, "been"},
      {"house", kPosNoun, 1, 2, "houses"},    {"house", kPosNoun, 1, 3, "house's"},
      {"child", kPosNoun, 2, 2, "children"},  {"city", kPosNoun, 3, 2, "cities"},
      {"city", kPosNoun, 3, 3, "city's"},     {"big", kPosAdjective, 2, 1, "big"},
      {"big", kPosAdjective, 2, 2, "bigger"}, {"big", kPosAdjective, 2, 3, "biggest"},
  };
  for (const Case& c : cases) {
    SGenerated got =
        Generate(Morphology(), c.lemma, c.partOfSpeech, c.inflectionClass, 1, c.subForm);
    EXPECT_TRUE(got.found) << c.lemma << " 1/" << int(c.subForm);
    EXPECT_EQ(got.word, c.expected) << c.lemma << " 1/" << int(c.subForm);
  }
}

TEST_F(EnglishTables, ListFormsKeepsTheLemmaAndListFormsWithCodesLeavesItOut) {
  CPoolStringArray forms;
  EXPECT_TRUE(m_handle.ListForms(CPoolString("stop"), kPosVerb, 1, CNamedValuesList(), forms));
  ASSERT_EQ(forms.GetCount(), 5u);
  const char* expected[] = {"stop", "stops", "stopped", "stopped", "stopping"};
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_STREQ(forms.At(i).GetText(), expected[i]);

  CTextItemArray codes;
  EXPECT_TRUE(
      m_handle.ListFormsWithCodes(CPoolString("stop"), kPosVerb, 1, CNamedValuesList(), codes));
  ASSERT_EQ(codes.GetCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(codes.At(i).number, 0);
    EXPECT_EQ(codes.At(i).codeA, 1);
    EXPECT_EQ(codes.At(i).codeB, i + 2);
    EXPECT_STREQ(codes.At(i).text.GetText(), expected[i + 1]);
  }

  // A part of speech without forms lists nothing; nor does an empty handle.
  CPoolStringArray none;
  EXPECT_TRUE(m_handle.ListForms(CPoolString("in"), kPosPreposition, 1, CNamedValuesList(), none));
  EXPECT_EQ(none.GetCount(), 0u);
  CMorphologyRef empty;
  EXPECT_TRUE(empty.ListForms(CPoolString("stop"), kPosVerb, 1, CNamedValuesList(), none));
  EXPECT_TRUE(
      empty.ListFormsWithCodes(CPoolString("stop"), kPosVerb, 1, CNamedValuesList(), codes));
  EXPECT_EQ(none.GetCount(), 0u);
  EXPECT_EQ(codes.GetCount(), 4u);
}

TEST_F(SpanishTables, ImpersonalVerbsKeepOnlyFormOneAndTheThirdPersons) {
  CNamedValuesList values;
  values.FromText(CPoolString("+Impersonal"));
  ASSERT_EQ(values.GetCount(), 1u);
  EXPECT_EQ(CMorphology::MakeLexicalAttributeSet(kPosVerb, values).GetMask(), 2u);
  EXPECT_EQ(CMorphology::MakeLexicalAttributeSet(kPosNoun, values).GetMask(), 0u);

  CTextItemArray all;
  EXPECT_TRUE(
      m_handle.ListFormsWithCodes(CPoolString("hablar"), kPosVerb, 1, CNamedValuesList(), all));
  // Five forms of form 1 and six of forms 2-9; form 10 is the lemma.
  EXPECT_EQ(all.GetCount(), 5u + 8u * 6u);

  CTextItemArray impersonal;
  EXPECT_TRUE(m_handle.ListFormsWithCodes(CPoolString("hablar"), kPosVerb, 1, values, impersonal));
  ASSERT_EQ(impersonal.GetCount(), 5u + 8u * 2u);
  for (uint32_t i = 5; i < impersonal.GetCount(); ++i)
    EXPECT_TRUE(impersonal.At(i).codeB == 3 || impersonal.At(i).codeB == 6) << i;
  EXPECT_STREQ(impersonal.At(5).text.GetText(), "habla");

  SGenerated first = Generate(Morphology(), "hablar", kPosVerb, 1, 2, 1, 2);
  EXPECT_FALSE(first.found);
  EXPECT_EQ(first.word, "");
}

TEST(FormCounts, EveryLanguageHasItsTable) {
  // forms/sub-forms of codes 0-21: English, Spanish, French, Italian,
  // Portuguese, German.
  struct Row {
    uint8_t counts[6][2];
  };
  const Row rows[22] = {
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{1, 4}, {2, 4}, {1, 4}, {1, 4}, {2, 4}, {6, 6}}},
      {{{0, 3}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {4, 4}}},
      {{{1, 5}, {10, 6}, {10, 6}, {9, 6}, {13, 6}, {8, 6}}},
      {{{1, 3}, {2, 5}, {1, 5}, {2, 5}, {2, 4}, {24, 5}}},
      {{{1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 3}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{1, 2}, {1, 6}, {1, 6}, {1, 6}, {0, 6}, {4, 4}}},
      {{{1, 2}, {1, 6}, {2, 6}, {2, 6}, {1, 4}, {4, 4}}},
      {{{0, 1}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {4, 4}}},
      {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {{{1, 2}, {2, 4}, {1, 4}, {1, 4}, {1, 4}, {4, 4}}},
      {{{0, 1}, {1, 5}, {1, 5}, {1, 5}, {1, 4}, {4, 4}}},
      {{{1, 4}, {2, 6}, {2, 6}, {1, 6}, {1, 6}, {1, 4}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 4}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {{{1, 3}, {1, 5}, {1, 5}, {1, 5}, {1, 4}, {8, 5}}},
      {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
  };
  CEnglishMorphology english;
  CSpanishMorphology spanish;
  CFrenchMorphology french(nullptr, nullptr, kLanguageFrench);
  CItalianMorphology italian;
  CPortugueseMorphology portuguese;
  CGermanMorphology german;
  CMorphology* languages[6] = {&english, &spanish, &french, &italian, &portuguese, &german};
  for (uint8_t code = 0; code < 22; ++code) {
    for (int l = 0; l < 6; ++l) {
      EXPECT_EQ(languages[l]->FormCount(code), rows[code].counts[l][0]) << int(code) << " " << l;
      // The sub-form count is the row's for every form (German verbs
      // excepted), whatever form is asked.
      for (uint8_t form : {0, 2, 24, 200}) {
        EXPECT_EQ(languages[l]->SubFormCount(code, form), rows[code].counts[l][1])
            << int(code) << " " << l << " " << int(form);
      }
    }
  }
  EXPECT_EQ(german.SubFormCount(kPosVerb, 1), 3);
  EXPECT_EQ(german.SubFormCount(kPosAdjective, 1), 5);
  for (CMorphology* language : languages) {
    EXPECT_EQ(language->FormCount(22), 0);
    EXPECT_EQ(language->SubFormCount(255, 1), 0);
  }
}

TEST(FrenchMorphology, DerivedAdjectiveSetsCarryTheSubFormInFlagOne) {
  CFrenchMorphology french(nullptr, nullptr, kLanguageFrench);
  EXPECT_TRUE(french.GetDerivedFeatureSet(0).IsEmpty());
  for (uint32_t i = 1; i < 4; ++i) {
    EXPECT_EQ(french.GetDerivedFeatureSet(i).Get(1), i + 1);
    EXPECT_EQ(french.GetDerivedFeatureSet(i).GetCount(), 25u);
  }
}

TEST(SpanishAccent, SecondPlainVowelFromTheEndIsAccentedBeforeTheRewrite) {
  CSpanishMorphology spanish;
  struct Case {
    const char* word;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"hablar", "ar$", "`e", "háble"},  // the first a, before the ending is replaced
      {"joven", "$", "`es", "jóvenes"},
      {"sol", "$", "`es", "soles"},  // one plain vowel: no accent
      {"café", "$", "`s", "cafés"},  // é is not counted
      {"examen", "$", "`es", "exámenes"},
  };
  for (const Case& c : cases) {
    CLangString word(kLanguageSpanish);
    word.SetText(CPoolString(Ansi(c.word).c_str()));
    CLangString pattern(kLanguageSpanish);
    pattern.SetText(CPoolString(c.pattern));
    CLangString replacement(kLanguageSpanish);
    replacement.SetText(CPoolString(c.replacement));
    spanish.PlaceAccent(word, pattern, replacement);
    EXPECT_EQ(std::string(word.GetText()), Ansi(c.expected)) << c.word;
    EXPECT_STREQ(replacement.GetText(), c.replacement + 1);
  }
}

TEST_F(SpanishTables, ListFormsOfCodesMakesTheSameItemAsTheWholeList) {
  // Every (form, sub-form), the ones past the counts included, for regular,
  // irregular and impersonal words: the one made alone is the item of the
  // whole list with those codes, or nothing when the list has none.
  CNamedValuesList impersonal;
  impersonal.FromText(CPoolString("+Impersonal"));
  struct Case {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    const CNamedValuesList* values;
  };
  const CNamedValuesList none;
  const Case cases[] = {{"hablar", kPosVerb, 1, &none},
                        {"hablar", kPosVerb, 1, &impersonal},
                        {"ser", kPosVerb, 1, &none},
                        {"casa", kPosNoun, 1, &none},
                        {"blanco", kPosAdjective, 1, &none},
                        {"hablar", kPosVerb, 0, &none}};
  for (const Case& c : cases) {
    CTextItemArray all;
    ASSERT_TRUE(m_handle.ListFormsWithCodes(CPoolString(c.lemma), c.partOfSpeech,
                                            c.inflectionClass, *c.values, all));
    uint32_t seen = 0;
    for (uint8_t form = 0; form <= 12; ++form) {
      for (uint8_t subForm = 0; subForm <= 8; ++subForm) {
        CTextItemArray one;
        ASSERT_TRUE(m_handle.ListFormsOfCodes(CPoolString(c.lemma), c.partOfSpeech,
                                              c.inflectionClass, *c.values, form, subForm, one));
        std::vector<std::string> expected;
        for (uint32_t i = 0; i < all.GetCount(); ++i)
          if (all.At(i).codeA == form && all.At(i).codeB == subForm)
            expected.push_back(all.At(i).text.GetText());
        std::vector<std::string> got;
        for (uint32_t i = 0; i < one.GetCount(); ++i) {
          EXPECT_EQ(one.At(i).codeA, form);
          EXPECT_EQ(one.At(i).codeB, subForm);
          got.push_back(one.At(i).text.GetText());
        }
        EXPECT_EQ(got, expected) << c.lemma << " " << int(form) << "/" << int(subForm);
        seen += one.GetCount();
      }
    }
    EXPECT_EQ(seen, all.GetCount()) << c.lemma;
  }
}
