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

// A reading of an English word with a form set: part of speech,
// translation, and the slot of the source record's form set with its bits.
struct SFormReading {
  uint8_t partOfSpeech;
  const char* translation;
  uint32_t slot;
  uint8_t bits;
};
using FormWord = std::vector<SFormReading>;

// Verbs: slot 1 holds the infinitive (1) and past participle (2), slots 2
// and 3 the persons of the present and of the past (1, 2, 4 first, second,
// third singular; 8, 16, 32 the plural). Nouns: slot 1 singular 1, plural 2.
// Personal pronouns: slot 1 nominative 1, accusative 2, dative 8.
constexpr const char* kLeido =
    "le\xED"
    "do";  // the past participle
const FormWord kRead = {{kPosVerb, "leer", 1, 1},  {kPosVerb, kLeido, 1, 2},
                        {kPosVerb, "leo", 2, 1},   {kPosVerb, "lee", 2, 4},
                        {kPosVerb, "leen", 2, 32}, {kPosVerb, "ley\xF3", 3, 63}};
const FormWord kReads = {{kPosVerb, "lee", 2, 4}, {kPosVerb, "leen", 2, 32}};
const FormWord kFish = {
    {kPosNoun, "pez", 1, 1}, {kPosNoun, "peces", 1, 2}, {kPosVerb, "pescar", 1, 1}};
const FormWord kNews = {{kPosNoun, "noticias", 1, 2}, {kPosNoun, "nuevas", 1, 2}};
const FormWord kHim = {{kPosPPro, "\xE9l", 1, 1}, {kPosPPro, "lo", 1, 2}, {kPosPPro, "le", 1, 8}};

CNodeRef FormWordNode(const FormWord& readings) {
  CWordRef word;
  for (const SFormReading& reading : readings) {
    CDictEntryRef entry;
    entry.CreateWith(CPoolString("word"), reading.partOfSpeech, 0, CFeatureSet(0), CAttrBitSet(),
                     CPoolString("word"), CPoolString(), CPoolString());
    entry.EditSecondText() = CPoolString(reading.translation);
    CLiteralEntryRef source;
    source.TakeFromRecord(CPoolString(), entry, true, kLanguageEnglish);
    CLiteralEntryRef target;
    target.SetLiteral(CPoolString(reading.translation), reading.partOfSpeech, false,
                      kLanguageSpanish);
    CReadingRef pair(source, target);
    // The forms as the loaded record holds them, in all three sets.
    CFeatureSet forms(0);
    forms.Set(reading.slot, reading.bits);
    pair.SetFeatureSets(CNodePath(), forms, forms, forms);
    word.AddReading(pair);
  }
  return NewWordNode(word);
}

Strings Translations(const FormWord& readings) {
  Strings translations;
  for (const SFormReading& reading : readings)
    translations.push_back(reading.translation);
  return translations;
}

TEST(WordItemConstraints, AFormWishKeepsOnlyTheReadingsOfThatForm) {
  struct Case {
    const char* name;
    const FormWord* word;
    uint8_t partOfSpeech;
    uint32_t code;  // which code: 1 tense, 2 number, 3 person, 4 case
    uint32_t value;
    bool marked;
    Strings open;
  };
  const Strings kAllRead = Translations(kRead);
  const Case cases[] = {
      {"the present", &kRead, 0, 1, 1000, true, {"leo", "lee", "leen"}},
      {"the preterite", &kRead, 0, 1, 1003, true, {"ley\xF3"}},
      {"the infinitive", &kRead, 0, 1, 1001, true, {"leer"}},
      {"the past participle", &kRead, 0, 1, 1062, true, {kLeido}},
      // No reading is a gerund: nothing changes.
      {"a tense no reading has", &kRead, 0, 1, 1060, true, kAllRead},
      {"an unmarked present", &kRead, 0, 1, 1000, false, kAllRead},
      // A noun item's number goes by the nominal forms; the verb reading has
      // none to lose and stays.
      {"the singular", &kFish, 0, 2, 1015, true, {"pez", "pescar"}},
      {"the plural", &kFish, 0, 2, 1016, true, {"peces", "pescar"}},
      {"an unmarked singular", &kFish, 0, 2, 1015, false, Translations(kFish)},
      {"a number no reading has", &kNews, kPosNoun, 2, 1015, true, Translations(kNews)},
      // Readings without persons (infinitive, participle) keep their forms.
      {"the first person", &kRead, kPosVerb, 3, 1047, true, {"leer", kLeido, "leo", "ley\xF3"}},
      {"the second person", &kRead, kPosVerb, 3, 1048, true, {"leer", kLeido, "ley\xF3"}},
      {"the third person", &kReads, kPosVerb, 3, 1049, true, {"lee", "leen"}},
      {"an unmarked first person",
       &kRead,
       kPosVerb,
       3,
       1047,
       false,
       {"leer", kLeido, "leo", "ley\xF3"}},
      {"a person no reading has", &kReads, kPosVerb, 3, 1047, true, {"lee", "leen"}},
      {"a person without a verb item", &kRead, 0, 3, 1047, true, kAllRead},
      // The case is looked for among the nominal forms (number and gender),
      // which hold no case: a pronoun's cases are not found and nothing
      // changes.
      {"a case", &kHim, 0, 4, 1035, true, Translations(kHim)},
      {"a case of a pronoun item", &kHim, kPosPPro, 4, 1034, true, Translations(kHim)},
  };
  for (const Case& c : cases) {
    CNodeRef node = FormWordNode(*c.word);
    const Strings all = Translations(*c.word);
    ASSERT_EQ(Open(node, all), all) << c.name;
    CLexItemRef item;
    item.SetPartOfSpeech(c.partOfSpeech);
    item.SetCode(c.code, c.value, c.marked);
    ApplyWordItemConstraints(node, item, CPoolString("word"), 0, CLexiconRef());
    EXPECT_EQ(Open(node, all), c.open) << c.name;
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
