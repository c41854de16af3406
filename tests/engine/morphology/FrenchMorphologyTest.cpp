#include "engine/morphology/LanguageMorphology.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// A reading of the lemma with one form code (0 form for none).
CDictEntryRef Reading(const char* lemma, uint8_t partOfSpeech, uint8_t form, uint8_t subForm) {
  CDictEntryRef entry;
  entry.CreateWith(CPoolString(lemma), partOfSpeech, 3, CFeatureSet(0), CAttrBitSet(0x40),
                   CPoolString(lemma), CPoolString(), CPoolString());
  entry.EditValueList().FromText(CPoolString("+Transitive"));
  if (form != 0)
    entry.EditTextItems().Append(CTextItem{0, form, subForm, CPoolString(lemma)});
  entry.EditFlagSet().Set(10, 7);
  return entry;
}

CLangString French(const std::string& utf8) {
  CLangString word(kLanguageFrench);
  word.SetText(CPoolString(Ansi(utf8).c_str()));
  return word;
}

class FrenchDerivation : public ::testing::Test {
protected:
  void SetUp() override {
    m_morphology = CreateMorphology(nullptr, nullptr, kLanguageFrench);
    ASSERT_NE(m_morphology, nullptr);
  }
  void TearDown() override { DeleteObject(m_morphology); }
  CMorphology* m_morphology = nullptr;
};

}  // namespace

TEST_F(FrenchDerivation, PastParticiplesBecomeAdjectiveReadings) {
  struct Case {
    const char* word;
    uint8_t subForm;
    const char* lemma;
    const char* codes;  // form/sub-form of the new code, empty for none
    uint8_t flagOne;
  };
  const Case cases[] = {
      {"aimé", 1, "aimé", "", 0},  // no code, the form-flag set as it was
      {"aimée", 2, "aimé", "1/2", 2},
      {"aimés", 3, "aimé", "1/3", 3},
      {"aimées", 4, "aimé", "1/4", 4},
      {"a", 4, "", "1/4", 4},   // a word too short loses what it has
      {"", 2, "", "1/2", 2},
  };
  for (const Case& c : cases) {
    CTranslationRef readings(1, kLanguageFrench, kLanguageEnglish);
    readings.AddEntry(Reading("aimer", kPosVerb, 10, c.subForm));
    CLangString word = French(c.word);
    bool found = true;
    EXPECT_TRUE(m_morphology->DeriveReadings(word, readings, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(word.GetText()), Ansi(c.lemma)) << c.word;
    const CDictEntryRef& entry = readings.GetEntry(0);
    EXPECT_EQ(std::string(entry.GetSecondText().GetText()), Ansi(c.lemma)) << c.word;
    EXPECT_STREQ(entry.GetFirstText().GetText(), "aimer");
    EXPECT_EQ(entry.GetPartOfSpeech(), kPosAdjective);
    EXPECT_EQ(entry.GetFirstFlag(), 1);
    EXPECT_EQ(entry.GetAttributes().GetMask(), 0u);
    EXPECT_STREQ(entry.GetNamedValues().ToText().GetText(), "+FrenAdjFromPastPart+TPofS=Verb");
    const CTextItemArray& codes = entry.GetTextItems();
    std::string got;
    for (uint32_t k = 0; k < codes.GetCount(); ++k) {
      got += std::to_string(codes.At(k).codeA) + "/" + std::to_string(codes.At(k).codeB);
      EXPECT_STREQ(codes.At(k).text.GetText(), "aimer");
    }
    EXPECT_EQ(got, c.codes) << c.word;
    EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), c.flagOne) << c.word;
    EXPECT_EQ(readings.GetEntryFeatures(0).Get(10), c.subForm == 1 ? 7 : 0) << c.word;
  }
}

TEST_F(FrenchDerivation, OnlyVerbsOfFormTenWhenFoundAndNoAdjective) {
  // Each word is the one on entry: the second reading is shortened from
  // the given word, not from the first one's result.
  CTranslationRef two(1, kLanguageFrench, kLanguageEnglish);
  two.AddEntry(Reading("aimer", kPosVerb, 10, 4));
  two.AddEntry(Reading("aimer", kPosVerb, 10, 2));
  two.AddEntry(Reading("aimer", kPosVerb, 2, 2));   // another form
  two.AddEntry(Reading("aimée", kPosNoun, 10, 2));  // not a verb
  two.AddEntry(Reading("aimer", kPosVerb, 0, 0));   // no code
  CLangString word = French("aimées");
  bool found = true;
  EXPECT_TRUE(m_morphology->DeriveReadings(word, two, found));
  EXPECT_EQ(std::string(two.GetEntryText(0, false).GetText()), Ansi("aimé"));
  EXPECT_EQ(std::string(two.GetEntryText(1, false).GetText()), Ansi("aimée"));
  EXPECT_EQ(std::string(word.GetText()), Ansi("aimée"));
  for (uint32_t i = 2; i < 5; ++i)
    EXPECT_NE(two.GetEntryPos(i, false), kPosAdjective) << i;

  for (bool withAdjective : {false, true}) {
    CTranslationRef readings(1, kLanguageFrench, kLanguageEnglish);
    readings.AddEntry(Reading("aimer", kPosVerb, 10, 2));
    if (withAdjective)
      readings.AddEntry(Reading("aimé", kPosAdjective, 1, 1));
    CLangString given = French("aimée");
    bool setFound = withAdjective;  // not found, or found with an adjective
    found = setFound;
    EXPECT_TRUE(m_morphology->DeriveReadings(given, readings, found));
    EXPECT_EQ(found, setFound);
    EXPECT_EQ(readings.GetEntryPos(0, false), kPosVerb);
    EXPECT_EQ(std::string(given.GetText()), Ansi("aimée"));
  }
}
