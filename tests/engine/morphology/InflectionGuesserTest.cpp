#include "engine/morphology/InflectionGuesser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kProper = 0x100000;

// Ending-to-class rows: verbs, adjectives and nouns.
constexpr char kGuessSource[] = R"(language Test
paradigm Unknown 1
classrow >1 ; Adverb ; 9 ; 0
classrow -@c@v@c ; Adverb ; 10 ; 3
classrow -ar ; Verb ; 1 ; 2
classrow -er ; Verb ; 2 ; 2
classrow -aer ; Verb ; 3 ; 3
classrow -@l@l@l@l@l ; Adjective ; 21 ; 14
classrow -@l@l@l@l@l ; Quantifier ; 22 ; 5
classrow >2S ; Adjective ; 5 ; 0
classrow -o ; Adjective ; 4 ; 1
classrow M:!casa ; Noun ; 8 ; 4
classrow F:-d ; Noun ; 11 ; 1
classrow M:-d ; Noun ; 12 ; 1
classrow -@c@v ; Noun ; 13 ; 2
classrow =ión ; Noun ; 15 ; 3
)";

class GuesserTest : public MorphologyTree {
protected:
  // A guesser over the rows, attached to a morphology of the language.
  void Attach(int32_t language) {
    const std::string bytes = WriteTables(kGuessSource);
    PutTables("Spanish.VER", bytes);
    PutTables("English.VER", bytes);
    PutTables("German.VER", bytes);
    CMorphologyRef handle = Load(language);
    ASSERT_EQ(handle.GetError(), 0) << CapturedMessages();
    m_guesser.Attach(handle);
    ASSERT_EQ(handle.GetMorphology()->m_refCount, 2);
  }
  uint8_t Guess(const char* word, uint8_t pos, uint32_t attributes = 0) {
    return m_guesser.GuessClass(CPoolString(Ansi(word).c_str()), pos, CAttrBitSet(attributes));
  }
  CInflectionGuesser m_guesser;
};

CDictEntryRef Entry(const char* word, uint8_t pos, uint8_t inflectionClass, uint32_t attributes = 0,
                    const char* formNames = "") {
  CDictEntryRef entry;
  entry.CreateWith(CPoolString(word), pos, inflectionClass, CFeatureSet(0), CAttrBitSet(attributes),
                   CPoolString(word), CPoolString(), CPoolString(formNames));
  return entry;
}

}  // namespace

TEST_F(GuesserTest, TheLongestFittingEndingWins) {
  Attach(kLanguageSpanish);
  EXPECT_EQ(m_guesser.GetRowCount(), 14u);
  EXPECT_EQ(Guess("", kPosVerb), kNoClassFound);
  EXPECT_EQ(Guess("hablar", kPosVerb), 1);
  EXPECT_EQ(Guess("comer", kPosVerb), 2);
  // The length-3 row stands later than the length-2 one.
  EXPECT_EQ(Guess("traer", kPosVerb), 3);
  EXPECT_EQ(Guess("hablar", kPosNoun), kNoClassFound);
  EXPECT_EQ(Guess("canción", kPosNoun), 15);
  // A word of 20 letters is tried from its last 13 at most: a row of
  // length 14 never comes up, one of length 5 does.
  const std::string twenty(20, 'x');
  EXPECT_EQ(Guess(twenty.c_str(), kPosAdjective), kNoClassFound);
  EXPECT_EQ(Guess(twenty.c_str(), kPosQuantifier), 22);
  EXPECT_EQ(Guess(std::string(298, 'a').append("ar").c_str(), kPosVerb), 1);
  EXPECT_EQ(Guess(std::string(297, 'b').append("bab").c_str(), kPosAdverb), 10);
}

TEST_F(GuesserTest, SyllablePatternsAndVowelGroups) {
  Attach(kLanguageEnglish);
  // English CVK: the ">1" row before the length-3 row wins.
  EXPECT_EQ(Guess("big", kPosAdverb), 9);
  EXPECT_TRUE(m_guesser.MatchSyllablePattern(CPoolString("stop")));  // CCVK
  EXPECT_FALSE(m_guesser.MatchSyllablePattern(CPoolString("bow")));  // K is not w
  EXPECT_EQ(Guess("bow", kPosAdverb), 10);
  EXPECT_FALSE(m_guesser.MatchSyllablePattern(CPoolString("pared")));
  // More than one vowel group.
  EXPECT_EQ(Guess("blanco", kPosAdjective), 4);
  EXPECT_EQ(Guess("pequeño", kPosAdjective), 5);

  CInflectionGuesser spanish;
  PutTables("Spanish.VER", WriteTables(kGuessSource));
  spanish.Attach(Load(kLanguageSpanish));
  EXPECT_EQ(spanish.GuessClass(CPoolString("big"), kPosAdverb, CAttrBitSet()), 10);
  EXPECT_TRUE(spanish.MatchSyllablePattern(CPoolString("pared")));  // CVCVC
  EXPECT_TRUE(spanish.MatchSyllablePattern(CPoolString("antes")));  // VCCVC
  EXPECT_FALSE(spanish.MatchSyllablePattern(CPoolString("stop")));
}

TEST_F(GuesserTest, AWholeWordRowFitsItsLengthWhateverTheLetters) {
  Attach(kLanguageSpanish);
  EXPECT_EQ(Guess("casa", kPosNoun, kFeminine), 8);
  EXPECT_EQ(Guess("casa", kPosNoun, kMasculine), 8);
  EXPECT_EQ(Guess("casas", kPosNoun, kMasculine), kNoClassFound);
  // Gender letters elsewhere are tested.
  EXPECT_EQ(Guess("ciudad", kPosNoun, kFeminine), 11);
  EXPECT_EQ(Guess("abad", kPosNoun, kMasculine), 12);
  EXPECT_EQ(Guess("abad", kPosNoun), kNoClassFound);
}

TEST(MatchEnding, PatternsAndLetterClasses) {
  struct Case {
    const char* ending;
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {"\xC4", "-@v", true},  // A with diaeresis is the vowel a
      {"\xDF", "-@c", true},  // sharp s is the consonant s
      {"e", "-@c", false},     {"y", "-@c", true},      {"y", "-@v", false}, {"Q", "-@c", true},
      {"ab", "-a", false},   // the pattern ran out first
      {"a", "-ab", true},    // pattern characters left over are ignored
      {"ab", "-@xb", true},  // an unknown class keeps the result
      {"ab", "=@l@l", true},   {"x", "", false},        {"x", "+x", false},  {"x", "=x", true},
      {"casa", "!casa", true}, {"casa", "!cas", false}, {"", "-", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchEnding(CPoolString(c.ending), CPoolString(c.text)), c.fits)
        << c.ending << " " << c.text;
}

TEST_F(GuesserTest, AssignClassesOnSpanishGermanAndEnglishLists) {
  Attach(kLanguageSpanish);
  struct SExpected {
    uint8_t inflectionClass;
    uint32_t gender;
  };
  struct Case {
    int32_t language;
    std::vector<CDictEntryRef> entries;
    std::vector<SExpected> expected;
  };
  const Case cases[] = {
      // A noun without gender ending in d is feminine in Spanish, then guessed.
      {kLanguageSpanish, {Entry("ciudad", kPosNoun, 0)}, {{11, kFeminine}}},
      {kLanguageGerman, {Entry("abad", kPosNoun, 0)}, {{12, kMasculine}}},
      {kLanguageEnglish, {Entry("abad", kPosNoun, 0)}, {{kNoClassFound, 0}}},
      // Proper nouns become masculine in every language but English.
      {kLanguageSpanish, {Entry("Madrid", kPosNoun, 0, kProper)}, {{12, kMasculine}}},
      {kLanguageGerman, {Entry("Madrid", kPosNoun, 0, kProper)}, {{12, kMasculine}}},
      {kLanguageEnglish, {Entry("Madrid", kPosNoun, 0, kProper)}, {{kNoClassFound, 0}}},
      // A gender given stays.
      {kLanguageSpanish, {Entry("abad", kPosNoun, 0, kMasculine)}, {{12, kMasculine}}},
      // The second noun takes the first's class; a noun after a verb is guessed.
      {kLanguageSpanish,
       {Entry("vela", kPosVerb, 5), Entry("vela", kPosNoun, 0), Entry("vela", kPosNoun, 0)},
       {{5, 0}, {13, kFeminine}, {13, kFeminine}}},
      {kLanguageSpanish,
       {Entry("cura", kPosVerb, 0), Entry("cura", kPosNoun, 7), Entry("cura", kPosNoun, 0)},
       {{kNoClassFound, 0}, {7, kFeminine}, {7, kFeminine}}},
      // Entries of inflected forms are left alone; a class given stays.
      {kLanguageSpanish,
       {Entry("habla", kPosVerb, 0, 0, "Present"), Entry("hablar", kPosVerb, 3)},
       {{0, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    CTranslationRef list(1, c.language, kLanguageEnglish);
    for (const CDictEntryRef& entry : c.entries)
      list.AddEntry(entry);
    EXPECT_TRUE(m_guesser.AssignClasses(list));
    ASSERT_EQ(list.GetCount(), c.expected.size());
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
      const std::string what = std::string(list.GetEntryText(i, false).GetText()) + " " +
                               std::to_string(c.language) + " #" + std::to_string(i);
      EXPECT_EQ(list.GetEntryFlag(i), c.expected[i].inflectionClass) << what;
      EXPECT_EQ(list.GetEntryAttributes(i).GetMask() & (kMasculine | kFeminine),
                c.expected[i].gender)
          << what;
    }
  }
  CTranslationRef empty(1, kLanguageSpanish, kLanguageEnglish);
  EXPECT_TRUE(m_guesser.AssignClasses(empty));
  EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CInflectionGuesser, WithoutMorphologyNothingFits) {
  CInflectionGuesser guesser;
  EXPECT_EQ(guesser.GuessClass(CPoolString("hablar"), kPosVerb, CAttrBitSet()), kNoClassFound);
  guesser.Attach(CMorphologyRef());
  EXPECT_EQ(guesser.GetRowCount(), 0u);
  EXPECT_EQ(guesser.GuessClass(CPoolString("hablar"), kPosVerb, CAttrBitSet()), kNoClassFound);
  EXPECT_FALSE(guesser.MatchSyllablePattern(CPoolString("pared")) &&
               guesser.MatchSyllablePattern(CPoolString("big")));
}

TEST_F(GuesserTest, TablesLoadedAgainGiveTheirOwnRows) {
  Attach(kLanguageSpanish);
  EXPECT_EQ(Guess("hablar", kPosVerb), 1);
  PutTables("Spanish.VER", WriteTables("paradigm Unknown 1\nclassrow -ar ; Verb ; 7 ; 2\n"));
  ASSERT_TRUE(m_guesser.GetMorphology().GetMorphology()->LoadInflectionTables());
  EXPECT_EQ(Guess("hablar", kPosVerb), 7);
  EXPECT_EQ(Guess("comer", kPosVerb), kNoClassFound);
}
