#include "engine/rules/RulesPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/SentencePipeline.h"
#include "engine/base/Errors.h"
#include "engine/model/GroupNode.h"
#include "engine/model/OptionSet.h"
#include "engine/model/RootNode.h"
#include "engine/rules/RuleTrace.h"
#include "engine/rules/SentenceText.h"
#include "platform/Heap.h"
#include "tests/engine/api/PassRules.h"
#include "tests/engine/model/OptionFileText.h"

namespace {

using namespace optiontext;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class RulesPassTest : public OptionFileTree {
protected:
  void SetUp() override {
    OptionFileTree::SetUp();
    m_previousCompiler = SetProcedureCompiler(&compiler);
    m_previousMaker = SetSentenceTextMaker(&pipeline);
  }
  void TearDown() override {
    SetSentenceTextMaker(m_previousMaker);
    SetProcedureCompiler(m_previousCompiler);
    OptionFileTree::TearDown();
  }

  // The direction's options with the three the pass reads.
  COptionSet Options(const char* gender, const char* audience, const char* address) {
    COptionFileRef file = Load(
        File({Option(English("Author Gender"),
                     {English("Masculine"), English("Feminine"), English("feminine")}, "0"),
              Option(English("Audience"), {English("Direct Audience"), English("Indirect")}, "1"),
              Option(English("Address"),
                     {English(""), English("Formal"), English("Formal Feminine"), English("formal"),
                      English("Informal Plural")},
                     "0")}));
    EXPECT_EQ(file.GetError(), 0);
    COptionSet options(file, kLanguageEnglish);
    options.SetValueByText("Author Gender", gender);
    options.SetValueByText("Audience", audience);
    options.SetValueByText("Address", address);
    return options;
  }

  struct SDeletePass {
    void operator()(CRulesPass* pass) const { DeleteObject(pass); }
  };
  using PassPtr = std::unique_ptr<CRulesPass, SDeletePass>;

  PassPtr NewPass() {
    PassPtr pass(NewObject<CRulesPass>(CPoolString("englspan.GPR"), kLanguageEnglish,
                                       kLanguageSpanish, &rulesetCache, &keyedCache));
    pass->SetSourceLexicon(PassLexicon());
    pass->SetTargetLexicon(CLexiconRef());
    return pass;
  }

  static CStringPairListRef Words(const Pairs& pairs, const char* extra = "") {
    CStringPairListRef list;
    for (const auto& [text, data] : pairs)
      list.AppendPair(CPoolString(text.c_str()), CPoolString(data.c_str()));
    list.SetExtra(CPoolString(extra));
    return list;
  }
  static Pairs PairsOf(const CStringPairListRef& list) {
    Pairs pairs;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
      pairs.emplace_back(Text(list.GetFirst(i)), Text(list.GetSecond(i)));
    return pairs;
  }

  CImageCompiler compiler;
  CSentencePipeline pipeline;
  CRulesetCache rulesetCache;
  CKeyedRuleCache keyedCache;
  const Pairs sentence = {{"The", " "}, {"cat", " "}, {"sleeps", ""}, {".", ""}};

private:
  CProcedureCompiler* m_previousCompiler = nullptr;
  CSentenceTextMaker* m_previousMaker = nullptr;
};

TEST_F(RulesPassTest, TranslatesASentenceThroughMainAndItsRulesets) {
  ASSERT_EQ(WritePassRules(compiler), 0);
  struct Case {
    const char* gender;
    Pairs output;
  };
  const Case cases[] = {
      {"Feminine", {{"El", " "}, {"gata", " "}, {"duerme", ""}, {".", ""}}},
      {"Masculine", {{"El", " "}, {"gato", " "}, {"duerme", ""}, {".", ""}}},
      {"feminine", {{"El", " "}, {"gato", " "}, {"duerme", ""}, {".", ""}}},
  };
  auto pass = NewPass();
  ASSERT_EQ(pass->GetError(), 0);
  for (const Case& c : cases) {
    const COptionSet options = Options(c.gender, "Indirect", "");
    CStringPairListRef output;
    CContextRef context;
    pass->Run(nullptr, Words(sentence, "<p>"), output, &context, CNodeRef(), &options, 0, 0);
    EXPECT_EQ(pass->GetError(), 0) << c.gender;
    EXPECT_EQ(PairsOf(output), c.output) << c.gender;
    EXPECT_EQ(Text(output.GetExtra()), "<p>") << c.gender;
  }
  // The procedures were loaded once and stay cached across sentences.
  EXPECT_EQ(rulesetCache.GetCount(), 2u);
}

TEST_F(RulesPassTest, SetsTheSentenceGlobalsFromTheOptionTextsAsTheyStand) {
  constexpr int32_t kUnset = -1;
  struct Case {
    const char* gender;
    const char* audience;
    const char* address;
    int32_t authorGender, audienceValue, addressType;
  };
  const Case cases[] = {
      {"Feminine", "Direct Audience", "Formal Feminine", 1042, 1087, 1096},
      {"feminine", "Indirect", "Formal", 1043, 1088, 1066},
      {"Masculine", "Indirect", "Informal Plural", 1043, 1088, 1093},
      {"Masculine", "Indirect", "formal", 1043, 1088, kUnset},
      {"Masculine", "Indirect", "", 1043, 1088, kUnset},
  };
  auto global = [](const CNodeRef& root, int32_t index) {
    const CRuleValue value = root.GetGlobal(index);
    return value.GetKind() == kValueInt ? value.GetIntegerField() : kUnset;
  };
  for (const Case& c : cases) {
    const COptionSet options = Options(c.gender, c.audience, c.address);
    const CNodeRef root = NewRootNode();
    CRulesPass::SetSentenceGlobals(root, &options);
    EXPECT_EQ(global(root, kGlobalAuthorGender), c.authorGender) << c.gender;
    EXPECT_EQ(global(root, kGlobalAudience), c.audienceValue) << c.audience;
    EXPECT_EQ(global(root, kGlobalAddressType), c.addressType) << c.address;
  }
  // No options at all: masculine, indirect audience, no address form; an
  // address form set before stays.
  const CNodeRef root = NewRootNode();
  root.SetGlobal(kGlobalAddressType, CRuleValue::FromInt(1067));
  CRulesPass::SetSentenceGlobals(root, nullptr);
  EXPECT_EQ(global(root, kGlobalAuthorGender), 1043);
  EXPECT_EQ(global(root, kGlobalAudience), 1088);
  EXPECT_EQ(global(root, kGlobalAddressType), 1067);
}

TEST_F(RulesPassTest, AMissingMainFailsThePassWithItsLowBitsAndWritesNothing) {
  ASSERT_EQ(WritePassRules(compiler, false), 0);
  auto pass = NewPass();
  ASSERT_EQ(pass->GetError(), 0);
  CStringPairListRef output = Words({{"kept", ""}});
  CContextRef context;
  pass->Run(nullptr, Words(sentence, "<p>"), output, &context, CNodeRef(), nullptr, 0, 0);
  EXPECT_EQ(pass->GetError(), kerr::kNoRuleset & 0xFF);
  EXPECT_EQ(pass->GetError(), 137);
  EXPECT_EQ(PairsOf(output), (Pairs{{"kept", ""}}));
  EXPECT_EQ(Text(output.GetExtra()), "");
  // A failed run hands nothing on to the next sentence.
  EXPECT_TRUE(context.IsNull());

  // While the error is set the pass does nothing, not even fail again.
  pass->SetError(77);
  pass->Run(nullptr, Words(sentence), output, &context, CNodeRef(), nullptr, 0, 0);
  EXPECT_EQ(pass->GetError(), 77);
  EXPECT_EQ(PairsOf(output), (Pairs{{"kept", ""}}));
}

TEST_F(RulesPassTest, APassWithoutRuleFilesHasErrorOutOfMemoryAndNeverRuns) {
  auto pass = NewPass();
  EXPECT_EQ(pass->GetStore(), nullptr);
  EXPECT_EQ(pass->GetError(), kerr::kOutOfMemory);
  // Files written afterwards are not seen: the store is opened once.
  ASSERT_EQ(WritePassRules(compiler), 0);
  pass->ClearError();
  CStringPairListRef output = Words({{"kept", ""}});
  pass->Run(nullptr, Words(sentence), output, nullptr, CNodeRef(), nullptr, 0, 0);
  EXPECT_EQ(pass->GetError(), 0);
  EXPECT_EQ(PairsOf(output), (Pairs{{"kept", ""}}));
  CRuleMachineRef machine;
  pass->Start(nullptr, Words(sentence), 0, nullptr, 0, machine, nullptr);
  EXPECT_TRUE(machine.IsEmpty());
}

TEST_F(RulesPassTest, AMachineCodeWhoseLowBitsAreZeroStillFailsThePass) {
  struct Case {
    int32_t machine, pass;
  };
  for (auto [machine, pass] : {Case{0, 0},
                               {1, 1},
                               {5, 5},
                               {10, 10},
                               {3000, 184},
                               {5001, 137},
                               {5100, 236},
                               {256, 256},
                               {5120, 5120},
                               {-256, -256},
                               {0x10001, 1}})
    EXPECT_EQ(CRulesPass::PassErrorOf(machine), pass) << machine;
}

TEST_F(RulesPassTest, ARunThatEndsNormallyHandsItsAntecedentsToTheContext) {
  ASSERT_EQ(WritePassRules(compiler), 0);
  auto pass = NewPass();
  // The machine writes its antecedent table back into the context when it
  // finishes; a context without a record gets one then.
  CContextRef context;
  ASSERT_TRUE(context.IsNull());
  CStringPairListRef output;
  pass->Run(nullptr, Words(sentence), output, &context, CNodeRef(), nullptr, 0, 0);
  ASSERT_EQ(pass->GetError(), 0);
  EXPECT_FALSE(context.IsNull());

  // The record the caller shares with another handle is detached before it
  // is written, so the next sentence reads what this one left.
  const CContextRef before = context;
  ASSERT_EQ(before.GetContext(), context.GetContext());
  pass->Run(nullptr, Words(sentence), output, &context, CNodeRef(), nullptr, 0, 0);
  ASSERT_EQ(pass->GetError(), 0);
  EXPECT_NE(before.GetContext(), context.GetContext());

  // Without a context the sentence is translated all the same.
  CStringPairListRef alone;
  pass->Run(nullptr, Words(sentence), alone, nullptr, CNodeRef(), nullptr, 0, 0);
  EXPECT_EQ(pass->GetError(), 0);
  EXPECT_EQ(alone.GetCount(), 4u);
}

TEST_F(RulesPassTest, RefusedAllocationsFailThePassOrLeaveASoundOutput) {
  ASSERT_EQ(WritePassRules(compiler), 0);
  auto pass = NewPass();
  ASSERT_EQ(pass->GetError(), 0);
  std::vector<int32_t> errors;
  for (long skip = 0; skip < 2000; ++skip) {
    CStringPairListRef output;
    CContextRef context;
    const uint32_t nodes = CTreeNode::LiveNodeCount();
    {
      CAllocationFailureScope refuse(skip, 1);
      pass->Run(nullptr, Words(sentence), output, &context, CNodeRef(), nullptr, 0, 0);
      if (GetRefusedAllocations() == 0)
        break;
    }
    EXPECT_EQ(CTreeNode::LiveNodeCount(), nodes) << skip;
    if (pass->GetError() != 0) {
      errors.push_back(pass->GetError());
      EXPECT_EQ(output.GetCount(), 0u) << skip;
      pass->ClearError();
    }
  }
  EXPECT_FALSE(errors.empty());
  // The machine itself refused: 3000 reaches the pass as 184.
  EXPECT_NE(std::find(errors.begin(), errors.end(), 184), errors.end());
}

TEST_F(RulesPassTest, StartHandsOutAMachineStartedOnMain) {
  ASSERT_EQ(WritePassRules(compiler), 0);
  auto pass = NewPass();
  CRuleMachineRef machine;
  pass->Start(nullptr, Words(sentence), 0, nullptr, 0, machine, nullptr);
  ASSERT_FALSE(machine.IsEmpty());
  EXPECT_EQ(pass->GetError(), 0);
  EXPECT_EQ(machine->GetState(), kMachineRunning);
  EXPECT_EQ(Text(machine->GetRulesetName()), "main");
  EXPECT_EQ(Text(machine->FormatTrace()), "Ruleset: main        Rule #0\nCall(words)");
  // The tree stays alive through the machine: start, three words, end.
  EXPECT_EQ(machine->GetStartNode().GetChildCount(), 5u);
  EXPECT_EQ(machine->GetStartNode().GetGlobal(kGlobalAuthorGender).ToInt(), 1043);

  // A second start releases the first machine and hands out a new one.
  const CRuleMachineRef first = machine;
  pass->Start(nullptr, Words(sentence), 0, nullptr, 0, machine, nullptr);
  ASSERT_FALSE(machine.IsEmpty());
  EXPECT_NE(machine.Get(), first.Get());
  EXPECT_EQ(machine->GetState(), kMachineRunning);

  // The started machine runs to its end.
  machine->RunTopFrame();
  EXPECT_EQ(machine->GetError(), 0);
  EXPECT_EQ(Text(machine->FormatTrace()), "Finished");
}

TEST_F(RulesPassTest, DumpTreeWritesOneLinePerNodeBelowTheRoot) {
  CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, PassLexicon(), nullptr);
  text.PrepareSource(Words({{"The", " "}, {"cat", " "}, {",", " "}, {"sleeps", ""}}));
  // The article and the noun go below a noun phrase that refers to the
  // noun; the brief description leaves the reference out.
  const CNodeRef root = text.GetRoot();
  const CNodeRef article = root.GetChild(2);
  const CNodeRef noun = root.GetChild(3);
  const CNodeRef phrase = NewGroupNode(100, noun);
  article.InsertBefore(phrase);
  phrase.AppendChild(article);
  phrase.AppendChild(noun);
  CRulesPass::DumpTree(root);
  EXPECT_EQ(GetData("treedump.txt"),
            "1  START\r\n"
            "2  " +
                Text(phrase.Describe(true)) +
                "\r\n"
                "2.1  Word(Unknown(( 9 : The,  9 : el), 0))\r\n"
                "2.2  Word(Unknown(( 1 : cat,  1 : gato), 0))\r\n"
                "3  Punct \",\"\r\n"
                "4  Word(Unknown(( 3 : sleeps,  3 : duerme), 0))\r\n"
                "5  END\r\n");
  EXPECT_NE(Text(phrase.Describe(false)), Text(phrase.Describe(true)));

  // A tree of the root alone gives an empty file.
  CRulesPass::DumpTree(NewRootNode());
  EXPECT_EQ(GetData("treedump.txt"), "");
}

}  // namespace
