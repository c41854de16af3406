#include "engine/api/WordItemConstraints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/SentencePipeline.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/CompoundReading.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

using Strings = std::vector<std::string>;

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CLexiconRef Lexicon() {
  return MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                         {{"bank", kPosNoun, "banco"},
                          {"bank", kPosNoun, "orilla"},
                          {"bank", kPosVerb, "depositar"},
                          {"bank", kPosVerb, "ingresar"},
                          {"cat", kPosNoun, "gato"}});
}

// Which of the word's translations are still open, in reading order.
Strings Open(const CNodeRef& node, const Strings& translations) {
  Strings open;
  for (const std::string& translation : translations) {
    if (node.HasAttr(CNodePath(),
                     CAttrArg(kTextTest, 0, CRuleValue::FromString(translation.c_str()))))
      open.push_back(translation);
  }
  return open;
}

const Strings kBank = {"banco", "orilla", "depositar", "ingresar"};

struct SSentence {
  CNodeRef root = NewRootNode();
  CNodeRef node;
};

SSentence Sentence(const CLexiconRef& lexicon, const char* word) {
  SSentence sentence;
  sentence.root.AppendChild(NewBoundaryNode(true));
  sentence.node = NewWordNode(lexicon.LookupWord(CPoolString(word)));
  sentence.root.AppendChild(sentence.node);
  sentence.node.SetSynthAttr(CNodePath(), kSlotFormatData, CRuleValue::FromString(" "));
  sentence.root.AppendChild(NewBoundaryNode(false));
  return sentence;
}

TEST(WordItemConstraints, AnItemKeepsOnlyTheReadingsItAllows) {
  struct Case {
    const char* name;
    uint8_t partOfSpeech;
    const char* second;
    uint32_t tense;
    bool tenseMarked;
    Strings open;
  };
  const Case cases[] = {
      {"nothing asked", 0, "", 0, false, kBank},
      {"a part of speech", kPosVerb, "", 0, false, {"depositar", "ingresar"}},
      {"a part of speech the word lacks", kPosAdjective, "", 0, false, kBank},
      {"a source text", kPosNoun, "orilla", 0, false, {"orilla"}},
      {"a source text of another part of speech",
       kPosVerb,
       "orilla",
       0,
       false,
       {"depositar", "ingresar"}},
      {"a text no reading has", 0, "zzz", 0, false, kBank},
      // No reading has the future: the tense changes nothing, marked or not.
      {"a tense the word lacks", 0, "", 1045, true, kBank},
      {"an unmarked tense", 0, "", 1045, false, kBank},
      {"a tense not in the table", 0, "", 1234, true, kBank},
  };
  const CLexiconRef lexicon = Lexicon();
  for (const Case& c : cases) {
    SSentence sentence = Sentence(lexicon, "bank");
    CLexItemRef item;
    item.SetPartOfSpeech(c.partOfSpeech);
    item.SetText2(CPoolString(c.second));
    item.SetCode1(c.tense, c.tenseMarked);
    item.SetCode3(1047, false);
    ApplyWordItemConstraints(sentence.node, item, CPoolString("bank"), 0, lexicon);
    EXPECT_EQ(Open(sentence.node, kBank), c.open) << c.name;
    EXPECT_EQ(sentence.node.GetSynthAttr(CNodePath(), kSlotPreventLexical).ToInt(), 0) << c.name;
  }
}

TEST(WordItemConstraints, OptionsALeaveTheWordAsItStandsAndBKeepsItFromLexicalRules) {
  const CLexiconRef lexicon = Lexicon();
  SSentence literal = Sentence(lexicon, "bank");
  CLexItemRef item;
  item.SetOptionA(true);
  ApplyWordItemConstraints(literal.node, item, CPoolString("Bank"), 4, lexicon);
  // The node is replaced in the tree by a word of one reading, the entry
  // text on both sides.
  EXPECT_TRUE(literal.root.GetChild(2).IsSameNode(literal.node));
  EXPECT_EQ(literal.root.GetChildCount(), 3u);
  EXPECT_EQ(Open(literal.node, kBank), Strings{});
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  EXPECT_EQ(Text(literal.node.GetLexRecord(CNodePath()).GetFirstText()), "Bank");
  EXPECT_EQ(Text(literal.node.GetLexRecord(target).GetFirstText()), "Bank");
  EXPECT_EQ(literal.node.GetSynthAttr(CNodePath(), kSlotSupplementId).ToInt(), 5);
  EXPECT_EQ(literal.node.GetSynthAttr(CNodePath(), kSlotPreventLexical).ToInt(), kRuleTrue);
  EXPECT_NE(literal.node.GetSynthAttr(CNodePath(), kSlotFormatData).GetKind(), kValueString);

  SSentence kept = Sentence(lexicon, "bank");
  CLexItemRef optionB;
  optionB.SetOptionB(true);
  ApplyWordItemConstraints(kept.node, optionB, CPoolString("bank"), 0, lexicon);
  EXPECT_EQ(kept.node.GetSynthAttr(CNodePath(), kSlotPreventLexical).ToInt(), kRuleTrue);
  EXPECT_EQ(Open(kept.node, kBank), kBank);
}

// A word node over one compound reading of two parts: "house" (casa) and
// the head "sells" (vende or vendió).
CNodeRef CompoundNode() {
  const CLexiconRef parts = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                                            {{"house", kPosNoun, "casa"},
                                             {"sells", kPosVerb, "vende"},
                                             {"sells", kPosVerb, "vendi\xF3"}});
  CCompoundReading* compound = NewObject<CCompoundReading>();
  compound->AppendCompound(parts.LookupWord(CPoolString("house")));
  compound->AppendCompound(parts.LookupWord(CPoolString("sells")));
  CWordRef word;
  word.AddReading(CReadingRef(compound));
  return NewWordNode(word);
}

TEST(WordItemConstraints, APartListRestrictsTheWordsParts) {
  const Strings sells = {"vende", "vendi\xF3"};
  struct Case {
    const char* second;
    Strings open;
  };
  for (auto [second, open] : {Case{"#Bcasa--vende", {"vende"}},
                              {"#Bcasa--vendi\xF3", {"vendi\xF3"}},
                              {"Bcasa--vende", sells},
                              {"vende", sells}}) {
    CNodeRef node = CompoundNode();
    ASSERT_TRUE(node.GetWord().QueryFirstReading());
    CLexItemRef item;
    item.SetPartOfSpeech(kPosVerb);
    item.SetText2(CPoolString(second));
    ApplyWordItemConstraints(node, item, CPoolString("housesells"), 0, CLexiconRef());
    EXPECT_EQ(Open(node, sells), open) << second;
  }
}

CStringPairListRef Words(const Strings& words) {
  CStringPairListRef list;
  for (const std::string& word : words)
    list.AppendPair(CPoolString(word.c_str()), CPoolString(" "));
  return list;
}

TEST(WordItemConstraints, AContextKeptAcrossTwoRunsPinsTheSecondRunsChoice) {
  const CLexiconRef lexicon = Lexicon();
  CContextRef context;
  {
    CPipelineSentenceText first(kLanguageEnglish, kLanguageSpanish, lexicon, &context);
    first.PrepareSource(Words({"cat", "bank"}));
    const CNodeRef bank = first.GetRoot().GetChild(3);
    ASSERT_EQ(Open(bank, kBank), kBank);
    // What the rules chose in the first run: the river bank.
    bank.SetAttr(CNodePath(), CAttrArg(kTextTest, kPosNoun, CRuleValue::FromString("orilla")));
    bank.SetSynthAttr(CNodePath::OnSide(kSideTarget), kSlotTargetWord,
                      CRuleValue::FromString("orilla"));
    CStringPairListRef output;
    first.AssembleTarget(output);
    EXPECT_EQ(Text(context.GetItem(1).GetText2()), "orilla");
    EXPECT_EQ(context.GetItem(1).GetPartOfSpeech(), kPosNoun);
  }
  CPipelineSentenceText second(kLanguageEnglish, kLanguageSpanish, lexicon, &context);
  second.PrepareSource(Words({"cat", "bank"}));
  EXPECT_EQ(Open(second.GetRoot().GetChild(3), kBank), Strings{"orilla"});
  // Another sentence at that position forgets the wish.
  CPipelineSentenceText third(kLanguageEnglish, kLanguageSpanish, lexicon, &context);
  third.PrepareSource(Words({"bank", "cat"}));
  EXPECT_EQ(Open(third.GetRoot().GetChild(2), kBank), kBank);
}

}  // namespace
