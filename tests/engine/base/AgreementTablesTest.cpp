#include "engine/base/AgreementTables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "engine/base/FeatureSet.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"

namespace {

// Feature values of the rules.
constexpr int kPlural = 1;
constexpr int kSingular = 2;
constexpr int kNominative = 0;
constexpr int kThirdSingular = 16;
constexpr int kThirdPlural = 19;
constexpr int kFirstSingular = 14;
constexpr int kPresent = 28;
constexpr int kPreterite = 27;
constexpr int kMasculine = 38;

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

// A 25-flag set with the given slots set.
CFeatureSet Forms(std::initializer_list<std::pair<uint32_t, uint8_t>> slots) {
  CFeatureSet set(0);
  for (auto [slot, bits] : slots)
    set.Set(slot, bits);
  return set;
}

std::string Slots(const CFeatureSet& set) {
  std::string text;
  for (uint32_t i = 0; i < set.GetCount(); ++i) {
    if (set.Get(i) != 0)
      text += std::to_string(i) + ":" + std::to_string(set.Get(i)) + " ";
  }
  return text;
}

// A set of incoming slots given to a forms operation of a language, and
// the slots it leaves.
struct FormsCase {
  int32_t language;
  int partOfSpeech;
  uint32_t attributes;
  std::initializer_list<std::pair<uint32_t, uint8_t>> incoming;
  const char* result;
};

using FormsOperation = void (CAgreementTables::*)(int, const CAttrBitSet&, CFeatureSet&) const;

void ExpectForms(FormsOperation operation, std::span<const FormsCase> cases) {
  for (const FormsCase& c : cases) {
    CFeatureSet set = Forms(c.incoming);
    (GetAgreementTables(c.language).*operation)(c.partOfSpeech, CAttrBitSet(c.attributes), set);
    EXPECT_EQ(Slots(set), c.result) << c.language << " " << c.partOfSpeech;
  }
}

}  // namespace

TEST(CAgreementTables, LanguagesSelectTheirInstance) {
  EXPECT_EQ(GetAgreementTables(kLanguageEnglish).GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(GetAgreementTables(kLanguageSpanish).GetLanguage(), kLanguageSpanish);
  EXPECT_EQ(GetAgreementTables(kLanguageFrench).GetLanguage(), 999);
  EXPECT_EQ(GetAgreementTables(0).GetLanguage(), 999);
  EXPECT_EQ(&GetAgreementTables(kLanguageFrench), &GetAgreementTables(1002));
}

TEST(CAgreementTables, AllowsValueFollowsTheRows) {
  const CAgreementTables& english = GetAgreementTables(kLanguageEnglish);
  // Noun (2,1,5): singular when slot 1 has bit 1 or 4.
  EXPECT_TRUE(english.AllowsValue(kPosNoun, kSingular, Forms({{1, 4}})));
  EXPECT_FALSE(english.AllowsValue(kPosNoun, kSingular, Forms({{1, 2}})));
  EXPECT_TRUE(english.AllowsValue(kPosNoun, kPlural, Forms({{1, 2}})));
  // (0,254,254) allows whatever the set holds.
  EXPECT_TRUE(english.AllowsValue(kPosNoun, kNominative, CFeatureSet(0)));
  // Tense rows test their own slot: Verb (28,2,255) and (27,3,255).
  EXPECT_TRUE(english.AllowsValue(kPosVerb, kPresent, Forms({{2, 0x20}})));
  EXPECT_FALSE(english.AllowsValue(kPosVerb, kPresent, Forms({{3, 0x20}})));
  EXPECT_TRUE(english.AllowsValue(kPosVerb, kPreterite, Forms({{3, 1}})));
  // A part of speech without rows, and the default instance.
  EXPECT_FALSE(english.AllowsValue(kPosPreposition, kNominative, CFeatureSet(255)));
  EXPECT_FALSE(
      GetAgreementTables(kLanguageFrench).AllowsValue(kPosNoun, kNominative, CFeatureSet(255)));
  // Spanish Diminutive (71,2,255) tests slot 2 only.
  EXPECT_TRUE(GetAgreementTables(kLanguageSpanish).AllowsValue(kPosNoun, 71, Forms({{2, 0x80}})));
  EXPECT_FALSE(GetAgreementTables(kLanguageSpanish).AllowsValue(kPosNoun, 71, Forms({{1, 0x80}})));
  // The Spanish moods have rows of their own: conditional (25,6), present
  // and past subjunctive (30,7) and (31,8), imperative (29,9).
  const CAgreementTables& spanish = GetAgreementTables(kLanguageSpanish);
  constexpr struct {
    int value;
    uint32_t slot;
  } kMoods[] = {{25, 6}, {30, 7}, {31, 8}, {29, 9}};
  for (const auto& mood : kMoods) {
    EXPECT_TRUE(spanish.AllowsValue(kPosVerb, mood.value, Forms({{mood.slot, 4}}))) << mood.value;
    EXPECT_FALSE(spanish.AllowsValue(kPosVerb, mood.value, Forms({{2, 4}}))) << mood.value;
  }
  EXPECT_FALSE(spanish.AllowsValue(kPosVerb, kPresent, Forms({{6, 4}, {7, 4}})));
}

TEST(CAgreementTables, RemoveValueClearsRowsAndTellsWhenEmpty) {
  const CAgreementTables& english = GetAgreementTables(kLanguageEnglish);
  CFeatureSet set = Forms({{1, 0x0F}});
  EXPECT_FALSE(english.RemoveValue(kPosNoun, kPlural, set));
  EXPECT_EQ(set.Get(1), 0x05);
  EXPECT_TRUE(english.RemoveValue(kPosNoun, kSingular, set));
  EXPECT_TRUE(set.IsEmpty());

  // Rows that always allow are never removed, and stay allowed.
  CFeatureSet nominative = Forms({{1, 0x0F}});
  EXPECT_FALSE(english.RemoveValue(kPosNoun, kNominative, nominative));
  EXPECT_EQ(nominative.Get(1), 0x0F);

  // No rows: false and nothing changes, even for a set without forms.
  CFeatureSet untouched = Forms({{1, 3}});
  EXPECT_FALSE(english.RemoveValue(kPosPreposition, kPlural, untouched));
  EXPECT_EQ(untouched.Get(1), 3);
  CFeatureSet empty(0);
  EXPECT_FALSE(GetAgreementTables(kLanguageFrench).RemoveValue(kPosNoun, kPlural, empty));

  // A row clears its own slot only.
  CFeatureSet noun = Forms({{0, 0xFF}, {2, 0xFF}, {5, 0xFF}});
  EXPECT_FALSE(GetAgreementTables(kLanguageSpanish).RemoveValue(kPosNoun, 71, noun));
  EXPECT_EQ(Slots(noun), "0:255 5:255 ");
}

TEST(CAgreementTables, NumberGenderAndPersonLists) {
  const CAgreementTables& english = GetAgreementTables(kLanguageEnglish);
  const CAgreementTables& spanish = GetAgreementTables(kLanguageSpanish);
  EXPECT_TRUE(english.AllowsNumberGender(kPlural, Forms({{1, 2}})));
  EXPECT_FALSE(english.AllowsNumberGender(kPlural, Forms({{1, 1}})));
  EXPECT_TRUE(spanish.AllowsNumberGender(kMasculine, Forms({{1, 4}})));
  EXPECT_FALSE(spanish.AllowsNumberGender(kMasculine, Forms({{1, 2}})));
  EXPECT_FALSE(GetAgreementTables(kLanguageFrench).AllowsNumberGender(kPlural, CFeatureSet(255)));
  EXPECT_TRUE(GetAgreementTables(kLanguageFrench).AllowsPerson(kThirdPlural, Forms({{1, 32}})));
  EXPECT_FALSE(english.AllowsPerson(kThirdPlural, Forms({{1, 4}})));

  CFeatureSet set = Forms({{1, 15}});
  spanish.RemoveNumberGender(kSingular, set);
  EXPECT_EQ(set.Get(1), 12);
  CFeatureSet persons = Forms({{1, 63}});
  english.RemovePerson(kFirstSingular, persons);
  EXPECT_EQ(persons.Get(1), 62);
}

TEST(CAgreementTables, MatchBeFormBuildsPersonsFromTheForm) {
  const CAgreementTables& english = GetAgreementTables(kLanguageEnglish);
  struct Case {
    const char* word;
    const char* slots;
  };
  for (const Case& c : {Case{"be", "1:1 "},
                        {"am", "2:1 "},
                        {"is", "2:4 "},
                        {"are", "2:58 "},
                        {"was", "3:5 "},
                        {"were", "3:58 "},
                        {"being", "1:4 "},
                        {"been", "1:2 "},
                        {"bee", ""}}) {
    CFeatureSet set = Forms({{1, 0xFF}, {4, 0xFF}});
    english.MatchBeForm(set, CPoolString("be"), CPoolString(c.word));
    EXPECT_EQ(Slots(set), c.slots) << c.word;
  }
  // Any other lemma: from slot 1 of the incoming set.
  CFeatureSet other = Forms({{1, 1 | 4 | 16}});
  english.MatchBeForm(other, CPoolString("have"), CPoolString("has"));
  EXPECT_EQ(Slots(other), "1:5 2:59 3:63 ");
}

TEST(CAgreementTables, DescribeFormsNamesAllowedFormsInTableOrder) {
  CPoolString names("old");
  GetAgreementTables(kLanguageEnglish).DescribeForms(names, kPosNoun, Forms({{1, 0x0F}}));
  EXPECT_EQ(Text(names), "Singular, Plural, Possessive");
  GetAgreementTables(kLanguageEnglish).DescribeForms(names, kPosNoun, CFeatureSet(0));
  EXPECT_EQ(Text(names), "");
  GetAgreementTables(kLanguageEnglish).DescribeForms(names, kPosDemonstrative, Forms({{1, 2}}));
  EXPECT_EQ(Text(names), "Plural, Plural");
  GetAgreementTables(kLanguageSpanish)
      .DescribeForms(names, kPosVerb, Forms({{1, 32}, {2, 1}, {4, 8}}));
  EXPECT_EQ(Text(names), "Present, Imperfect, Infinitive");
}

TEST(CAgreementTables, NumberGenderForms) {
  const FormsCase cases[] = {
      {kLanguageEnglish, kPosNoun, 0, {{1, 12}, {2, 9}}, "1:3 "},  // possessives fold
      {kLanguageEnglish, kPosPronoun, 0x10, {{1, 1}}, "1:2 "},
      {kLanguageEnglish, kPosPronoun, 0, {{1, 2}}, "1:1 "},
      {kLanguageEnglish, kPosVerb, 0, {{2, 9}}, "1:3 "},
      {kLanguageEnglish, kPosPPro, 1, {}, "1:2 "},
      {kLanguageEnglish, kPosArticle, 0, {{1, 6}, {3, 1}}, "1:6 3:1 "},
      {kLanguageEnglish, kPosQuantifier, 0, {{1, 7}, {2, 5}}, "1:3 2:5 "},
      {kLanguageEnglish, kPosPreposition, 0, {{1, 7}}, ""},
      {kLanguageSpanish, kPosNoun, 0, {{1, 1}, {2, 8}}, "1:9 "},
      {kLanguageSpanish, kPosDemonstrative, 0, {{1, 1}, {2, 8}}, "1:1 2:8 "},
      {kLanguageSpanish, kPosVerb, 0, {{1, 6}}, "1:3 "},   // participle
      {kLanguageSpanish, kPosVerb, 0, {{1, 32}}, "1:1 "},  // infinitive
      {kLanguageSpanish, kPosVerb, 0, {{1, 64}}, ""},
      {kLanguageSpanish, kPosAdjective, 0, {{1, 16}, {2, 2}}, "1:3 "},
      {kLanguageSpanish, kPosPPro, 0x20 | 0x01, {}, "1:8 "},
      {kLanguageSpanish, kPosPPro, 0x80, {}, "1:1 "},
      {kLanguageSpanish, kPosPPro, 0, {}, "1:3 "},
      {kLanguageSpanish, kPosTitle, 0x02, {}, "1:10 "},
      {kLanguageSpanish, kPosTitle, 0, {}, "1:15 "},
      {kLanguageFrench, kPosNoun, 0, {{1, 12}}, "1:12 "},  // default instance: unchanged
  };
  ExpectForms(&CAgreementTables::NumberGenderForms, cases);
}

TEST(CAgreementTables, PersonForms) {
  const FormsCase cases[] = {
      {kLanguageEnglish, kPosPPro, 0x01 | 0x02, {}, "1:8 "},
      {kLanguageEnglish, kPosPPro, 0x01, {}, "1:56 "},
      {kLanguageEnglish, kPosPPro, 0x08, {}, "1:4 "},
      {kLanguageEnglish, kPosNoun, 0, {{1, 2}}, "1:32 "},
      {kLanguageEnglish, kPosNoun, 0, {{1, 3}}, "1:36 "},
      {kLanguageEnglish, kPosVerb, 0, {{1, 1}, {2, 1}, {3, 32}}, "1:33 "},
      {kLanguageEnglish, kPosAdjective, 0, {}, "1:36 "},
      {kLanguageSpanish, kPosVerb, 0, {{1, 1}, {2, 1}, {9, 8}, {11, 32}}, "1:9 "},
      {kLanguageSpanish, kPosPPro, 0x04 | 0x01, {}, "1:16 "},
      {kLanguageSpanish, kPosPPro, 0, {}, "1:7 "},
      {kLanguageSpanish, kPosNoun, 0, {{1, 4}}, "1:32 "},
      {kLanguageSpanish, kPosNoun, 0, {{1, 1}, {2, 8}}, "1:36 "},
  };
  ExpectForms(&CAgreementTables::PersonForms, cases);
}

TEST(CAgreementTables, DefaultFormSets) {
  EXPECT_EQ(Slots(DefaultFormSet(kLanguageEnglish, kPosNoun)), "1:255 2:255 ");
  EXPECT_EQ(Slots(DefaultFormSet(kLanguageEnglish, kPosAdverb)), "1:1 ");
  EXPECT_EQ(Slots(DefaultFormSet(kLanguageFrench, kPosVerb)),
            "1:255 2:255 3:255 4:255 5:255 6:255 7:255 8:255 9:255 ");
  EXPECT_EQ(Slots(DefaultFormSet(kLanguageSpanish, kPosAdverb)), "");
  const CFeatureSet german = DefaultFormSet(1002, kPosNoun);
  EXPECT_EQ(german.GetCount(), 25u);
  EXPECT_TRUE(german.IsEmpty());
}

TEST(CAgreementTables, InitAgreementMasksOrsDefaultForms) {
  CFeatureSet a = Forms({{1, 0x10}});
  CFeatureSet b(0);
  CFeatureSet c(0);
  InitAgreementMasks(a, b, c, kLanguageEnglish);
  EXPECT_EQ(a.Get(1), 0x13);
  EXPECT_EQ(b.Get(1), 36);
  EXPECT_EQ(c.Get(1), 3);
  CFeatureSet a2(0), b2(0), c2(0);
  InitAgreementMasks(a2, b2, c2, kLanguageFrench);
  EXPECT_EQ(a2.Get(1), 15);
  EXPECT_EQ(c2.Get(1), 15);
  CFeatureSet a3(0), b3(0), c3(0);
  InitAgreementMasks(a3, b3, c3, 1002);
  EXPECT_TRUE(a3.IsEmpty() && b3.IsEmpty() && c3.IsEmpty());
}

TEST(CAgreementTables, SetNumeralFeatures) {
  struct Case {
    const char* digits;
    int32_t language;
    const char* digitsAfter;
    uint8_t ordinal;
    uint8_t number;
    uint8_t person;
  };
  const Case cases[] = {
      {"1", kLanguageEnglish, "1", 0, 1, 4},        {"1", kLanguageSpanish, "1", 0, 3, 4},
      {"21st", kLanguageEnglish, "21", 1, 2, 32},   {"3rd", kLanguageEnglish, "3", 1, 2, 32},
      {"st", kLanguageEnglish, "st", 0, 2, 32},     {"1st", kLanguageEnglish, "1", 1, 2, 32},
      {"2xnd", kLanguageEnglish, "2xnd", 0, 2, 32}, {"21st", kLanguageSpanish, "21st", 0, 12, 32},
      {"40", kLanguageFrench, "40", 0, 0, 32},      {"1", 1002, "1", 0, 0, 4},
  };
  for (const Case& c : cases) {
    CFeatureSet number(0), person(0), category(0);
    CPoolString digits(c.digits);
    uint8_t ordinal = 0;
    uint8_t further = 7;
    SetNumeralFeatures(number, person, category, digits, c.language, ordinal, further);
    EXPECT_EQ(Text(digits), c.digitsAfter) << c.digits;
    EXPECT_EQ(ordinal, c.ordinal) << c.digits;
    EXPECT_EQ(further, 7) << c.digits;
    EXPECT_EQ(number.Get(1), c.number) << c.digits;
    EXPECT_EQ(category.Get(1), c.number) << c.digits;
    EXPECT_EQ(person.Get(1), c.person) << c.digits;
  }
}

TEST(CAgreementTables, StripReflexiveSe) {
  CPoolString verb("lavarse");
  EXPECT_TRUE(StripReflexiveSe(kLanguageSpanish, verb));
  EXPECT_EQ(Text(verb), "lavar");
  CPoolString plain("lavar");
  EXPECT_FALSE(StripReflexiveSe(kLanguageSpanish, plain));
  EXPECT_EQ(Text(plain), "lavar");
}

TEST(CAgreementTables, NoWordChange) {
  const CPoolString word("casa");
  EXPECT_EQ(NoWordChange(word, kLanguageSpanish), 0);
  EXPECT_EQ(NoWordChange(CPoolString(), kLanguageEnglish), 0);
  EXPECT_EQ(Text(word), "casa");
}

TEST(FeatureSetQueries, ForwardToTheTablesOfTheLanguage) {
  EXPECT_TRUE(GetAttrFeatures(Forms({{1, 2}}), kPosNoun, kPlural, kLanguageEnglish));
  EXPECT_FALSE(GetAttrFeatures(Forms({{1, 2}}), kPosNoun, kPlural, kLanguageFrench));
  EXPECT_TRUE(GetLangAttrFeatures(Forms({{1, 8}}), kPlural, kLanguageSpanish));
  EXPECT_TRUE(GetGeneralAttrFeatures(Forms({{1, 4}}), kThirdSingular, kLanguageFrench));

  CPoolString names;
  GetFeatureFormNames(Forms({{1, 3}}), names, kPosNoun, kLanguageSpanish);
  EXPECT_EQ(Text(names), "Singular, Masculine, Feminine");

  CFeatureSet set = Forms({{1, 0x0F}});
  EXPECT_FALSE(RemoveAttrFeatures(set, kPosNoun, kPlural, kLanguageEnglish));
  EXPECT_EQ(set.Get(1), 5);
  RemoveLangAttrFeatures(set, kSingular, kLanguageEnglish);
  EXPECT_EQ(set.Get(1), 4);
  CFeatureSet persons = Forms({{1, 36}});
  RemoveGeneralAttrFeatures(persons, kThirdPlural, kLanguageEnglish);
  EXPECT_EQ(persons.Get(1), 4);

  // Number-and-gender and person sets of a new English word from a noun.
  CFeatureSet numberGender = Forms({{1, 2}});
  GetAttrSetFeatures(numberGender, kLanguageEnglish, kPosNoun, CAttrBitSet());
  EXPECT_EQ(Slots(numberGender), "1:2 ");
  CFeatureSet person = Forms({{1, 2}});
  RemoveAttrSetFeatures(person, kLanguageEnglish, kPosNoun, CAttrBitSet());
  EXPECT_EQ(Slots(person), "1:32 ");

  CFeatureSet be = Forms({{1, 1}});
  MatchBeForm(be, CPoolString("be"), CPoolString("are"));
  EXPECT_EQ(Slots(be), "2:58 ");
}
