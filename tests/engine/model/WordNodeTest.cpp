#include "engine/model/WordNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/Lexicon.h"
#include "engine/model/RootNode.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

const CRuleValue kTrue = CRuleValue::FromInt(1008);

CWordRef Literal(const char* source, const char* target) {
  CWordRef word;
  word.SetLiteral(CPoolString(source), 1, false, CPoolString(target), kLanguageEnglish,
                  kLanguageSpanish);
  return word;
}

}  // namespace

TEST(CWordNode, GetTextAppliesHiddenTrailingWordsAndCapitals) {
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  struct Case {
    const char* targetWord;
    bool hidden;
    const char* trailing;
    bool capitalized;
    bool allCaps;
    const char* expected;
  };
  const Case cases[] = {
      {"casa", false, nullptr, false, false, "casa"},
      {"  casa ", false, nullptr, false, false, "casa"},
      {"casa", true, nullptr, false, false, ""},
      {"casa", true, "blanca", false, false, "blanca"},
      {"casa", false, "blanca", false, false, "casa blanca"},
      {"casa", false, "", false, false, "casa"},
      {"\xE9xito", false, nullptr, true, false, "\xC9xito"},
      {"`agua", false, nullptr, true, false, "`Agua"},
      {"`", false, nullptr, true, false, "`"},
      {"casa", false, "blanca", true, true, "CASA BLANCA"},
      {"ma\xF1"
       "ana",
       false, nullptr, false, true,
       "MA\xD1"
       "ANA"},
  };
  for (const Case& c : cases) {
    CNodeRef node = NewWordNode(Literal("house", "casa"));
    node.SetSynthAttr(target, kSlotTargetWord, CRuleValue::FromString(CPoolString(c.targetWord)));
    if (c.hidden)
      node.SetSynthAttr(target, 7, kTrue);
    if (c.trailing != nullptr)
      node.SetSynthAttr(target, kSlotTrailingWords,
                        CRuleValue::FromString(CPoolString(c.trailing)));
    if (c.capitalized)
      node.SetSynthAttr(target, 10, kTrue);
    if (c.allCaps)
      node.SetSynthAttr(target, 11, kTrue);
    EXPECT_EQ(Str(node.GetText()), c.expected) << c.targetWord;
  }
}

TEST(CWordNode, AttributeOperationsReachTheWordWithoutTouchingSharedCopies) {
  CWordRef word = Literal("house", "casa");
  CNodeRef node = NewWordNode(word);
  EXPECT_EQ(node.GetType(), kNodeWord);
  EXPECT_EQ(node.GetClassId(), kClassWordNode);
  EXPECT_TRUE(node.IsAttr(CNodePath(), CAttrArg(kPosTest, 1, CRuleValue())));
  node.SetSynthAttr(CNodePath(), 5, CRuleValue::FromInt(3));
  EXPECT_EQ(node.GetSynthAttr(CNodePath(), 5).ToInt(), 3);
  EXPECT_EQ(node.GetWord().GetSynthAttr(CNodePath(), 5).ToInt(), 3);
  EXPECT_NE(word.GetSynthAttr(CNodePath(), 5).ToInt(), 3);
  EXPECT_EQ(Str(node.Describe(false)), Str(node.GetWord().Describe(false)));
}

TEST(CWordNode, ChangeWordOnTheSourceSideKeepsPartsOfSpeechAndValues) {
  CLexiconRef lexicon = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                                        {{"light", 1, "luz"},
                                         {"light", 3, "encender"},
                                         {"lamp", 1, "l\xE1mpara"},
                                         {"lamp", 3, "alumbrar"},
                                         {"lamp", 4, "luminoso"}});
  CLexiconRef target;
  CNodeRef node = NewWordNode(lexicon.LookupWord(CPoolString("light")));
  node.SetSynthAttr(CNodePath(), 5, CRuleValue::FromInt(9));
  node.SetSynthAttr(CNodePath::OnSide(kSideTarget), 6, CRuleValue::FromInt(4));
  node.ChangeWord(CNodePath(), CPoolString("lamp"), lexicon, target);

  // The adjective reading of the new word is excluded: the old word had none.
  const CWordRef changed = node.GetWord();
  ASSERT_EQ(changed.GetWord()->GetReadingCount(), 3u);
  EXPECT_TRUE(changed.GetWord()->IsExcluded(2));
  EXPECT_FALSE(node.HasAttr(CNodePath(), CAttrArg(kPosTest, 4, CRuleValue())));
  EXPECT_EQ(node.GetSynthAttr(CNodePath(), 5).ToInt(), 9);
  EXPECT_EQ(node.GetSynthAttr(CNodePath::OnSide(kSideTarget), 6).ToInt(), 4);
  EXPECT_EQ(Str(node.GetSynthAttr(CNodePath(), kSlotWord).ToString()), "light");
}

TEST(CWordNode, ParticleTestNeedsAWordNodeThatIsAVerb) {
  CLexiconRef lexicon = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish, {{"up", 5, "arriba"}});
  CNodeRef particle = NewWordNode(Literal("up", "arriba"));
  CNodeRef noun = NewWordNode(Literal("house", "casa"));
  EXPECT_FALSE(particle.IsParticleOf(noun, lexicon));
  EXPECT_FALSE(particle.IsParticleOf(NewRootNode(), lexicon));
  EXPECT_FALSE(particle.IsParticleOf(CNodeRef(), lexicon));
}

TEST(CWordNode, AgreementIsAnsweredByWordNodesOnly) {
  CNodeRef a = NewWordNode(Literal("house", "casa"));
  CNodeRef root = NewRootNode();
  EXPECT_FALSE(a.AgreesWith(root, 1, 1));
  EXPECT_FALSE(a.AgreesWithWord(root, 1, 1));
}
