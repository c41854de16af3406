#include "engine/model/CompoundReading.h"

#include <gtest/gtest.h>

#include "engine/base/EngineAlloc.h"
#include "engine/model/Lexicon.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

CAttrArg Pos(int32_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue::FromInt(0));
}

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CNodePath PairPath(int32_t pair, int32_t side = kSideSource) {
  CNodePath path;
  path.SetPairIndex(pair);
  path.SetSide(side);
  return path;
}

const CNodePath kTarget = CNodePath::OnSide(kSideTarget);

// A word with one literal reading.
CWordRef Literal(const char* text, uint8_t partOfSpeech, const char* target) {
  CWordRef word;
  word.SetLiteral(CPoolString(text), partOfSpeech, false, CPoolString(target), kLanguageEnglish,
                  kLanguageSpanish);
  return word;
}

// The compound reading that a handle holds.
CCompoundReading& Body(CReadingRef& reading) {
  return *static_cast<CCompoundReading*>(reading.GetReading());
}

// A handle holding a compound of the given parts, built as the
// dictionaries build it.
CReadingRef Compound(std::initializer_list<CWordRef> parts) {
  CReadingRef reading(NewObject<CCompoundReading>());
  for (const CWordRef& part : parts)
    reading.AppendCompound(part);
  return reading;
}

// Which part answers a test: the part of speech of the part that says yes.
int AnsweringPos(CReadingRef& reading, const CNodePath& path) {
  for (int pos : {1, 3, 4, 5})
    if (reading.IsAttr(path, Pos(pos)))
      return pos;
  return 0;
}

}  // namespace

class CCompoundReadingTest : public ::testing::Test {
protected:
  // Parts: a noun, an adjective and a verb, the verb being the head.
  CReadingRef m_reading =
      Compound({Literal("car", 1, "auto"), Literal("big", 4, "cine"), Literal("go", 3, "sala")});
};

TEST_F(CCompoundReadingTest, AppendCompoundMakesKindOneWithBothCounts) {
  CCompoundReading& compound = Body(m_reading);
  EXPECT_EQ(compound.GetKind(), kCompoundParts);
  EXPECT_EQ(compound.GetPartCount(), 3);
  EXPECT_EQ(compound.GetSourcePartCount(), 3u);
  EXPECT_EQ(compound.GetTargetPartCount(), 3u);
  EXPECT_TRUE(m_reading.IsCompound());
  EXPECT_EQ(m_reading.GetClassId(), kReadingCompound);
}

TEST_F(CCompoundReadingTest, TestsGoToThePartThePathNames) {
  struct Case {
    int32_t pair, side;
    int pos;
  };
  for (const Case& c :
       {Case{kPairDefault, kSideSource, 3}, Case{kPairLast, kSideSource, 3},
        Case{kPairFirst, kSideSource, 1}, Case{1, kSideSource, 1}, Case{2, kSideTarget, 4},
        Case{5, kSideSource, 1}, Case{-7, kSideSource, 1}, Case{2, 2, 0}}) {
    EXPECT_EQ(AnsweringPos(m_reading, PairPath(c.pair, c.side)), c.pos)
        << c.pair << " side " << c.side;
  }
}

TEST_F(CCompoundReadingTest, EachSideHasItsOwnHeadAndNumbering) {
  Body(m_reading).SetPartCounts(2, 3);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairDefault, kSideSource)), 4);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairDefault, kSideTarget)), 3);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(3, kSideSource)), 1);  // past the source count: part 1
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(3, kSideTarget)), 3);
  // A side that counts no parts has part 1 as its head.
  Body(m_reading).SetPartCounts(0, 0);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairLast, kSideTarget)), 1);
}

TEST_F(CCompoundReadingTest, KindsDecideWhatAnswers) {
  CCompoundReading& compound = Body(m_reading);
  compound.SetKind(kCompoundKind3);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairDefault)), 1);  // kind 3: the first part
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairLast)), 3);

  compound.SetKind(kCompoundKind2);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairDefault)), 3);
  EXPECT_TRUE(m_reading.GetSynthAttr(CNodePath(), kSlotWord).IsNull());
  EXPECT_TRUE(m_reading.GetLexRecord(CNodePath()).IsEmpty());
  EXPECT_EQ(m_reading.GetPartOfSpeech(CNodePath()), 1);

  compound.SetKind(kCompoundNew);
  EXPECT_EQ(AnsweringPos(m_reading, PairPath(kPairDefault)), 0);

  CReadingRef fresh(NewObject<CCompoundReading>());
  EXPECT_EQ(fresh.GetPartOfSpeech(CNodePath()), 1);
  EXPECT_FALSE(fresh.IsAttr(CNodePath(), Pos(0)));
  EXPECT_FALSE(fresh.IsKnown(CNodePath()));
}

TEST_F(CCompoundReadingTest, ActionsNumberPartsOnTheSourceSideOnly) {
  CLexiconRef lexicon = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                                        {{"light", 1, "luz"}, {"light", 3, "encender"}});
  const CWordRef light = lexicon.LookupWord(CPoolString("light"));
  CReadingRef reading = Compound({light, Literal("house", 1, "casa")});
  Body(reading).SetPartCounts(1, 2);

  reading.SetAttr(PairPath(5), Pos(3));
  reading.SetAttr(PairPath(2, kSideTarget), Pos(3));  // 2 is past the source count
  EXPECT_FALSE(Body(reading).GetPart(0).GetWord()->IsResolved());

  reading.SetAttr(PairPath(1, kSideTarget), Pos(3));
  EXPECT_EQ(Body(reading).GetPart(0).GetWord()->GetSelected(), 1u);
  // The word given to the compound is not changed.
  EXPECT_FALSE(light.GetWord()->IsResolved());

  // The default part of an action is the side's head.
  reading.ExcludeAttr(PairPath(kPairDefault), Pos(3));
  EXPECT_EQ(Body(reading).GetPart(0).GetWord()->GetSelected(), 1u);
}

TEST_F(CCompoundReadingTest, ValuesAndRecordsComeFromTheHeadUnlessThePathNamesAPart) {
  EXPECT_EQ(Str(m_reading.GetLexRecord(CNodePath()).GetFirstText()), "go");
  EXPECT_EQ(Str(m_reading.GetLexRecord(PairPath(2)).GetFirstText()), "big");
  EXPECT_EQ(Str(m_reading.GetLexRecord(PairPath(kPairFirst)).GetFirstText()), "car");
  EXPECT_EQ(Str(m_reading.GetLexRecord(PairPath(9)).GetFirstText()), "go");
  EXPECT_EQ(m_reading.GetPartOfSpeech(CNodePath()), 3);

  m_reading.SetSynthAttr(kTarget, 20, CRuleValue::FromInt(4));
  EXPECT_EQ(Body(m_reading).GetPart(2).GetSynthAttr(kTarget, 20).ToInt(), 4);
  EXPECT_EQ(m_reading.GetSynthAttr(kTarget, 20).ToInt(), 4);
  EXPECT_EQ(Body(m_reading).GetPart(0).GetSynthAttr(kTarget, 20).ToInt(), 0);
}

TEST_F(CCompoundReadingTest, DescribeListsThePartWords) {
  CReadingRef two = Compound({Literal("car", 1, "auto"), Literal("go", 3, "ir")});
  EXPECT_EQ(Str(two.Describe(false)),
            "Compound(Word(Unknown((car, auto), 0))Word(Unknown((go, ir), 0)))");
}

TEST_F(CCompoundReadingTest, PrefixJoinsTheTargetTextsOfTheLeadingParts) {
  EXPECT_EQ(Str(m_reading.GetCompoundPrefix()), "auto-cine-");

  CCompoundReading& compound = Body(m_reading);
  compound.GetPart(0).SetSynthAttr(kTarget, kSlotPrecedingWords,
                                   CRuleValue::FromString(CPoolString("el")));
  compound.GetPart(1).SetSynthAttr(kTarget, kSlotTrailingWords,
                                   CRuleValue::FromString(CPoolString("de ")));
  EXPECT_EQ(Str(m_reading.GetCompoundPrefix()), "el auto-cine de-");

  // A target word fixes the translation: the kind becomes 4 and the head
  // carries the word.
  m_reading.SetTargetWord(CPoolString("autocine"));
  EXPECT_EQ(compound.GetKind(), kCompoundTarget);
  EXPECT_EQ(Str(m_reading.GetCompoundPrefix()), "");
  EXPECT_EQ(Str(compound.GetPart(2).GetSynthAttr(kTarget, kSlotTargetWord).ToString()), "autocine");
  EXPECT_EQ(compound.GetPart(2).GetSynthAttr(kTarget, kSlotMorphologyDone).ToInt(), kRuleTrue);
}

TEST_F(CCompoundReadingTest, WordWithOnlyACompoundReadingIsResolvedToIt) {
  CWordRef word;
  word.AddReading(m_reading);
  EXPECT_TRUE(word.GetWord()->IsResolved());
  EXPECT_TRUE(word.QueryFirstReading());
  EXPECT_TRUE(word.IsKnown(CNodePath()));
  EXPECT_EQ(Str(word.GetLexRecord(CNodePath()).GetFirstText()), "go");

  // IsKnown asks the part the path names.
  CReadingRef unknownHead = Compound({Literal("car", 1, "auto"), CWordRef()});
  EXPECT_FALSE(unknownHead.IsKnown(CNodePath()));
  EXPECT_TRUE(unknownHead.IsKnown(PairPath(kPairFirst)));
  EXPECT_TRUE(unknownHead.IsKnown(PairPath(1)));
  EXPECT_FALSE(unknownHead.IsKnown(PairPath(7)));
}

TEST_F(CCompoundReadingTest, DisambiguateLooksEveryPartUpOnTheTargetSide) {
  CLexiconRef target = MakeTestLexicon(kLanguageSpanish, kLanguageEnglish,
                                       {{"auto", 1, "car"}, {"sala", 3, "hall"}});
  m_reading.Disambiguate(target);
  CCompoundReading& compound = Body(m_reading);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_TRUE(compound.GetPart(i).GetWord()->IsDisambiguated()) << i;
  EXPECT_EQ(Str(compound.GetPart(0).GetLexRecord(kTarget).GetSecondText()), "car");
  EXPECT_EQ(Str(compound.GetPart(2).GetLexRecord(kTarget).GetSecondText()), "hall");
}

TEST_F(CCompoundReadingTest, AgreementIsTheHeadsAgreement) {
  CWordRef verb = Literal("run", 3, "correr");
  CReadingRef other = verb.GetWord()->GetReading(0);
  EXPECT_TRUE(m_reading.AgreesWith(other, kAgreePerson, kAgreePerson));
  EXPECT_TRUE(m_reading.AgreesWith(other, 3, 3));   // the head is a verb
  EXPECT_FALSE(m_reading.AgreesWith(other, 1, 3));  // but not a noun
  EXPECT_TRUE(other.AgreesWith(m_reading, 3, 3));   // the compound answers either way
  EXPECT_FALSE(other.AgreesWith(m_reading, 3, 1));

  CReadingRef fresh(NewObject<CCompoundReading>());
  EXPECT_FALSE(fresh.AgreesWith(other, kAgreePerson, kAgreePerson));
}

TEST_F(CCompoundReadingTest, CopiesOfACompoundShareTheirPartsUntilChanged) {
  CReadingRef copy(m_reading);
  copy.SetAttr(PairPath(1), Pos(1));  // detaches the compound, then the part
  EXPECT_NE(copy.GetReading(), m_reading.GetReading());
  EXPECT_NE(Body(copy).GetPart(0).GetWord(), Body(m_reading).GetPart(0).GetWord());
  EXPECT_EQ(Body(copy).GetPart(1).GetWord(), Body(m_reading).GetPart(1).GetWord());
  EXPECT_EQ(Body(copy).GetKind(), kCompoundParts);
  EXPECT_EQ(Body(copy).GetPartCount(), 3);
}

TEST(CCompoundReading, WordHandleTakesOverAPartOfTheBodyItReleases) {
  CWordRef word;
  word.AddReading(Compound({Literal("car", 1, "auto"), Literal("go", 3, "sala")}));
  // The part handle lives in the word's only body: it must outlive the
  // assignment that frees that body.
  word = Body(word.GetWord()->GetReading(0)).GetPart(0);
  ASSERT_FALSE(word.IsEmpty());
  EXPECT_EQ(word.GetWord()->m_refCount, 1);
  EXPECT_NE(Str(word.Describe(false)).find("car"), std::string::npos) << Str(word.Describe(false));
}
