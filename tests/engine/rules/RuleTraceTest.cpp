#include "engine/rules/RuleTrace.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/RootNode.h"
#include "tests/engine/rules/RuleAssembler.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

class RuleTraceTest : public ::testing::Test {
protected:
  CRuleMachineRef NewMachine() {
    return CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &rulesetCache,
                                   &keyedCache);
  }

  CMemoryRuleStore store;
  CRulesetCache rulesetCache;
  CKeyedRuleCache keyedCache;
  CNodeRef root = NewRootNode();
};

TEST_F(RuleTraceTest, TellsTheStateOfTheMachineFromStartToFinish) {
  // Code: a first instruction that is never run (the start offset lies
  // behind it), then the procedure proper.
  CRuleAssembler main;
  ASSERT_TRUE(main.Emit(kOpReturn));
  const uint32_t start = main.Here();
  ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Int(1066))}));
  ASSERT_TRUE(main.Emit(kOpSetGlobal, {W(5)}));
  ASSERT_TRUE(main.Emit(kOpReturn));
  store.Put("main", main.Image(kKindProcedure, "main", start));

  CRuleMachineRef machine = NewMachine();
  EXPECT_EQ(Text(machine->FormatTrace()), "At Start");
  ASSERT_TRUE(machine.StartRuleset(&store, CPoolString("main"), root, false));
  // Before any instruction ran: the ruleset, rule 0 and the instruction at
  // the start offset, without stack parts.
  EXPECT_EQ(Text(machine->FormatTrace()),
            "Ruleset: main        Rule #0\nPushConstant(1066(SX_Formal))");
  EXPECT_EQ(machine->RunTopFrame(), kRunEnded);
  EXPECT_EQ(Text(machine->FormatTrace()), "Finished");
  EXPECT_TRUE(machine->Finish());
  EXPECT_EQ(Text(machine->FormatTrace()), "Finished");
}

TEST_F(RuleTraceTest, AStartThatFailedLeavesTheMachineAtStart) {
  CRuleMachineRef machine = NewMachine();
  EXPECT_FALSE(machine.StartRuleset(&store, CPoolString("absent"), root, false));
  EXPECT_NE(machine->GetError(), 0);
  EXPECT_EQ(Text(machine->FormatTrace()), "At Start");
}

TEST_F(RuleTraceTest, StackValuesShowTheirTruthOnlyForIntZeroAndOne) {
  struct Case {
    CRuleValue value;
    const char* text;
  };
  const Case cases[] = {
      {CRuleValue::FromInt(0), "0 (False)"},
      {CRuleValue::FromInt(1), "1 (True)"},
      {CRuleValue::FromInt(2), "2"},
      {CRuleValue::FromInt(-1), "-1"},
      {CRuleValue::FromInt(1008), "1008"},
      {CRuleValue::FromString(CPoolString("1")), "1"},
      {CRuleValue(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(FormatTraceValue(c.value)), c.text) << c.text;
}

}  // namespace
