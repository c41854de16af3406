#include "engine/compiler/IntermediateProcedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/compiler/RuleCodeGenerator.h"
#include "engine/rules/OpcodeTable.h"
#include "tests/engine/compiler/TupleBuilders.h"

namespace {

std::vector<std::string> g_messages;

void Collect(const char* text) {
  g_messages.push_back(text);
}

CIntermediateRule Rule(const CTupleSetList& patterns, const CTupleList& actions = CTupleList()) {
  CIntermediateRule rule;
  rule.SetPatterns(patterns);
  rule.SetActions(actions);
  return rule;
}

// The operand 1 of each tuple, which these tests use to name a tuple.
std::vector<int> Names(const CTupleList& list) {
  std::vector<int> names;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    names.push_back(list.GetAt(i).GetOperand1());
  return names;
}

bool AnyOptionalMark(const CTupleSetList& sets) {
  CNodeIndexPath found;
  return sets.FindOptional(found);
}

CTuple Optional(CTuple t) {
  t.SetOptionalMark(1);
  return t;
}

}  // namespace

TEST(CIntermediateProcedure, OneOptionalNodeGivesTheRuleWithAndWithoutIt) {
  CIntermediateProcedure procedure;
  procedure.AddIntermediateRule(Rule(SetsOf(
      {ListOf({At(kOpGroupNode, Path({1, 1}), 101), Optional(At(kOpGroupNode, Path({1, 2}), 102)),
               At(kOpGroupNode, Path({1, 3}), 103)})})));
  procedure.ExpandOptionalNodes();
  ASSERT_EQ(procedure.GetRuleCount(), 2u);
  EXPECT_EQ(Names(procedure.GetRule(0).GetPatterns().GetAt(0)), (std::vector<int>{101, 102, 103}));
  EXPECT_FALSE(AnyOptionalMark(procedure.GetRule(0).GetPatterns()));
  EXPECT_EQ(Names(procedure.GetRule(1).GetPatterns().GetAt(0)), (std::vector<int>{101, 103}));
  EXPECT_EQ(Brief(procedure.GetRule(1).GetPatterns().GetAt(0)), "22@1.1 22@1.2");
}

TEST(CIntermediateProcedure, TwoOptionalNodesGiveFourRulesInOrder) {
  CIntermediateProcedure procedure;
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 200)})})));
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf(
      {At(kOpGroupNode, Path({1, 1}), 101), Optional(At(kOpGroupNode, Path({1, 2}), 102)),
       At(kOpGroupNode, Path({1, 3}), 103), Optional(At(kOpGroupNode, Path({1, 4}), 104))})})));
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 300)})})));
  procedure.ExpandOptionalNodes();
  ASSERT_EQ(procedure.GetRuleCount(), 6u);
  const std::vector<std::vector<int>> expected = {
      {200}, {101, 102, 103, 104}, {101, 102, 103}, {101, 103, 104}, {101, 103}, {300}};
  for (uint32_t r = 0; r < 6; ++r) {
    EXPECT_EQ(Names(procedure.GetRule(r).GetPatterns().GetAt(0)), expected[r]) << r;
    EXPECT_FALSE(AnyOptionalMark(procedure.GetRule(r).GetPatterns())) << r;
  }
  EXPECT_EQ(Brief(procedure.GetRule(3).GetPatterns().GetAt(0)), "22@1.1 22@1.2 22@1.3");
}

// Optional node 1.2 with a child 1.2.1 and a later sibling 1.3; an
// AgreesWith test at 1.1 on 1.3, and a value read from Node(1.2) in the
// production. The variant without 1.2 keeps nothing of 1.2's subtree.
TEST(CIntermediateProcedure, VariantWithoutAnOptionalNodeKeepsNothingOfItsSubtree) {
  STupleFields agree;
  agree.opcode = kOpAgreesWith;
  agree.position = Path({1, 1});
  agree.second = Path({1, 3});
  agree.op1 = 7;
  const CTupleList tests =
      ListOf({At(kOpGroupNode, Path({1, 1}), 101), Optional(At(kOpGroupNode, Path({1, 2}), 102)),
              At(kOpGroupNode, Path({1, 2, 1}), 50), At(kOpGroupNode, Path({1, 3}), 103),
              MakeTuple(agree)});
  STupleFields push;
  push.opcode = kOpPushProdSynth;
  push.position = Path({1, 2});
  push.op1 = 12;
  STupleFields store;
  store.opcode = kOpSetSynthAttr;
  store.op1 = 13;
  const CTupleList actions =
      ListOf({At(kOpMoveNode, Path({1, 1})), At(kOpMoveNode, Path({1, 2})),
              At(kOpMoveNode, Path({1, 2, 1})), At(kOpEndOfOptional, Path({1})),
              At(kOpMoveNode, Path({1, 3})), MakeTuple(push), MakeTuple(store)});
  CIntermediateProcedure procedure;
  procedure.SetKind(12);
  procedure.AddIntermediateRule(Rule(SetsOf({tests}), actions));
  procedure.ExpandOptionalNodes();
  ASSERT_EQ(procedure.GetRuleCount(), 2u);

  const CTupleList& full = procedure.GetRule(0).GetPatterns().GetAt(0);
  EXPECT_EQ(Brief(full), "22@1.1 22@1.2 22@1.2.1 22@1.3 27@1.1");
  EXPECT_EQ(Brief(procedure.GetRule(0).GetActions()),
            "182@1.1 182@1.2 182@1.2.1 207@1 182@1.3 208@1.2 184@1");

  const CTupleList without = procedure.GetRule(1).GetPatterns().GetAt(0);
  EXPECT_EQ(Brief(without), "22@1.1 22@1.2 27@1.1");
  EXPECT_EQ(Names(without), (std::vector<int>{101, 103, 7}));
  EXPECT_EQ(std::string(without.GetAt(2).GetSecondPosition().ToText().GetText()), "1.2");
  EXPECT_EQ(Brief(procedure.GetRule(1).GetActions()), "182@1.1 182@1.2");

  // Both variants compile: every node their actions address is one of
  // their production nodes.
  CRuleCodeGenerator* generator = GeneratePatternCode(procedure);
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->GetError(), 0);
  EXPECT_EQ(procedure.GetError(), 0);
  EXPECT_NE(generator->SaveImage().GetLength(), 0u);
  DeleteObject(generator);
}

TEST(CIntermediateProcedure, InsertRuleAfterPlacesTheCopyBehindRuleI) {
  CIntermediateProcedure procedure;
  procedure.InsertRuleAfter(0, Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 1)})})));
  procedure.InsertRuleAfter(0, Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 2)})})));
  procedure.InsertRuleAfter(0, Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 3)})})));
  procedure.InsertRuleAfter(3, Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 4)})})));
  ASSERT_EQ(procedure.GetRuleCount(), 3u);
  std::vector<int> order;
  for (uint32_t r = 0; r < 3; ++r)
    order.push_back(procedure.GetRule(r).GetPatterns().GetAt(0).GetAt(0).GetOperand1());
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST(CIntermediateProcedure, TheRuleAbove32000IsRefused) {
  g_messages.clear();
  const MessageHandler previous = SetMessageHandler(Collect);
  CIntermediateProcedure procedure;
  const CIntermediateRule rule = Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1}), 1)})}));
  for (uint32_t i = 0; i < kMaxIntermediateRules; ++i)
    procedure.AddIntermediateRule(rule);
  EXPECT_EQ(procedure.GetRuleCount(), 32000u);
  EXPECT_EQ(procedure.GetError(), 0);
  procedure.AddIntermediateRule(rule);
  SetMessageHandler(previous);
  EXPECT_EQ(procedure.GetRuleCount(), 0u);
  EXPECT_EQ(procedure.GetError(), kerr::kListTooLarge);
  EXPECT_EQ(g_messages, std::vector<std::string>{"Too many rules in intermediate"});
}
