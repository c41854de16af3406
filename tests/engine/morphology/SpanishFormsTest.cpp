#include "engine/morphology/SpanishForms.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/morphology/LanguageGrammars.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

struct SAttachCase {
  const char* form;
  const char* indirect;
  const char* direct;
  const char* result;
};

TEST(SpanishForms, CliticsKeepTheStressOfTheForm) {
  const SAttachCase cases[] = {
      {"compra", "", "lo", "c\xF3mpralo"},
      {"da", "me", "lo", "d\xE1melo"},
      {"di", "", "lo", "dilo"},
      {"di", "me", "lo", "d\xEDmelo"},
      {"cambia", "", "lo", "c\xE1mbialo"},
      {"averigua", "", "lo", "aver\xEDgualo"},
      {"haz", "me", "lo", "h\xE1zmelo"},
      {"pon", "me", "lo", "p\xF3nmelo"},
      {"comed", "", "lo", "comedlo"},
      {"env\xED" "a", "", "lo", "env\xED" "alo"},
      {"comprando", "", "lo", "compr\xE1ndolo"},
      {"comprar", "", "lo", "comprarlo"},
      {"dar", "me", "lo", "d\xE1rmelo"},
      {"o\xEDr", "", "lo", "o\xEDrlo"},
      {"dad", "", "me", "dadme"},
      {"compra", "", "", "compra"},
      {"va a comprar", "", "lo", "va a comprarlo"},
      {"va a compra", "se", "lo", "va a c\xF3mpraselo"},
  };
  for (const SAttachCase& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(Text(AttachSpanishClitics(CPoolString(c.form), CPoolString(c.indirect),
                                        CPoolString(c.direct))),
              c.result);
  }
  const std::string longForm(300, 'r');
  EXPECT_EQ(Text(AttachSpanishClitics(CPoolString(longForm.c_str()), CPoolString("me"),
                                      CPoolString("lo"))),
            longForm + "melo");
  std::string vowels;
  for (int i = 0; i < 150; ++i)
    vowels += "ta";
  const std::string accented = Text(AttachSpanishClitics(CPoolString(vowels.c_str()),
                                                         CPoolString("me"), CPoolString("lo")));
  EXPECT_EQ(accented.substr(296), "t\xE1tamelo");
}

TEST(SpanishForms, PronounsByPersonGenderAndCase) {
  using C = ESpanishPronounCase;
  struct SCase {
    uint32_t person;
    uint32_t gender;
    C pronounCase;
    const char* text;
  } cases[] = {
      {1, 1, C::Subject, "yo"},         {1, 1, C::Prepositional, "m\xED"},
      {2, 1, C::Accusative, "te"},      {3, 2, C::Accusative, "la"},
      {3, 1, C::Accusative, "lo"},      {3, 1, C::Dative, "le"},
      {3, 2, C::Reflexive, "se"},       {4, 1, C::Accusative, "nos"},
      {5, 1, C::Subject, "vosotros"},   {5, 1, C::Accusative, "os"},
      {5, 1, C::Dative, "os"},          {5, 1, C::Reflexive, "os"},
      {5, 2, C::Prepositional, "vosotros"},
      {6, 2, C::Accusative, "las"},     {6, 1, C::Dative, "les"},
      {6, 1, C::Prepositional, "ellos"}, {7, 1, C::Subject, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.person) + " " + c.text);
    EXPECT_EQ(Text(SpanishPronoun(c.person, c.gender, c.pronounCase)), c.text);
  }
}

CDictEntryRef Reading(uint8_t partOfSpeech, uint8_t slot, uint8_t flags) {
  CFeatureSet set(0);
  set.Set(slot, flags);
  CDictEntryRef entry;
  entry.CreateWith(CPoolString("x"), partOfSpeech, 1, set, CAttrBitSet(), CPoolString("x"),
                   CPoolString(), CPoolString());
  entry.EditFlagSet() = set;
  return entry;
}

TEST(SpanishForms, FormCodesOfReadings) {
  uint32_t count = 0;
  GetSpanishFormRows(count);
  EXPECT_EQ(count, 80u);
  struct SCase {
    uint8_t partOfSpeech;
    uint8_t slot;
    uint8_t flags;
    uint8_t askedPos;
    uint8_t code;
    bool has;
  } cases[] = {
      {kPosNoun, 1, 1, kPosNoun, 1, true},      {kPosNoun, 2, 4, kPosNoun, 2, true},
      {kPosNoun, 1, 4, kPosNoun, 1, false},     {kPosNoun, 1, 1, kPosVerb, 1, false},
      {kPosVerb, 1, 1, kPosVerb, 10, true},     {kPosVerb, 1, 32, kPosVerb, 11, true},
      {kPosVerb, 9, 1, kPosVerb, 17, true},     {kPosVerb, 7, 3, kPosVerb, 18, true},
      {kPosVerb, 2, 4, kPosVerb, 16, true},     {kPosVerb, 2, 4, kPosVerb, 3, true},
      {kPosVerb, 9, 4, kPosVerb, 3, false},     {kPosArticle, 2, 16, kPosArticle, 6, true},
      {kPosPPro, 1, 8, kPosPPro, 7, true},      {kPosAdverb, 1, 255, kPosAdverb, 1, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.partOfSpeech) + " " + std::to_string(c.code));
    CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
    entries.AddEntry(Reading(c.partOfSpeech, c.slot, c.flags));
    EXPECT_EQ(SpanishHasForm(entries, c.askedPos, c.code), c.has);
  }
}

class SpanishGrammarForms : public MorphologyTree {};

TEST_F(SpanishGrammarForms, TheGrammarAnswersFormQueries) {
  PutTables("Spanish.VER", WriteTables(kSpanishSource));
  CSpanishGrammar grammar(nullptr, &m_reader);
  CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
  EXPECT_FALSE(grammar.IsNonFinite(entries));
  entries.AddEntry(Reading(kPosVerb, 2, 4));
  EXPECT_TRUE(grammar.HasForm(entries, kPosVerb, 3));
  EXPECT_FALSE(grammar.IsNonFinite(entries));
  entries.AddEntry(Reading(kPosVerb, 1, 32));
  EXPECT_TRUE(grammar.IsNonFinite(entries));
  EXPECT_EQ(grammar.RestrictToForm(entries, kPosVerb, 17), 1);
  EXPECT_EQ(entries.GetCount(), 2u);
  EXPECT_EQ(entries.GetEntryFeature(1, 1), 32);
  EXPECT_EQ(Text(grammar.GetFormName(kPosNoun, 1)), "Forms");
  EXPECT_EQ(Text(grammar.GetFormName(kPosAdjective, 2)), "");
  EXPECT_EQ(Text(grammar.GetFormName(kPosAdverb, 1)), "");
  EXPECT_EQ(Text(grammar.GetFormName(kPosVerb, 1)),
            Text(grammar.GetMorphology().GetMorphology()->GetFormName(kPosVerb, 1)));
}

}  // namespace
