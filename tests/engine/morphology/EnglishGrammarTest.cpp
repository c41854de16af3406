#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NumberNode.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/model/TreeNode.h"
#include "engine/model/WordAlternatives.h"
#include "engine/model/WordNode.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/LanguageGrammars.h"
#include "tests/engine/morphology/GrammarNodes.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// The English test tables with the auxiliaries and see.
const std::string kGrammarSource = std::string(kEnglishSource) + R"(paradigm Verb 43
form 1
step ! ; ; has ; had ; had ; having
paradigm Verb 17
form 1
step ! ; ; does ; did ; done ; doing
paradigm Verb 5
form 1
step ! ; ; ; saw ; seen
step $ ; ; s ; ; ; ing
paradigm PPro 1
form 1
step ! ; ; him ; ; himself
)";

CNodeRef WordNode(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass) {
  return TranslatedWordNode(lemma, partOfSpeech, inflectionClass, kLanguageSpanish,
                            kLanguageEnglish);
}

class EnglishGrammarTest : public MorphologyTree {
protected:
  void SetUp() override {
    MorphologyTree::SetUp();
    PutTables("English.VER", WriteTables(kGrammarSource.c_str()));
    m_grammar = NewObject<CEnglishGrammar>(nullptr, &m_reader);
    ASSERT_TRUE(m_grammar->HasMorphology());
  }
  void TearDown() override {
    DeleteObject(m_grammar);
    MorphologyTree::TearDown();
  }
  CEnglishGrammar* m_grammar = nullptr;
};

struct SVerbCase {
  const char* lemma;
  uint8_t inflectionClass;
  int32_t tense;
  bool negative;
  int32_t modal;
  bool passive;
  bool perfect;
  bool progressive;
  const char* aux;
  const char* target;
};

TEST_F(EnglishGrammarTest, VerbGroups) {
  const SVerbCase cases[] = {
      {"go", 41, kValPresent, false, 0, false, false, false, "", "goes"},
      {"be", 32, kValPresent, false, 0, false, false, false, "is", ""},
      {"go", 41, kValPastTense, true, 0, false, false, false, "didn't", "go"},
      {"be", 32, kValPresent, true, 0, false, false, false, "", "is not"},
      {"go", 41, kValPresent, true, kModalWill, false, false, false, "won't", "go"},
      {"go", 41, kValPresent, true, kModalCan, false, false, false, "can not", "go"},
      {"see", 5, kValPresent, false, kModalWill, true, true, true, "will", "have been being seen"},
      {"go", 41, kValPresent, false, kModalGoingTo, false, false, false, "is", "going to go"},
      {"go", 41, kValPresent, true, kModalWollen, false, false, false, "doesn't", "want to go"},
      {"go", 41, kValImperfect, false, kModalMust, false, false, false, "had to", "go"},
      {"go", 41, kValGerund, true, 0, false, false, false, "", "not going"},
      // Negated infinitives and participles take "not" in front.
      {"go", 41, kValInfinitive, true, 0, false, false, false, "", "not go"},
      {"see", 5, kValPastParticiple, true, 0, false, false, false, "", "not seen"},
      {"see", 5, kValInfinitive, true, 0, true, false, false, "not be", "seen"},
      {"go", 41, kValInfinitive, true, kModalTo, false, false, false, "not to", "go"},
      {"stop", 1, kValPastTense, false, 0, false, false, false, "", "stopped"},
      {"go", 41, kValPresent, false, kModalDo, false, false, false, "does", "go"},
  };
  for (const SVerbCase& c : cases) {
    SCOPED_TRACE(std::string(c.lemma) + " aux " + c.aux + " target " + c.target);
    CNodeRef node = WordNode(c.lemma, kPosVerb, c.inflectionClass);
    SetInt(node, kAttrTense, c.tense);
    if (c.negative)
      SetInt(node, kAttrNegative, kValTrue);
    if (c.modal != 0)
      SetInt(node, kAttrModal, c.modal);
    if (c.passive)
      SetInt(node, kAttrVoice, kValPassive);
    if (c.perfect)
      SetInt(node, kAttrPerfect, kValTrue);
    if (c.progressive)
      SetInt(node, kAttrProgressive, kValTrue);
    m_grammar->BuildVerbGroup(node, CNodeRef(), nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrAux), c.aux);
    EXPECT_EQ(Attr(node, kAttrTargetWord), c.target);
    EXPECT_EQ(SynthInt(node, kAttrMorphologyDone), kValTrue);
  }
}

TEST_F(EnglishGrammarTest, FiniteFormsOfBeAndOfVerbsWithoutClass) {
  const CDictEntryRef be = CompanionRecord(CPoolString("be"), kPosVerb, 0);
  const char* present[] = {"", "am", "are", "is", "are", "are", "are"};
  for (uint32_t person = 1; person <= 6; ++person)
    EXPECT_EQ(Text(m_grammar->FiniteForm(CPoolString("be"), be, 1, 1, person)), present[person]);
  EXPECT_EQ(Text(m_grammar->FiniteForm(CPoolString("be"), be, 2, 1, 3)), "was");
  EXPECT_EQ(Text(m_grammar->FiniteForm(CPoolString("be"), be, 2, 1, 2)), "were");
  const CDictEntryRef plain = CompanionRecord(CPoolString("walk"), kPosVerb, 0);
  EXPECT_EQ(Text(m_grammar->FiniteForm(CPoolString("walk"), plain, 1, 1, 3)), "walk");
  EXPECT_EQ(Text(m_grammar->FiniteForm(CPoolString("walk"), plain, 3, 3, 3)), "walk");
}

TEST_F(EnglishGrammarTest, InflectWords) {
  struct SCase {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t attr;
    int32_t value;
    bool possessive;
    const char* result;
  } cases[] = {
      {"house", kPosNoun, 1, kAttrNumber, kValPlural, false, "houses"},
      {"house", kPosNoun, 1, kAttrNumber, 0, false, "house"},
      {"child", kPosNoun, 2, kAttrNumber, kValPlural, false, "children"},
      {"city", kPosNoun, 3, kAttrNumber, kValPlural, false, "cities"},
      {"child", kPosNoun, 2, kAttrNumber, kValPlural, true, "children's"},
      {"city", kPosNoun, 3, kAttrNumber, 0, true, "city's"},
      {"big", kPosAdjective, 2, kAttrComparison, kValComparative, false, "bigger"},
      {"big", kPosAdjective, 2, kAttrComparison, kValSuperlative, false, "biggest"},
      {"big", kPosAdjective, 2, kAttrComparison, 0, false, "big"},
      {"he", kPosPPro, 1, kAttrCase, kValNominative, false, "he"},
      {"he", kPosPPro, 1, kAttrCase, 1035, false, "him"},
      {"he", kPosPPro, 1, kAttrCase, kValReflexive, false, "himself"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.result);
    CNodeRef node = WordNode(c.lemma, c.partOfSpeech, c.inflectionClass);
    if (c.value != 0)
      SetInt(node, c.attr, c.value);
    if (c.possessive)
      SetInt(node, kAttrIsPossessive, kValTrue);
    m_grammar->InflectWord(node, CNodeRef(), nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrTargetWord), c.result);
    EXPECT_EQ(SynthInt(node, kAttrMorphologyDone), kValTrue);
  }
}

TEST_F(EnglishGrammarTest, TargetExpressionsAndEmptyValues) {
  CNodeRef node = WordNode("house", kPosNoun, 1);
  node.SetSynthAttr(kTarget, kAttrPrecedingWords, CRuleValue::FromString(CPoolString("0")));
  node.SetSynthAttr(kTarget, kAttrTrailingWords, CRuleValue::FromString(CPoolString("0")));
  SetInt(node, kAttrNumber, kValPlural);
  m_grammar->InflectWord(node, CNodeRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(node, kAttrTargetWord), "houses");
  EXPECT_EQ(Attr(node, kAttrTrailingWords), "");
  EXPECT_EQ(Attr(node, kAttrPrecedingWords), "");

  // Without a mark no word of an expression is inflected.
  CNodeRef expression = WordNode("mother", kPosNoun, 1);
  expression.SetSynthAttr(kTarget, kAttrTrailingWords, CRuleValue::FromString(CPoolString("in law")));
  SetInt(expression, kAttrNumber, kValPlural);
  m_grammar->InflectWord(expression, CNodeRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(expression, kAttrTargetWord), "mother in law");

  // A class without paradigm leaves the lemma.
  CNodeRef unknown = WordNode("sheep", kPosNoun, 9);
  SetInt(unknown, kAttrNumber, kValPlural);
  m_grammar->InflectWord(unknown, CNodeRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(unknown, kAttrTargetWord), "sheep");

  const std::string longWord(300, 'x');
  CNodeRef big = WordNode(longWord.c_str(), kPosNoun, 1);
  SetInt(big, kAttrNumber, kValPlural);
  m_grammar->InflectWord(big, CNodeRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(big, kAttrTargetWord), longWord + "s");
  CNodeRef bigVerb = WordNode(longWord.c_str(), kPosVerb, 1);
  SetInt(bigVerb, kAttrTense, kValPresent);
  m_grammar->BuildVerbGroup(bigVerb, CNodeRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(bigVerb, kAttrTargetWord), longWord + "s");
}

// A target lexicon that holds "mother" as a noun of class 1 and "in" as a
// preposition.
class CHeadwordLexicon : public CLexicon {
public:
  CHeadwordLexicon() : CLexicon(kLanguageEnglish, kLanguageSpanish) {}
  bool LookupHeadword(const CPoolString& word, CLexEntryRef& entries, bool) override {
    entries.Reset();
    const bool mother = word.Compare("mother", kCompareExact) == kCompareEqual;
    const bool in = word.Compare("in", kCompareExact) == kCompareEqual;
    if (!mother && !in)
      return false;
    CDictEntryRef entry;
    entry.CreateWith(word, mother ? kPosNoun : kPosPreposition, mother ? 1 : 0, CFeatureSet(0),
                     CAttrBitSet(), word, CPoolString(), CPoolString());
    entries.AddEntry(entry);
    return true;
  }
};

TEST_F(EnglishGrammarTest, MarkedWordsOfTargetExpressions) {
  CLexiconRef lexicon(NewObject<CHeadwordLexicon>());
  struct SCase {
    const char* lemma;
    const char* trailing;
    bool plural;
    const char* result;
  } cases[] = {
      {"mother*", "in law", true, "mothers in law"},
      {"mother*", "in law", false, "mother in law"},
      {"mother", "in law", true, "mother in law"},
      {"mother", "in* law*", true, "mothers in law"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.result);
    CNodeRef node = WordNode(c.lemma, kPosNoun, 0);
    node.SetSynthAttr(kTarget, kAttrTrailingWords, CRuleValue::FromString(CPoolString(c.trailing)));
    if (c.plural)
      SetInt(node, kAttrNumber, kValPlural);
    m_grammar->InflectWord(node, CNodeRef(), &lexicon, nullptr);
    EXPECT_EQ(Attr(node, kAttrTargetWord), c.result);
  }

  // A single word with Modal2 is still inflected.
  CNodeRef marked = WordNode("house", kPosNoun, 1);
  SetInt(marked, kAttrModal2, 1);
  SetInt(marked, kAttrNumber, kValPlural);
  m_grammar->InflectWord(marked, CNodeRef(), &lexicon, nullptr);
  EXPECT_EQ(Attr(marked, kAttrTargetWord), "houses");
}

TEST_F(EnglishGrammarTest, NumberNodesTakeOrdinalEndings) {
  const std::pair<const char*, const char*> cases[] = {
      {"21", "21st"}, {"11", "11th"}, {"12", "12th"}, {"13", "13th"}, {"111", "111th"},
      {"22", "22nd"}, {"100", "100th"},
  };
  for (const auto& [digits, ordinal] : cases) {
    CNodeRef node = NewNumberNode(CPoolString(digits), kLanguageEnglish);
    if (!node.Describe(false).StartsWith(CPoolString("Number")))
      GTEST_SKIP() << "number nodes describe themselves otherwise";
    node.SetSynthAttr(kTarget, kAttrWord, CRuleValue::FromString(CPoolString(digits)));
    SetInt(node, kAttrSynthOrdinal, 1);
    m_grammar->InflectWord(node, CNodeRef(), nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrTargetWord), ordinal);
    EXPECT_EQ(SynthInt(node, kAttrMorphologyDone), kValTrue);
  }
  CNodeRef plain = NewNumberNode(CPoolString("7"), kLanguageEnglish);
  plain.SetSynthAttr(kTarget, kAttrWord, CRuleValue::FromString(CPoolString("7")));
  m_grammar->InflectWord(plain, CNodeRef(), nullptr, nullptr);
  EXPECT_NE(SynthInt(plain, kAttrMorphologyDone), kValTrue);
}

TEST(EnglishWords, OrdinalsModalsAndContractions) {
  const std::pair<const char*, const char*> ordinals[] = {
      {"1", "1st"},    {"2", "2nd"},    {"3", "3rd"},   {"4", "4th"},     {"11", "11th"},
      {"12", "12th"},  {"13", "13th"},  {"21", "21st"}, {"22", "22nd"},   {"100", "100th"},
      {"111", "111th"}, {"112", "112th"}, {"123", "123rd"},
  };
  for (const auto& [digits, ordinal] : ordinals)
    EXPECT_EQ(Text(EnglishOrdinal(CPoolString(digits))), ordinal) << digits;
  EXPECT_EQ(Text(EnglishModalWord(kModalUsedTo)), "used to");
  EXPECT_EQ(Text(EnglishModalWord(kModalTo)), "to");
  EXPECT_EQ(Text(EnglishModalWord(kModalWollen)), "");
  EXPECT_EQ(Text(EnglishNegativeContraction(CPoolString("does not"))), "doesn't");
  EXPECT_EQ(Text(EnglishNegativeContraction(CPoolString("can not"))), "can not");
  EXPECT_EQ(Text(EnglishNegativeContraction(CPoolString("Do not"))), "Do not");
}

}  // namespace
