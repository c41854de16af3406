#include "engine/morphology/Morphology.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/MorphologyErrors.h"
#include "platform/Heap.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

constexpr char kEndingSource[] =
    "language Spanish\n"
    "names Noun one||two\n"
    "names Verb |lone|\n"
    "paradigm Unknown 1\n"
    "ending `abc ; 0 ; ár$\n"
    "ending xy ; 4\n"
    "ending ab,cd ; 4 ; ar$\n"
    "ending a{b|c} ; 0\n"
    "ending a{|b||c} ; 16\n"
    "ending ción\n"
    "ending ab,cd ; 0\n";

class EndingTables : public LoadedTables {
protected:
  void SetUp() override {
    LoadedTables::SetUp();
    LoadTables("Spanish.VER", kEndingSource, kLanguageSpanish);
  }
  const CEndingRule& Ending(uint32_t n) { return m_handle.GetMorphology()->GetEndings().At(n - 1); }
};

}  // namespace

TEST_F(EndingTables, EndingsArePreparedForAnalysis) {
  ASSERT_EQ(m_handle.GetMorphology()->GetEndings().GetCount(), 7u);
  // A leading grave accent stays in the text and leaves the key.
  EXPECT_STREQ(Ending(1).text.GetText(), "`abc");
  EXPECT_STREQ(Ending(1).key.GetText(), "ABC");
  EXPECT_EQ(Ending(1).lastKeyChar, 'C');
  EXPECT_EQ(Ending(1).patternNumber, 1);
  // A pair ending without ',' has empty halves.
  EXPECT_EQ(Ending(2).flags, 4);
  EXPECT_EQ(Ending(2).patternNumber, 0);
  EXPECT_TRUE(Ending(2).pairFirst.IsEmpty());
  EXPECT_TRUE(Ending(2).pairSecond.IsEmpty());
  EXPECT_STREQ(Ending(3).pairFirst.GetText(), "AB");
  EXPECT_STREQ(Ending(3).pairSecond.GetText(), "CD");
  EXPECT_STREQ(Ending(3).key.GetText(), "AB,CD");
  // Alternatives.
  EXPECT_STREQ(Ending(4).key.GetText(), "A");
  ASSERT_EQ(Ending(4).alternatives.GetCount(), 2u);
  EXPECT_STREQ(Ending(4).alternatives.At(0).GetText(), "B");
  EXPECT_STREQ(Ending(4).alternatives.At(1).GetText(), "C");
  EXPECT_EQ(Ending(4).alternativesPosition, 1);
  EXPECT_EQ(Ending(4).lastKeyChar, '}');
  ASSERT_EQ(Ending(5).alternatives.GetCount(), 2u);  // empty pieces skipped
  EXPECT_EQ(Ending(5).flags, 16);
  // Keys are folded and upper-cased; a pair flag only on flag 4.
  EXPECT_STREQ(Ending(6).key.GetText(), "CION");
  EXPECT_STREQ(Ending(6).text.GetText(), Ansi("ción").c_str());
  EXPECT_EQ(Ending(7).flags, 0);
  EXPECT_TRUE(Ending(7).pairFirst.IsEmpty());

  const CGrowArray<CLemmaPattern>& patterns = m_handle.GetMorphology()->GetLemmaPatterns();
  ASSERT_EQ(patterns.GetCount(), 2u);
  EXPECT_STREQ(patterns.At(0).text.GetText(), Ansi("ár$").c_str());
  EXPECT_STREQ(patterns.At(0).key.GetText(), "AR$");
}

TEST_F(EndingTables, FormNamesArePiecesBetweenBars) {
  CMorphology& morphology = *m_handle.GetMorphology();
  EXPECT_STREQ(morphology.GetFormName(kPosNoun, 1).GetText(), "one");
  EXPECT_STREQ(morphology.GetFormName(kPosNoun, 2).GetText(), "two");
  EXPECT_STREQ(morphology.GetFormName(kPosNoun, 0).GetText(), "");
  EXPECT_STREQ(morphology.GetFormName(kPosNoun, 3).GetText(), "");
  EXPECT_STREQ(morphology.GetFormName(kPosVerb, 1).GetText(), "lone");
  EXPECT_STREQ(morphology.GetFormName(kPosVerb, 2).GetText(), "");
  EXPECT_STREQ(morphology.GetFormName(kPosAdjective, 1).GetText(), "");
  EXPECT_STREQ(morphology.GetFormName(22, 1).GetText(), "");
}

TEST(CMorphology, CountVowelGroups) {
  CMorphology morphology;
  struct Case {
    const char* word;
    uint8_t groups;
  };
  for (auto [word, groups] : {Case{"casa", 1},
                              {"hablar", 2},
                              {"a", 0},
                              {"aeiou", 0},
                              {"", 0},
                              {"rhythm", 0},
                              {"canción", 2},
                              {"BEERDIGEN", 3}}) {
    EXPECT_EQ(morphology.CountVowelGroups(CPoolString(Ansi(word).c_str())), groups) << word;
  }
  CMorphologyRef empty;
  EXPECT_EQ(empty.CountVowelGroups(CPoolString("casa")), 0);
}

TEST(CMorphology, WithoutReaderTheTablesAreNotLoaded) {
  CMorphology morphology(nullptr, nullptr, kLanguageSpanish);
  EXPECT_EQ(morphology.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_FALSE(morphology.IsLoaded());
  EXPECT_FALSE(morphology.SelectParadigm(0, 1));
  EXPECT_TRUE(morphology.GetPooledString(0x1000).IsEmpty());
  EXPECT_TRUE(morphology.GetChainRule(1, 1).IsEmpty());
}

TEST(CMorphologyRef, CreateWithoutMemoryGivesNoMorphology) {
  CTableFile reader;
  CMorphologyRef handle(NewObject<CMorphology>());
  {
    CAllocationFailureScope scope;
    handle.Create(&reader, nullptr, kLanguageEnglish);
  }
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_EQ(handle.GetError(), kerr::kOutOfMemory);
  handle.Create(nullptr, nullptr, kLanguageSpanish);
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(handle.GetMorphology()->GetError(), 0);
  CMorphologyRef copy(handle);
  EXPECT_EQ(copy.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(handle.GetMorphology()->m_refCount, 2);
}
