#include "engine/model/Reading.h"

#include <gtest/gtest.h>

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/Lexicon.h"
#include "engine/model/WordAlternatives.h"
#include "platform/Heap.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

CAttrArg Pos(int32_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue::FromInt(0));
}

CLiteralEntryRef Literal(const char* text, uint8_t partOfSpeech, int32_t language) {
  CLiteralEntryRef record;
  record.SetLiteral(CPoolString(text), partOfSpeech, false, language);
  return record;
}

const CNodePath kSource;
const CNodePath kTarget = CNodePath::OnSide(kSideTarget);

std::string Text(const CPoolString& text) {
  return text.GetText();
}

std::string SlotText(CReadingRef& reading, uint32_t slot) {
  return Text(reading.GetSynthAttr(kTarget, slot).ToString());
}

}  // namespace

TEST(CPairReading, AttributeTestsAskTheRecordOfThePathSide) {
  CReadingRef reading(Literal("light", 1, kLanguageEnglish),
                      Literal("ligero", 4, kLanguageSpanish));
  EXPECT_TRUE(reading.IsAttr(kSource, Pos(1)));
  EXPECT_FALSE(reading.IsAttr(kTarget, Pos(1)));
  EXPECT_TRUE(reading.IsAttr(kTarget, Pos(4)));
  EXPECT_TRUE(reading.HasAttr(CNodePath::OnSide(5), Pos(4)));  // any non-zero side is the target

  reading.SetAttr(kSource, Pos(4));
  reading.ExcludeAttr(kSource, Pos(1));
  EXPECT_EQ(reading.GetPartOfSpeech(kSource), 1);
  EXPECT_EQ(reading.GetPartOfSpeech(kTarget), 4);
  EXPECT_EQ(reading.GetClassId(), kReadingPair);
  EXPECT_FALSE(reading.IsCompound());
}

TEST(CPairReading, DescribeShowsBothRecords) {
  CReadingRef reading(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  EXPECT_EQ(Text(reading.Describe(false)), "(cat, gato)");
  EXPECT_EQ(Text(reading.Describe(true)), "( 1 : cat,  1 : gato)");

  CReadingRef half(Literal("cat", 1, kLanguageEnglish), CLiteralEntryRef());
  EXPECT_EQ(Text(half.Describe(false)), "(cat, NULL)");
  EXPECT_EQ(Text(CReadingRef().Describe(false)), "");
}

TEST(CReadingRef, ChangesThroughOneCopyStayInThatCopy) {
  CReadingRef first(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  CReadingRef second(first);
  EXPECT_EQ(first.GetReading(), second.GetReading());

  second.SwapSides();
  EXPECT_NE(first.GetReading(), second.GetReading());
  EXPECT_EQ(Text(first.Describe(false)), "(cat, gato)");
  EXPECT_EQ(Text(second.Describe(false)), "(gato, cat)");

  second.SetSynthAttr(kTarget, 12, CRuleValue::FromInt(5));
  EXPECT_EQ(second.GetSynthAttr(kTarget, 12).ToInt(), 5);
  EXPECT_NE(first.GetSynthAttr(kSource, 12).ToInt(), 5);
}

TEST(CReadingRef, SetLiteralMakesAFreshReading) {
  CReadingRef shared(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  CReadingRef copy(shared);
  copy.SetLiteral(CPoolString("Zorg"), 1, true, CPoolString(), kLanguageEnglish, kLanguageSpanish);
  EXPECT_EQ(Text(copy.Describe(false)), "(Zorg, Zorg)");
  EXPECT_EQ(Text(shared.Describe(false)), "(cat, gato)");
  EXPECT_EQ(copy.GetLexRecord(kTarget).GetLanguage(), kLanguageSpanish);
  EXPECT_EQ(Text(copy.GetSynthAttr(kSource, kSlotWord).ToString()), "Zorg");

  copy.SetLiteral(CPoolString("run"), 3, false, CPoolString("correr"), kLanguageEnglish,
                  kLanguageSpanish);
  EXPECT_EQ(Text(copy.Describe(false)), "(run, correr)");
}

TEST(CReadingRef, EmptyHandleAnswersNeutralValues) {
  CReadingRef empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsAttr(kSource, Pos(0)));
  EXPECT_EQ(empty.GetPartOfSpeech(kSource), 0);
  EXPECT_TRUE(empty.GetSynthAttr(kSource, 0).IsNull());
  EXPECT_TRUE(empty.GetLexRecord(kSource).IsEmpty());
  EXPECT_EQ(empty.GetClassId(), kReadingBase);
  EXPECT_FALSE(empty.IsKnown(kSource));

  // A change creates a pair reading.
  empty.SetSynthAttr(kSource, 3, CRuleValue::FromInt(7));
  EXPECT_EQ(empty.GetClassId(), kReadingPair);
  EXPECT_EQ(empty.GetSynthAttr(kSource, 3).ToInt(), 7);
}

TEST(CReadingRef, FailedDetachLeavesAnEmptyHandleWithErrorWord) {
  CReadingRef shared(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  CReadingRef copy(shared);
  {
    CAllocationFailureScope refuse;
    copy.SwapSides();
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(Text(shared.Describe(false)), "(cat, gato)");
}

TEST(CReadingRef, AppendCompoundOnAPairReadingOnlyReports) {
  static std::string reported;
  reported.clear();
  const MessageHandler previous = SetMessageHandler([](const char* text) { reported = text; });
  CReadingRef reading(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  reading.AppendCompound(CWordRef());
  SetMessageHandler(previous);
  EXPECT_EQ(reported, "AppendCompound called on a non-compound type.");
  EXPECT_EQ(Text(reading.Describe(false)), "(cat, gato)");
}

TEST(CReadingRef, AgreementComparesTheChosenFeatureSets) {
  // New English literal words allow both numbers (feature set A) and every
  // person (feature set B).
  CReadingRef noun(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  CReadingRef verb(Literal("run", 3, kLanguageEnglish), Literal("correr", 3, kLanguageSpanish));
  EXPECT_TRUE(noun.AgreesWith(verb, kAgreeNumberGender, kAgreeNumberGender));
  EXPECT_TRUE(noun.AgreesWith(verb, kAgreePerson, kAgreePerson));
  EXPECT_FALSE(noun.AgreesWith(verb, kAgreeNumberGender, kAgreePerson));
  EXPECT_FALSE(noun.AgreesWith(verb, kAgreePerson, kAgreeNumberGender));
  // Part-of-speech categories must match the readings.
  EXPECT_TRUE(noun.AgreesWith(verb, 1, 3));
  EXPECT_FALSE(noun.AgreesWith(verb, 1, 1));
  EXPECT_FALSE(noun.AgreesWith(verb, 4, 3));

  // A reading without number forms agrees on number with nothing.
  CReadingRef bare(Literal("cat", 1, kLanguageEnglish), Literal("gato", 1, kLanguageSpanish));
  bare.SetFeatureSets(kTarget, CFeatureSet(0), CFeatureSet(0), CFeatureSet(0));
  EXPECT_TRUE(
      bare.AgreesWith(noun, kAgreeNumberGender, kAgreeNumberGender));  // the source side agrees
  bare.SwapSides();
  EXPECT_FALSE(bare.AgreesWith(noun, kAgreeNumberGender, kAgreeNumberGender));
  CReadingRef empty;
  EXPECT_FALSE(empty.AgreesWith(noun, kAgreeNumberGender, kAgreeNumberGender));
}

// ---------------------------------------------------------------------------
// Disambiguation against the target lexicon

class CPairReadingDisambiguate : public ::testing::Test {
protected:
  void SetUp() override {
    m_source = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                               {
                                   {"mock", 3, "tomar* el pelo"},
                                   {"stroll", 3, "dar* un paseo*"},
                                   {"walk", 1, "un* paseo*"},
                                   {"lock", 3, "cerrar con llave"},
                                   {"school", 1, "auto*-escuela"},
                                   {"wash", 3, "lavarse"},
                                   {"mend", 3, "zurcir"},
                                   {"sorry", 4, "muy apenado"},
                                   {"fast", 1, "rapido", 0, "+TPofS=Adj."},
                                   {"going", 3, "yendo", 0, "+NonHeadwordInTrans"},
                               });
    m_target = MakeTestLexicon(kLanguageSpanish, kLanguageEnglish,
                               {
                                   {"tomar", 3, "take"},
                                   {"dar", 3, "give"},
                                   {"un", 9, "a"},
                                   {"paseo", 1, "walk"},
                                   {"cerrar", 3, "close"},
                                   {"auto-escuela", 1, "driving school"},
                                   {"lavar", 3, "wash"},
                                   {"lavar", 1, "washing"},
                                   {"rapido", 1, "express"},
                                   {"rapido", 4, "quick"},
                                   {"yendo", 3, "going"},
                               },
                               &m_targetLexicon);
  }

  // The first reading of a source word, disambiguated.
  CReadingRef Disambiguated(const char* word) {
    CWordRef looked = m_source.LookupWord(CPoolString(word));
    EXPECT_EQ(looked.GetWord()->GetReadingCount(), 1u) << word;
    CReadingRef reading = looked.GetWord()->GetReading(0);
    reading.Disambiguate(m_target);
    return reading;
  }

  CLexiconRef m_source;
  CLexiconRef m_target;
  CTestLexicon* m_targetLexicon = nullptr;
};

TEST_F(CPairReadingDisambiguate, MarkedHeadWithTrailingWords) {
  CReadingRef reading = Disambiguated("mock");
  const CLiteralEntryRef target = reading.GetLexRecord(kTarget);
  EXPECT_EQ(Text(target.GetFirstText()), "tomar");
  EXPECT_EQ(Text(target.GetSecondText()), "take");
  EXPECT_EQ(target.GetPartOfSpeech(), 3);
  EXPECT_EQ(SlotText(reading, kSlotTrailingWords), "el pelo");
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotPrecedingWords).GetKind(), kValueString);
  EXPECT_EQ(SlotText(reading, kSlotPrecedingWords), "");
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotHeadMarked).ToInt(), 1);
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotVerbReflexive).ToInt(), kRuleFalse);
  // The source side is left as it was.
  EXPECT_EQ(Text(reading.GetLexRecord(kSource).GetFirstText()), "mock");
}

// The head word and the words before and after it, for the phrase forms.
TEST_F(CPairReadingDisambiguate, PhraseHeadAndTheWordsAroundIt) {
  struct Case {
    const char* source;
    const char* head;
    const char* preceding;
    const char* trailing;
    int32_t headMarked;
  };
  const Case cases[] = {
      // The marked word is the head when it is an entry of the source part
      // of speech.
      {"stroll", "dar", "", "un paseo*", 1},
      // The last word when no earlier word qualifies: "un" is an article,
      // not a noun like the source word.
      {"walk", "paseo", "un*", "", 1},
      // An unmarked phrase has its first word as head.
      {"lock", "cerrar", "", "con llave", 0},
  };
  for (const Case& c : cases) {
    CReadingRef reading = Disambiguated(c.source);
    EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetFirstText()), c.head) << c.source;
    EXPECT_EQ(SlotText(reading, kSlotPrecedingWords), c.preceding) << c.source;
    EXPECT_EQ(SlotText(reading, kSlotTrailingWords), c.trailing) << c.source;
    EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotHeadMarked).ToInt(), c.headMarked) << c.source;
  }
}

TEST_F(CPairReadingDisambiguate, SingleWordLosesTheStarBeforeAHyphen) {
  CReadingRef reading = Disambiguated("school");
  EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetFirstText()), "auto-escuela");
  EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetSecondText()), "driving school");
  // Not a verb: no reflexive mark is written.
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotVerbReflexive).ToInt(), 0);
}

TEST_F(CPairReadingDisambiguate, ReflexiveVerbIsFoundWithoutItsEnding) {
  CReadingRef reading = Disambiguated("wash");
  const CLiteralEntryRef target = reading.GetLexRecord(kTarget);
  EXPECT_EQ(Text(target.GetFirstText()), "lavar");
  EXPECT_EQ(target.GetPartOfSpeech(), 3);
  EXPECT_TRUE(target.GetAttributes().Test(7));  // ReflexiveVerb
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotVerbReflexive).ToInt(), kRuleTrue);
  ASSERT_EQ(m_targetLexicon->m_headwordCalls.size(), 2u);
  EXPECT_EQ(m_targetLexicon->m_headwordCalls[0].word, "lavarse");
  EXPECT_EQ(m_targetLexicon->m_headwordCalls[1].word, "lavar");
  EXPECT_FALSE(m_targetLexicon->m_headwordCalls[1].formsAllowed);
}

TEST_F(CPairReadingDisambiguate, UnknownHeadGetsTheGuessedInflectionClass) {
  CReadingRef reading = Disambiguated("mend");
  const CLiteralEntryRef target = reading.GetLexRecord(kTarget);
  EXPECT_EQ(target.GetFirstFlag(), CTestLexicon::kGuessedClass);
  EXPECT_EQ(Text(target.GetSecondText()), "zurcir");
  ASSERT_EQ(m_targetLexicon->m_guesses.size(), 1u);
  EXPECT_EQ(m_targetLexicon->m_guesses[0], "zurcir");
  // Not found even without a reflexive ending: a verb that is not reflexive.
  EXPECT_EQ(reading.GetSynthAttr(kTarget, kSlotVerbReflexive).ToInt(), kRuleFalse);
}

// A phrase whose head the target lexicon lacks keeps the head alone as its
// lemma: the words after it are printed from their own slot, not twice.
TEST_F(CPairReadingDisambiguate, UnknownPhraseHeadIsTheLemmaWithoutTheWordsAfterIt) {
  CReadingRef reading = Disambiguated("sorry");
  EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetSecondText()), "muy");
  EXPECT_EQ(SlotText(reading, kSlotTrailingWords), "apenado");
  EXPECT_EQ(SlotText(reading, kSlotPrecedingWords), "");
}

TEST_F(CPairReadingDisambiguate, NamedTargetPartOfSpeechChoosesTheEntry) {
  CReadingRef reading = Disambiguated("fast");
  EXPECT_EQ(reading.GetLexRecord(kTarget).GetPartOfSpeech(), 4);
  EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetSecondText()), "quick");
}

TEST_F(CPairReadingDisambiguate, NonHeadwordInTransAllowsInflectedForms) {
  Disambiguated("going");
  ASSERT_EQ(m_targetLexicon->m_headwordCalls.size(), 1u);
  EXPECT_TRUE(m_targetLexicon->m_headwordCalls[0].formsAllowed);
}

TEST_F(CPairReadingDisambiguate, SetParticleReplacesTheTranslation) {
  CWordRef looked = m_source.LookupWord(CPoolString("lock"));
  CReadingRef reading = looked.GetWord()->GetReading(0);
  reading.SetParticle(kSource, CPoolString("dar* un paseo"), m_target);
  EXPECT_EQ(Text(reading.GetLexRecord(kTarget).GetFirstText()), "dar");
  EXPECT_EQ(SlotText(reading, kSlotTrailingWords), "un paseo");
}

TEST_F(CPairReadingDisambiguate, SharedReadingChangesForEveryHolder) {
  CWordRef looked = m_source.LookupWord(CPoolString("mock"));
  CReadingRef first = looked.GetWord()->GetReading(0);
  CReadingRef second(first);
  first.Disambiguate(m_target);
  EXPECT_EQ(Text(second.GetLexRecord(kTarget).GetFirstText()), "tomar");
}
