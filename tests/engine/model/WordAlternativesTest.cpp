#include "engine/model/WordAlternatives.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/Lexicon.h"
#include "engine/model/CompoundReading.h"
#include "platform/Heap.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

CAttrArg Pos(int32_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue::FromInt(0));
}
CAttrArg Text(const char* text) {
  return CAttrArg(kTextTest, 0, CRuleValue::FromString(CPoolString(text)));
}

CNodePath Trans(int32_t index, uint8_t partOfSpeech = 0) {
  CNodePath path;
  path.SetTransIndex(index);
  path.SetPartOfSpeech(partOfSpeech);
  return path;
}

std::string Str(const CPoolString& text) {
  return text.GetText();
}

// English words with their Spanish translations, one reading per item.
CLexiconRef Dictionary() {
  return MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                         {
                             {"light", 1, "luz"},
                             {"light", 3, "encender"},
                             {"light", 4, "ligero"},
                             {"can", 1, "lata"},
                             {"can", 1, "bote"},
                             {"can", 3, "poder"},
                             {"Paris", 1, "Paris", 1u << 20},
                             {"Paris", 1, "Paris"},
                         });
}

struct SWordState {
  std::vector<bool> excluded;
  uint32_t selected;
};

SWordState State(const CWordRef& word) {
  SWordState state{{}, word.GetWord()->GetSelected()};
  for (uint32_t i = 0; i < word.GetWord()->GetReadingCount(); ++i)
    state.excluded.push_back(word.GetWord()->IsExcluded(i));
  return state;
}

}  // namespace

class CWordAlternativesTest : public ::testing::Test {
protected:
  CLexiconRef m_lexicon = Dictionary();
  CLexiconRef m_target = MakeTestLexicon(kLanguageSpanish, kLanguageEnglish, {{"luz", 1, "light"}});
};

TEST_F(CWordAlternativesTest, SetAttrResolvesTheWordToTheOneReadingThatFits) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  ASSERT_EQ(word.GetWord()->GetReadingCount(), 3u);
  EXPECT_FALSE(word.GetWord()->IsResolved());

  word.SetAttr(Trans(kTransAllOpen), Pos(3));
  const SWordState state = State(word);
  EXPECT_EQ(state.excluded, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(state.selected, 1u);
  EXPECT_EQ(Str(word.GetLexRecord(CNodePath::OnSide(kSideTarget)).GetFirstText()), "encender");
  EXPECT_EQ(Str(word.Describe(false)), "Word((light, encender))");

  // A resolved word answers a numbered reading only for the selected one.
  EXPECT_TRUE(word.IsAttr(Trans(2), Pos(3)));
  EXPECT_FALSE(word.IsAttr(Trans(1), Pos(3)));
  EXPECT_TRUE(word.IsAttr(Trans(kTransFirst), Pos(3)));
  EXPECT_TRUE(word.GetLexRecord(Trans(3)).IsEmpty());
}

TEST_F(CWordAlternativesTest, SetAttrThatNothingFitsChangesNothing) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  word.SetAttr(Trans(kTransAllOpen), Pos(5));
  const SWordState state = State(word);
  EXPECT_EQ(state.excluded, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(state.selected, kUndecided);
}

TEST_F(CWordAlternativesTest, SetAttrKeepingSeveralReadingsLeavesTheWordUndecided) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  word.SetAttr(Trans(kTransAllOpen), Pos(1));
  const SWordState state = State(word);
  EXPECT_EQ(state.excluded, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(state.selected, kUndecided);
}

TEST_F(CWordAlternativesTest, SetAttrOnReadingsOfAPartOfSpeech) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  // Among the nouns only "bote" fits; the verb is not looked at.
  word.SetAttr(Trans(kTransOfPos, 1), Text("bote"));
  const SWordState state = State(word);
  EXPECT_EQ(state.excluded, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(state.selected, kUndecided);
}

TEST_F(CWordAlternativesTest, ExcludeAttrWithFirstExcludesOnlyTheFirstFittingReading) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  word.ExcludeAttr(Trans(kTransFirst), Pos(1));
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(State(word).selected, kUndecided);

  word.ExcludeAttr(Trans(kTransLast), Pos(1));
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(State(word).selected, 2u);

  // The only open reading is never excluded.
  CWordRef single = m_lexicon.LookupWord(CPoolString("light"));
  single.SetAttr(Trans(kTransAllOpen), Pos(4));
  single.ExcludeAttr(Trans(kTransFirst), Pos(4));
  EXPECT_EQ(State(single).excluded, (std::vector<bool>{true, true, false}));
}

TEST_F(CWordAlternativesTest, NumberedReadingActsAloneAndExcludesNothing) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  word.SetAttr(Trans(2), Pos(1));
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(State(word).selected, kUndecided);
}

TEST_F(CWordAlternativesTest, TestsChooseTheirReadingsByTransIndex) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  // Reading 2 is excluded; the last open one is the verb.
  word.GetWord()->SetExcluded(2, true);
  EXPECT_TRUE(word.IsAttr(Trans(kTransLast), Pos(3)));
  EXPECT_TRUE(word.IsAttr(Trans(kTransFirst), Pos(1)));
  EXPECT_FALSE(word.IsAttr(Trans(kTransAllOpen), Pos(1)));  // every open reading
  EXPECT_TRUE(word.HasAttr(Trans(kTransAllOpen), Pos(1)));  // some open reading
  EXPECT_TRUE(word.IsAttr(Trans(1), Pos(1)));
  EXPECT_FALSE(word.IsAttr(Trans(3), Pos(4)));  // excluded
  EXPECT_FALSE(word.IsAttr(Trans(9), Pos(4)));
  EXPECT_TRUE(word.IsAttr(Trans(kTransOfPos, 3), Text("encender")));
  EXPECT_FALSE(word.IsAttr(Trans(kTransOfPos, 4), Pos(4)));  // no open adjective

  // An empty word: IsAttr with Trans 0 is false, HasAttr too.
  CWordRef empty;
  empty.Detach();
  EXPECT_FALSE(empty.IsAttr(Trans(kTransAllOpen), Pos(0)));
  EXPECT_FALSE(CWordRef().HasAttr(Trans(kTransAllOpen), Pos(0)));
}

TEST_F(CWordAlternativesTest, SynthAttrWithFirstIsNullButTheRecordIsTheFirstOpenOne) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  word.GetWord()->SetExcluded(0, true);
  EXPECT_TRUE(word.GetSynthAttr(Trans(kTransFirst), kSlotWord).IsNull());
  EXPECT_EQ(Str(word.GetSynthAttr(Trans(kTransAllOpen), kSlotWord).ToString()), "light");
  EXPECT_EQ(word.GetLexRecord(Trans(kTransFirst)).GetPartOfSpeech(), 3);
  EXPECT_TRUE(word.GetLexRecord(Trans(1)).IsEmpty());  // excluded

  word.SetSynthAttr(Trans(kTransAllOpen), 20, CRuleValue::FromInt(9));
  EXPECT_EQ(word.GetSynthAttr(Trans(2), 20).ToInt(), 9);
  EXPECT_EQ(word.GetSynthAttr(Trans(3), 20).ToInt(), 9);
  EXPECT_EQ(word.GetWord()->GetReading(0).GetSynthAttr(CNodePath(), 20).ToInt(), 0);
}

TEST_F(CWordAlternativesTest, GuessesRaiseScoresAndDescribeNamesTheBestReading) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  EXPECT_EQ(Str(word.Describe(false)), "Word(Unknown((light, luz), 0))");

  word.GuessAttr(Trans(kTransAllOpen), Pos(4), 30);
  word.GuessAttr(Trans(kTransAllOpen), Pos(4), 10);  // never lowers
  EXPECT_EQ(word.GetWord()->GetScore(2), 30);
  EXPECT_EQ(word.GetWord()->GetScore(0), 0);
  EXPECT_EQ(Str(word.Describe(false)), "Word(Unknown((light, ligero), 30))");

  for (uint32_t i = 0; i < 3; ++i)
    word.GetWord()->SetScore(i, -32000);
  EXPECT_EQ(Str(word.Describe(false)), "Word(Unknown((light, luz), -32000))");
}

TEST_F(CWordAlternativesTest, DisambiguateKeepsTheBestReadingsPartOfSpeech) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  word.GuessAttr(Trans(kTransAllOpen), Pos(1), 5);
  word.Disambiguate(CNodePath(), m_target);
  // Both nouns are kept, so the word stays undecided.
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(State(word).selected, kUndecided);
  EXPECT_TRUE(word.GetWord()->IsDisambiguated());

  // A second run only selects the best reading.
  word.GuessAttr(Trans(kTransAllOpen), Text("bote"), 8);
  word.Disambiguate(CNodePath(), m_target);
  EXPECT_EQ(State(word).selected, 1u);
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, false, true}));
}

TEST_F(CWordAlternativesTest, DisambiguateResolvesWhenOneReadingMatchesAndLooksItUp) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  word.Disambiguate(CNodePath(), m_target);
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(State(word).selected, 0u);
  // The remaining reading was disambiguated against the target lexicon.
  EXPECT_EQ(Str(word.GetLexRecord(CNodePath::OnSide(kSideTarget)).GetSecondText()), "light");
}

TEST_F(CWordAlternativesTest, DisambiguateKeepsOnlyReadingsWithTheBestReadingsProperBit) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("Paris"));
  word.Disambiguate(CNodePath(), m_target);
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, true}));
  EXPECT_EQ(State(word).selected, 0u);
}

TEST_F(CWordAlternativesTest, DisambiguateOnACompoundPartNeverClosesTheBestReading) {
  // Reading 1, the best, is a compound whose first part is a noun and whose
  // head is a verb; the path names the first part.
  auto literal = [](const char* text, uint8_t partOfSpeech, const char* translation) {
    CWordRef word;
    word.SetLiteral(CPoolString(text), partOfSpeech, false, CPoolString(translation),
                    kLanguageEnglish, kLanguageSpanish);
    return word;
  };
  CReadingRef compound(NewObject<CCompoundReading>());
  compound.AppendCompound(literal("car", 1, "auto"));
  compound.AppendCompound(literal("go", 3, "ir"));
  CNodePath firstPart;
  firstPart.SetPairIndex(1);

  struct Case {
    uint8_t otherPartOfSpeech;
    std::vector<bool> excluded;
  };
  for (const Case& c : {Case{1, {false, false}}, Case{3, {true, false}}}) {
    CWordRef word = literal("car", c.otherPartOfSpeech, "auto");
    word.AddReading(compound);
    word.GetWord()->SetScore(1, 10);
    word.Disambiguate(firstPart, m_target);
    EXPECT_EQ(State(word).excluded, c.excluded) << int(c.otherPartOfSpeech);
    if (c.excluded[0]) {
      EXPECT_EQ(State(word).selected, 1u);
    }
  }
}

TEST_F(CWordAlternativesTest, CopiesOfAWordChangeIndependently) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  CWordRef copy(word);
  EXPECT_EQ(copy.GetWord(), word.GetWord());
  copy.SetAttr(Trans(kTransAllOpen), Pos(3));
  EXPECT_NE(copy.GetWord(), word.GetWord());
  EXPECT_EQ(State(copy).selected, 1u);
  EXPECT_EQ(State(word).selected, kUndecided);
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{false, false, false}));
}

TEST_F(CWordAlternativesTest, SetLiteralNeverChangesEarlierCopies) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  CWordRef copy(word);
  copy.SetLiteral(CPoolString("xyzzy"), 1, false, CPoolString(), kLanguageEnglish,
                  kLanguageSpanish);
  ASSERT_EQ(copy.GetWord()->GetReadingCount(), 1u);
  EXPECT_EQ(Str(copy.Describe(false)), "Word(Unknown((xyzzy, xyzzy), 0))");
  EXPECT_EQ(word.GetWord()->GetReadingCount(), 3u);

  // A word with one reading keeps it in its place, with flag and score cleared.
  copy.SetAttr(Trans(kTransAllOpen), Pos(1));
  copy.GetWord()->SetExcluded(0, true);
  copy.GetWord()->SetScore(0, 5);
  copy.GetWord()->SetLiteral(CPoolString("plugh"), 1, false, CPoolString(), kLanguageEnglish,
                             kLanguageSpanish);
  EXPECT_FALSE(copy.GetWord()->IsExcluded(0));
  EXPECT_EQ(copy.GetWord()->GetScore(0), 0);
  EXPECT_EQ(Str(copy.Describe(false)), "Word(Unknown((plugh, plugh), 0))");
}

TEST_F(CWordAlternativesTest, EmptyHandleAnswersEmptyValues) {
  const CWordRef empty;
  EXPECT_FALSE(empty.IsAttr(CNodePath(), Pos(0)));
  EXPECT_FALSE(empty.IsKnown(CNodePath()));
  EXPECT_FALSE(empty.QueryFirstReading());
  EXPECT_TRUE(empty.GetSynthAttr(CNodePath(), 0).IsNull());
  EXPECT_TRUE(empty.GetLexRecord(CNodePath()).IsEmpty());
  EXPECT_EQ(Str(empty.Describe(false)), "Word()");
  EXPECT_FALSE(empty.AgreesWith(m_lexicon.LookupWord(CPoolString("light")), 64, 64));
}

TEST_F(CWordAlternativesTest, FailedDetachEmptiesTheHandle) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  CWordRef copy(word);
  {
    CAllocationFailureScope refuse;
    copy.SetAttr(Trans(kTransAllOpen), Pos(3));
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_FALSE(copy.IsAttr(Trans(kTransAllOpen), Pos(3)));
  EXPECT_EQ(word.GetWord()->GetReadingCount(), 3u);
}

TEST_F(CWordAlternativesTest, WordsAgreeWhenSomeOpenReadingsAgree) {
  // Literal English readings allow every number and person.
  const auto word = [](std::initializer_list<std::pair<const char*, uint8_t>> readings) {
    CWordRef result;
    for (const auto& [text, partOfSpeech] : readings) {
      CLiteralEntryRef source, target;
      source.SetLiteral(CPoolString(text), partOfSpeech, false, kLanguageEnglish);
      target.SetLiteral(CPoolString(text), partOfSpeech, false, kLanguageSpanish);
      result.AddReading(CReadingRef(source, target));
    }
    return result;
  };
  CWordRef light = word({{"light", 1}, {"light", 3}, {"light", 4}});
  CWordRef can = word({{"can", 1}, {"can", 3}});
  EXPECT_TRUE(light.AgreesWith(can, 4, 3));  // the adjective with the verb
  light.SetAttr(Trans(kTransAllOpen), Pos(1));
  EXPECT_FALSE(light.AgreesWith(can, 4, 3));
  EXPECT_TRUE(light.AgreesWith(can, 1, 1));
  EXPECT_TRUE(light.AgreesWith(can, kAgreeNumberGender, kAgreeNumberGender));
  EXPECT_FALSE(light.AgreesWith(can, kAgreeNumberGender, kAgreePerson));
}

TEST_F(CWordAlternativesTest, QueryFirstReadingLooksAtReadingZeroOnly) {
  CWordRef part = m_lexicon.LookupWord(CPoolString("light"));
  CWordRef word;
  word.AddReading(CReadingRef(NewObject<CCompoundReading>()));
  EXPECT_TRUE(word.GetWord()->IsResolved());  // the only reading is a compound
  word.AddReading(part.GetWord()->GetReading(0));
  EXPECT_FALSE(word.GetWord()->IsResolved());
  word.GetWord()->SetExcluded(0, true);
  EXPECT_TRUE(word.QueryFirstReading());

  EXPECT_FALSE(part.QueryFirstReading());
  CWordRef none;
  none.Detach();
  EXPECT_FALSE(none.QueryFirstReading());
  EXPECT_FALSE(none.IsKnown(CNodePath()));
  EXPECT_TRUE(part.IsKnown(CNodePath()));
}

TEST_F(CWordAlternativesTest, SubtractAttrExcludesReadingsLeftWithoutForms) {
  // The Spanish target records of "can" get the singular forms only; the
  // nouns lose them when the singular is subtracted.
  CNodePath target = Trans(kTransAllOpen);
  target.SetSide(kSideTarget);
  const CAttrArg singular(kMorphQuery, 1, CRuleValue::FromInt(2));
  CFeatureSet forms(0);
  forms.Set(1, 3);

  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  word.SetFeatureSets(target, forms, forms, forms);
  word.SubtractAttr(target, singular);
  EXPECT_EQ(State(word).excluded, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(State(word).selected, kUndecided);

  // When no reading stays open, the last one that did it is opened again.
  CWordRef nouns = m_lexicon.LookupWord(CPoolString("can"));
  nouns.GetWord()->SetExcluded(2, true);
  nouns.SetFeatureSets(target, forms, forms, forms);
  nouns.SubtractAttr(target, singular);
  EXPECT_EQ(State(nouns).excluded, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(State(nouns).selected, 1u);
}

TEST_F(CWordAlternativesTest, PartOfSpeechReadingsOfHasAttrFollowTheArgument) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("light"));
  const CAttrArg verbText(kTextTest, 3, CRuleValue::FromString(CPoolString("encender")));
  const CAttrArg nounText(kTextTest, 1, CRuleValue::FromString(CPoolString("encender")));
  // The path's part of speech (9) plays no part.
  EXPECT_TRUE(word.HasAttr(Trans(kTransOfPos, 9), verbText));
  EXPECT_FALSE(word.HasAttr(Trans(kTransOfPos, 9), nounText));
}

TEST_F(CWordAlternativesTest, GuessesOnlyReachUndecidedWords) {
  CWordRef word = m_lexicon.LookupWord(CPoolString("can"));
  word.GuessAttr(Trans(kTransOfPos, 1), Pos(0), 7);
  EXPECT_EQ(word.GetWord()->GetScore(0), 7);
  EXPECT_EQ(word.GetWord()->GetScore(1), 7);
  EXPECT_EQ(word.GetWord()->GetScore(2), 0);
  word.GuessAttr(Trans(kTransFirst), Pos(0), 9);  // no guess for single readings
  EXPECT_EQ(word.GetWord()->GetScore(0), 7);

  word.SetAttr(Trans(kTransAllOpen), Pos(3));
  word.GuessAttr(Trans(kTransAllOpen), Pos(0), 50);
  EXPECT_EQ(word.GetWord()->GetScore(2), 0);
}
