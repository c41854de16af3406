#include "engine/rules/RuleMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/PunctNode.h"
#include "engine/model/RootNode.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleAssembler.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

std::vector<std::string> g_log;

// A node that answers part-of-speech tests by its own part of speech, keeps
// a few synthesized values and logs every value and attribute set on it.
class CProbeNode : public CTreeNode {
public:
  CProbeNode(const char* name, int32_t type, int32_t pos) : m_name(name), m_type(type), m_pos(pos) {}

  int32_t GetType() const override { return m_type; }
  bool HasAttr(const CNodePath&, const CAttrArg& attr) override {
    return attr.GetTestKind() == kPosTest && attr.GetPartOfSpeech() == m_pos;
  }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override { return HasAttr(path, attr); }
  void SetAttr(const CNodePath&, const CAttrArg& attr) override {
    m_pos = attr.GetPartOfSpeech();
    g_log.push_back(m_name + ":pos" + std::to_string(m_pos));
  }
  CRuleValue GetSynthAttr(const CNodePath&, uint32_t code) override {
    return code < kValues ? m_values[code] : CRuleValue();
  }
  void SetSynthAttr(const CNodePath&, uint32_t code, const CRuleValue& value) override {
    if (code < kValues)
      m_values[code] = value;
    g_log.push_back(m_name + ":" + value.ToString().GetText());
  }

private:
  static constexpr uint32_t kValues = 8;
  std::string m_name;
  int32_t m_type;
  int32_t m_pos;
  CRuleValue m_values[kValues];
};

CNodeRef Probe(const char* name, int32_t type = kNodeWord, int32_t pos = 0) {
  CNodeRef node;
  node.Attach(NewObject<CProbeNode>(name, type, pos));
  return node;
}

// root: S, A (a noun phrase of a1 and a2, which holds x), B, E.
CNodeRef WalkTree() {
  CNodeRef root = NewRootNode();
  CNodeRef a = Probe("A", kPhraseNounPhrase);
  CNodeRef a2 = Probe("a2", kNodeWord, 3);
  a2.AppendChild(Probe("x"));
  a.AppendChild(Probe("a1", kNodeWord, 1));
  a.AppendChild(a2);
  root.AppendChild(Probe("S", kNodeStart));
  root.AppendChild(a);
  root.AppendChild(Probe("B", kNodeWord, 1));
  root.AppendChild(Probe("E", kNodeEnd));
  return root;
}

std::vector<std::string> Log() {
  return g_log;
}

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.push_back(text);
}

class RuleMachineTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log.clear();
    g_messages.clear();
    m_previousHandler = SetMessageHandler(Collect);
    root = WalkTree();
  }
  void TearDown() override { SetMessageHandler(m_previousHandler); }

  // Runs the ruleset on the root with a new machine.
  bool Run(const char* name, bool stopAfterRule = false) {
    machine = CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), &context, &cache, &keyed);
    return machine.RunRuleset(&store, CPoolString(name), root, stopAfterRule);
  }
  void Put(const char* name, CRuleAssembler& code, uint8_t kind) {
    const CBlockDyn image = code.Image(kind, name);
    ASSERT_FALSE(image.IsEmpty()) << name;
    store.Put(name, image);
  }
  // A ruleset that sets synthesized value 1 of the node it matches to text.
  void PutVisit(const char* name, uint8_t kind, const char* text = "v") {
    CRuleAssembler code;
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str(text))}));
    ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(1)}));
    ASSERT_TRUE(code.Emit(kOpReturn));
    Put(name, code, kind);
  }
  int32_t Error() const { return machine->GetError(); }
  CRuleValue Global(int32_t index) const { return root.GetGlobal(index); }

  CMemoryRuleStore store;
  CRulesetCache cache;
  CKeyedRuleCache keyed;
  CContextRef context;
  CNodeRef root;
  CRuleMachineRef machine;

private:
  MessageHandler m_previousHandler = nullptr;
};

std::vector<std::string> Names(const std::vector<std::string>& log) {
  std::vector<std::string> names;
  for (const std::string& entry : log)
    names.push_back(entry.substr(0, entry.find(':')));
  return names;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(RuleMachineTest, MainCallsADepthFirstRulesetThatTestsJumpsAndSetsAttributes) {
  CRuleAssembler main;
  ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Int(1066))}));
  ASSERT_TRUE(main.Emit(kOpSetGlobal, {W(5)}));
  ASSERT_TRUE(main.Emit(kOpCall, {W(main.Str("tag"))}));
  ASSERT_TRUE(main.Emit(kOpReturn));
  Put("main", main, kKindProcedure);

  CRuleAssembler tag;
  // Rule 1: a noun gets "noun".
  ASSERT_TRUE(tag.Emit(kOpBeginRule, {W(1)}));
  ASSERT_TRUE(tag.Emit(kOpHasAttr, {P({1}), W(0), W(kPosTest), W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("rule2")}));
  ASSERT_TRUE(tag.Emit(kOpPushRuleAllowed, {W(1)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("rule2")}));
  ASSERT_TRUE(tag.Emit(kOpPushConstant, {W(tag.Str("noun"))}));
  ASSERT_TRUE(tag.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpRuleSucceed));
  // Rule 2: a noun phrase, with the formal address set, gets "np" and
  // becomes part of speech 7.
  tag.Label("rule2");
  ASSERT_TRUE(tag.Emit(kOpBeginRule, {W(2)}));
  ASSERT_TRUE(tag.Emit(kOpGroupNode, {P({1}), W(0), W(kPhraseNounPhrase)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpGlobalEqual, {W(5), W(tag.Int(1066))}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpPushRuleAllowed, {W(2)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpPushConstant, {W(tag.Str("np"))}));
  ASSERT_TRUE(tag.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpSetAttr, {W(0), W(kPosTest), W(0), W(7)}));
  ASSERT_TRUE(tag.Emit(kOpRuleSucceed));
  tag.Label("done");
  ASSERT_TRUE(tag.Emit(kOpReturn));
  Put("tag", tag, kKindDepthTraverse);

  // A complete run without stops answers false and leaves the machine
  // stopped without error.
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(machine->GetState(), kMachineStopped);
  EXPECT_EQ(Log(), (Strings{"A:np", "A:pos7", "a1:noun", "B:noun"}));
  EXPECT_EQ(machine->GetRuleFirings(), 3u);
  EXPECT_EQ(Global(5).ToInt(), 1066);
  // The first frame stays; the called one is gone.
  ASSERT_NE(machine->GetTopFrame(), nullptr);
  EXPECT_STREQ(machine->GetRulesetName().GetText(), "main");
  EXPECT_EQ(machine->GetTopFrame()->GetDepth(), 0u);
}

TEST_F(RuleMachineTest, ATestAskedAgainAfterAChangeAnswersTheChangedNode) {
  // At each noun: the same test before and after the node becomes a 7; the
  // second must see the change ("changed" logged), and a node that was no
  // noun is left alone.
  CRuleAssembler tag;
  ASSERT_TRUE(tag.Emit(kOpBeginRule, {W(1)}));
  ASSERT_TRUE(tag.Emit(kOpHasAttr, {P({1}), W(0), W(kPosTest), W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpHasAttr, {P({1}), W(0), W(kPosTest), W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpSetAttr, {W(0), W(kPosTest), W(0), W(7)}));
  ASSERT_TRUE(tag.Emit(kOpHasAttr, {P({1}), W(0), W(kPosTest), W(0), W(1)}));
  ASSERT_TRUE(tag.Emit(kOpJumpIfTrue, {L("done")}));
  ASSERT_TRUE(tag.Emit(kOpPushConstant, {W(tag.Str("changed"))}));
  ASSERT_TRUE(tag.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  tag.Label("done");
  ASSERT_TRUE(tag.Emit(kOpReturn));
  Put("tag", tag, kKindDepthTraverse);

  EXPECT_FALSE(Run("tag"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Log(), (Strings{"a1:pos7", "a1:changed", "B:pos7", "B:changed"}));
}

TEST_F(RuleMachineTest, EachProcedureKindVisitsItsNodesInItsOrder) {
  struct Case {
    uint8_t kind;
    Strings visits;
  };
  const Case cases[] = {
      {kKindProcedure, {"E"}},
      {kKindSingleInstruction, {"E"}},
      {kKindDepthTraverse, {"S", "A", "a1", "a2", "x", "B", "E"}},
      {kKindVerbFrame, {"S", "A", "a1", "a2", "x", "B", "E"}},
      {kKindRightReduce, {"E", "B", "A", "S"}},
      {kKindTopTraverse, {"S", "A", "B", "E"}},
      {kKindReduceSet, {"E", "B", "A", "S"}},
      {kKindBottomUp, {"E", "B", "x", "a2", "a1", "A", "S"}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    root = WalkTree();
    PutVisit("main", c.kind);
    EXPECT_FALSE(Run("main"));
    EXPECT_EQ(Error(), 0) << int(c.kind);
    EXPECT_EQ(Names(Log()), c.visits) << int(c.kind);
  }
}

TEST_F(RuleMachineTest, WalksOverAStartNodeWithoutChildrenEndAfterOnePass) {
  for (uint8_t kind : {kKindProcedure, kKindDepthTraverse, kKindRightReduce, kKindTopTraverse,
                       kKindReduceSet, kKindBottomUp}) {
    root = NewRootNode();
    PutVisit("main", kind);
    EXPECT_FALSE(Run("main")) << int(kind);
    EXPECT_EQ(Error(), 0) << int(kind);
    EXPECT_EQ(machine->GetState(), kMachineStopped);
  }
  EXPECT_TRUE(g_messages.empty());
}

// Rule 1 needs value 2 set and value 3 unset; rule 2 needs value 2 unset.
// After rule 2 fires, a right-reduce ruleset tries the same position again
// from rule 1; a depth-first one only with the rules after rule 2.
TEST_F(RuleMachineTest, RightReduceTriesTheSamePositionAgainFromTheFirstRule) {
  const auto rules = [](CRuleAssembler& code) {
    const int32_t null = 0;
    // Rule 1.
    ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(1)}));
    ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("rule2")}));
    ASSERT_TRUE(code.Emit(kOpPushSynthAttr, {P({1}), W(0), W(2)}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(null)}));
    ASSERT_TRUE(code.Emit(kOpCompareNotEqual));
    ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("rule2")}));
    ASSERT_TRUE(code.Emit(kOpPushSynthAttr, {P({1}), W(0), W(3)}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(null)}));
    ASSERT_TRUE(code.Emit(kOpCompareEqual));
    ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("rule2")}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str("r1"))}));
    ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(3)}));
    ASSERT_TRUE(code.Emit(kOpRuleSucceed));
    // Rule 2.
    code.Label("rule2");
    ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(2)}));
    ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("done")}));
    ASSERT_TRUE(code.Emit(kOpPushSynthAttr, {P({1}), W(0), W(2)}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(null)}));
    ASSERT_TRUE(code.Emit(kOpCompareEqual));
    ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("done")}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str("r2"))}));
    ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(2)}));
    ASSERT_TRUE(code.Emit(kOpRuleSucceed));
    code.Label("done");
    ASSERT_TRUE(code.Emit(kOpReturn));
  };
  CRuleAssembler reduce;
  rules(reduce);
  Put("main", reduce, kKindRightReduce);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Log(), (Strings{"E:r2", "E:r1", "B:r2", "B:r1", "A:r2", "A:r1", "S:r2", "S:r1"}));
  EXPECT_EQ(machine->GetRuleFirings(), 8u);

  g_log.clear();
  root = WalkTree();
  CRuleAssembler depth;
  rules(depth);
  Put("main", depth, kKindDepthTraverse);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Log(), (Strings{"S:r2", "A:r2", "a1:r2", "a2:r2", "x:r2", "B:r2", "E:r2"}));
}

TEST_F(RuleMachineTest, DepthFirstRetryAllowsOnlyTheRulesAfterTheOneThatFired) {
  // Rule 3 fires once per node; the retry then pushes the allowed flags of
  // rules 1 to 5 into values 1 to 5 (as 0 or 1) and ends the pass.
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushSynthAttr, {P({1}), W(0), W(6)}));
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(0)}));
  ASSERT_TRUE(code.Emit(kOpCompareEqual));
  ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("retry")}));
  ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(3)}));
  ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("retry")}));
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str("fired"))}));
  ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(6)}));
  ASSERT_TRUE(code.Emit(kOpRuleSucceed));
  code.Label("retry");
  for (int32_t rule = 1; rule <= 5; ++rule) {
    ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(rule)}));
    ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(rule)}));
  }
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindDepthTraverse);
  root = NewRootNode();
  root.AppendChild(Probe("n"));
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Log(), (Strings{"n:fired", "n:0", "n:0", "n:0", "n:1", "n:1"}));
}

TEST_F(RuleMachineTest, ARulesetCalledFromAReducingSetWorksAtItsPositionAndRestartsIt) {
  CRuleAssembler set;
  ASSERT_TRUE(set.Emit(kOpPushConstant, {W(set.Str("s"))}));
  ASSERT_TRUE(set.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  ASSERT_TRUE(set.Emit(kOpCall, {W(set.Str("reduce"))}));
  ASSERT_TRUE(set.Emit(kOpReturn));
  Put("main", set, kKindReduceSet);
  CRuleAssembler reduce;
  ASSERT_TRUE(reduce.Emit(kOpPushSynthAttr, {P({1}), W(0), W(2)}));
  ASSERT_TRUE(reduce.Emit(kOpPushConstant, {W(0)}));
  ASSERT_TRUE(reduce.Emit(kOpCompareEqual));
  ASSERT_TRUE(reduce.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(reduce.Emit(kOpPushConstant, {W(reduce.Str("r"))}));
  ASSERT_TRUE(reduce.Emit(kOpSetSynthAttr, {W(0), W(2)}));
  ASSERT_TRUE(reduce.Emit(kOpRuleSucceed));
  reduce.Label("done");
  ASSERT_TRUE(reduce.Emit(kOpReturn));
  Put("reduce", reduce, kKindRightReduce);

  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Log(), (Strings{"E:s", "E:r", "E:s", "B:s", "B:r", "B:s", "A:s", "A:r", "A:s", "S:s",
                            "S:r", "S:s"}));
}

TEST_F(RuleMachineTest, TestsAndStackOperationsPushTheirValues) {
  // root: X (a noun phrase of "," and w, a noun with value 1 = 42).
  const auto tree = [] {
    CNodeRef top = NewRootNode();
    CNodeRef x = Probe("X", kPhraseNounPhrase);
    CNodeRef w = Probe("w", kNodeWord, 1);
    w.SetSynthAttr(CNodePath(), 1, CRuleValue::FromInt(42));
    x.AppendChild(NewPunctNode(CPoolString(",")));
    x.AppendChild(w);
    top.AppendChild(x);
    top.SetGlobal(1, CRuleValue::FromInt(7));
    top.SetGlobal(2, CRuleValue::FromParts(kValueBool, 0, CPoolString()));
    top.SetGlobal(3, CRuleValue::FromParts(kValueBool, 0, CPoolString()));
    top.SetGlobal(4, CRuleValue::FromParts(kValueBool, 5, CPoolString()));
    return top;
  };
  CNodePath nowhere;
  nowhere.Steps().AppendStep(kStepChildOfType, 200, 0);
  const int32_t comma = PunctCodeOf(CPoolString(","));
  using Emitter = std::function<void(CRuleAssembler&)>;
  const auto test = [](uint8_t opcode, std::vector<SAsmOperand> operands) -> Emitter {
    return [=](CRuleAssembler& code) { ASSERT_TRUE(code.Emit(opcode, operands)); };
  };
  const auto pushes = [](std::vector<std::pair<uint8_t, int32_t>> steps) -> Emitter {
    return [=](CRuleAssembler& code) {
      for (auto [opcode, value] : steps) {
        if (opcode == kOpPushConstant)
          ASSERT_TRUE(code.Emit(opcode, {W(code.Int(value))}));
        else if (opcode == kOpPushGlobal)
          ASSERT_TRUE(code.Emit(opcode, {W(value)}));
        else
          ASSERT_TRUE(code.Emit(opcode));
      }
    };
  };
  struct Case {
    const char* what;
    Emitter emit;
    int32_t kind;  // of the value left in global 20
    int32_t number;
  };
  const Case cases[] = {
      {"HasNode at X", test(kOpHasNode, {P({1})}), kValueInt, 1},
      {"HasNode past X", test(kOpHasNode, {P({2})}), kValueInt, 0},
      {"HasNode of no child", test(kOpHasNode, {P({1, 3})}), kValueInt, 0},
      {"HasAttr noun", test(kOpHasAttr, {P({1, 2}), W(0), W(kPosTest), W(0), W(1)}), kValueInt, 1},
      {"HasAttr verb", test(kOpHasAttr, {P({1, 2}), W(0), W(kPosTest), W(0), W(3)}), kValueInt, 0},
      {"HasAttr nowhere", test(kOpHasAttr, {P({3}), W(0), W(kPosTest), W(0), W(1)}), kValueInt, 0},
      {"NotHasAttr nowhere", test(kOpNotHasAttr, {P({3}), W(0), W(kPosTest), W(0), W(1)}),
       kValueInt, 0},
      {"NotHasAttr verb", test(kOpNotHasAttr, {P({1, 2}), W(0), W(kPosTest), W(0), W(3)}),
       kValueInt, 1},
      {"IsAttr noun", test(kOpIsAttr, {P({1, 2}), W(0), W(kPosTest), W(0), W(1)}), kValueInt, 1},
      {"NotIsAttr nowhere", test(kOpNotIsAttr, {P({1, 5}), W(0), W(kPosTest), W(0), W(1)}),
       kValueInt, 0},
      {"GroupNode", test(kOpGroupNode, {P({1}), W(0), W(kPhraseNounPhrase)}), kValueInt, 1},
      {"NotGroupNode", test(kOpNotGroupNode, {P({1}), W(0), W(kPhraseNounPhrase)}), kValueInt, 0},
      {"NotGroupNode other", test(kOpNotGroupNode, {P({1}), W(0), W(101)}), kValueInt, 1},
      {"PunctNode", test(kOpPunctNode, {P({1, 1}), W(0), W(comma)}), kValueInt, 1},
      {"NotPunctNode", test(kOpNotPunctNode, {P({1, 1}), W(0), W(comma)}), kValueInt, 0},
      {"NotPunctNode nowhere", test(kOpNotPunctNode, {P({4}), W(0), W(comma)}), kValueInt, 0},
      {"ChildCount 2", test(kOpChildCount, {P({1}), W(2)}), kValueInt, 1},
      {"ChildCount 0 nowhere", test(kOpChildCount, {P({4}), W(0)}), kValueInt, 1},
      {"ChildCount 1", test(kOpChildCount, {P({1}), W(1)}), kValueInt, 0},
      {"PushSynthAttr", test(kOpPushSynthAttr, {P({1, 2}), W(0), W(1)}), kValueInt, 42},
      {"PushSynthAttr nowhere", test(kOpPushSynthAttr, {P({1, 3}), W(0), W(1)}), kValueNull, 0},
      {"PushGlobal", test(kOpPushGlobal, {W(1)}), kValueInt, 7},
      {"equal INT", pushes({{kOpPushConstant, 3}, {kOpPushConstant, 3}, {kOpCompareEqual, 0}}),
       kValueInt, 1},
      {"unequal INT", pushes({{kOpPushConstant, 3}, {kOpPushConstant, 4}, {kOpCompareEqual, 0}}),
       kValueInt, 0},
      {"not equal INT",
       pushes({{kOpPushConstant, 3}, {kOpPushConstant, 4}, {kOpCompareNotEqual, 0}}), kValueInt, 1},
      {"false BOOLs", pushes({{kOpPushGlobal, 2}, {kOpPushGlobal, 3}, {kOpCompareEqual, 0}}),
       kValueInt, 1},
      {"false and true BOOL",
       pushes({{kOpPushGlobal, 2}, {kOpPushGlobal, 4}, {kOpCompareEqual, 0}}), kValueInt, 0},
  };
  for (const Case& c : cases) {
    root = tree();
    CRuleAssembler code;
    c.emit(code);
    ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
    ASSERT_TRUE(code.Emit(kOpReturn));
    Put("main", code, kKindProcedure);
    EXPECT_FALSE(Run("main")) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Global(20).GetKind(), c.kind) << c.what;
    EXPECT_EQ(Global(20).GetIntegerField(), c.number) << c.what;
    EXPECT_EQ(machine->GetTopFrame()->GetDepth(), 0u) << c.what;
  }

  // GroupNode and NotGroupNode whose node path leads nowhere both push 0;
  // GlobalEqual compares with a pool value.
  root = tree();
  CRuleAssembler code;
  const int32_t path = code.Path(nowhere);
  ASSERT_TRUE(code.Emit(kOpGroupNode, {P({1}), W(path), W(kPhraseNounPhrase)}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(21)}));
  ASSERT_TRUE(code.Emit(kOpNotGroupNode, {P({1}), W(path), W(kPhraseNounPhrase)}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(22)}));
  ASSERT_TRUE(code.Emit(kOpGlobalEqual, {W(1), W(code.Int(7))}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(23)}));
  ASSERT_TRUE(code.Emit(kOpNotGlobalEqual, {W(1), W(code.Int(7))}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(24)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Global(21).ToInt(), 0);
  EXPECT_EQ(Global(22).ToInt(), 0);
  EXPECT_EQ(Global(23).ToInt(), 1);
  EXPECT_EQ(Global(24).ToInt(), 0);
}

TEST_F(RuleMachineTest, JumpsFollowThePoppedNumberWhateverItsKind) {
  struct Case {
    const char* what;
    uint8_t jump;
    bool pushString;  // "x" (number 0), else INT 1
    bool jumps;
  };
  for (const Case& c : {Case{"true after 1", kOpJumpIfTrue, false, true},
                        Case{"true after STR", kOpJumpIfTrue, true, false},
                        Case{"false after 1", kOpJumpIfFalse, false, false},
                        Case{"false after STR", kOpJumpIfFalse, true, true}}) {
    CRuleAssembler code;
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(c.pushString ? code.Str("x") : code.Int(1))}));
    ASSERT_TRUE(code.Emit(c.jump, {L("skip")}));
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(9))}));
    ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
    code.Label("skip");
    ASSERT_TRUE(code.Emit(kOpReturn));
    root = WalkTree();
    Put("main", code, kKindProcedure);
    EXPECT_FALSE(Run("main")) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Global(20).IsNull(), c.jumps) << c.what;
  }
}

TEST_F(RuleMachineTest, SetGlobalStoresThePoppedValueAndLeavesNoStackSlot) {
  // Eight assignments in a row would overflow the five-value stack if the
  // values stayed on it.
  CRuleAssembler code;
  for (int32_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(100 + i))}));
    ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(10 + i)}));
  }
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str("Formal"))}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(5)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(Global(10 + i).ToInt(), 100 + i);
  EXPECT_STREQ(Global(5).ToString().GetText(), "Formal");
  EXPECT_EQ(machine->GetTopFrame()->GetDepth(), 0u);
}

TEST_F(RuleMachineTest, AValueNumberOutsideThePoolPushesNullAndMarksThePool) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(5))}));
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(77)}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(21)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_TRUE(Global(20).IsNull());
  EXPECT_EQ(Global(21).ToInt(), 5);
  const CRuleProcedureRef procedure = cache.Get(CPoolString("main"), kLanguageEnglish,
                                                kLanguageSpanish);
  ASSERT_FALSE(procedure.IsEmpty());
  EXPECT_EQ(procedure->GetPool().GetError(), kerr::kIndexRange);
}

TEST_F(RuleMachineTest, DamagedOrUnfinishedCodeStopsWithTheBadOpcodeError) {
  using Emitter = std::function<void(CRuleAssembler&)>;
  struct Case {
    const char* what;
    Emitter emit;
    bool returns = true;  // a Return follows
  };
  const auto raw = [](Bytes bytes) -> Emitter {
    return [=](CRuleAssembler& code) { code.Raw(bytes); };
  };
  Bytes longPath = {kOpHasNode, 49};
  longPath.insert(longPath.end(), 49, 1);
  const Case cases[] = {
      {"byte below the opcodes", raw({5})},
      {"byte above the opcodes", raw({219})},
      {"byte without a row", raw({42})},
      {"row that does not run", raw({kOpSynthEquals, 1, 1, 0, 0, 0, 0})},
      {"frame operand outside the pool", raw({kOpObj, 0x50, 0})},
      {"code that runs off its end", raw({kOpPushConstant, 0, 0}), false},
      {"operand cut off", raw({kOpPushConstant, 0})},
      {"path cut off", raw({kOpHasNode, 3, 1})},
      {"path of 49 indexes", raw(longPath)},
      {"jump past the code", raw({kOpJump, 0x30, 0x75})},
      {"jump to a negative offset", raw({kOpJump, 0xFE, 0xFF})},
      {"pop of an empty stack", raw({kOpJumpIfFalse, 0, 0})},
      {"compare with one value",
       [](CRuleAssembler& code) {
         ASSERT_TRUE(code.Emit(kOpPushConstant, {W(0)}));
         ASSERT_TRUE(code.Emit(kOpCompareEqual));
       }},
      {"six pushes",
       [](CRuleAssembler& code) {
         for (int i = 0; i < 6; ++i)
           ASSERT_TRUE(code.Emit(kOpPushConstant, {W(0)}));
       }},
      {"rack slot 32", raw({kOpPushProdSynth, 32, 0, 0, 1, 0})},
      {"SetGlobal of an empty stack", raw({kOpSetGlobal, 1, 0})},
      {"SetSynthAttr of an empty stack", raw({kOpSetSynthAttr, 0, 0, 1, 0})},
  };
  for (const Case& c : cases) {
    root = WalkTree();
    CRuleAssembler code;
    // What runs before the fault has its effect.
    ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(9))}));
    ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
    c.emit(code);
    if (c.returns) {
      ASSERT_TRUE(code.Emit(kOpReturn));
    }
    Put("main", code, kKindProcedure);
    EXPECT_FALSE(Run("main")) << c.what;
    EXPECT_EQ(Error(), kerr::kBadOpcode) << c.what;
    EXPECT_EQ(machine->GetState(), kMachineStopped) << c.what;
    EXPECT_EQ(Global(20).ToInt(), 9) << c.what;
    // The position saved at the start stays.
    EXPECT_EQ(machine->GetTopFrame()->GetPosition(), 0u) << c.what;
    EXPECT_EQ(machine.TakeError(), kerr::kBadOpcode) << c.what;
    EXPECT_FALSE(machine.HasError()) << c.what;
  }
}

TEST_F(RuleMachineTest, AMissingRulesetGivesItsErrorAndMessage) {
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kNoRuleset);
  EXPECT_EQ(machine->GetState(), kMachineIdle);
  EXPECT_EQ(g_messages, (Strings{"Ruleset not found: main"}));

  g_messages.clear();
  CRuleAssembler main;
  ASSERT_TRUE(main.Emit(kOpCall, {W(main.Str("absent"))}));
  ASSERT_TRUE(main.Emit(kOpReturn));
  Put("main", main, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kNoRuleset);
  EXPECT_EQ(machine->GetState(), kMachineStopped);
  EXPECT_EQ(g_messages, (Strings{"Ruleset not found: absent"}));
  // The rules pass keeps the low 8 bits.
  EXPECT_TRUE(machine.HasError());
  EXPECT_EQ(machine.TakeError(), kerr::kNoRuleset & 0xFF);
  EXPECT_FALSE(machine.HasError());
}

TEST_F(RuleMachineTest, AProcedureWhoseImageFailsToLoadIsNeitherRunNorCached) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(9))}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  Bytes image = BytesOf(code.Image(kKindProcedure, "main"));
  image.pop_back();  // the code is one byte short of its length
  store.Put("main", Block(image));
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kNoRuleset);
  EXPECT_EQ(g_messages, (Strings{"Ruleset cannot be loaded: main"}));
  EXPECT_TRUE(Global(20).IsNull());
  EXPECT_EQ(cache.GetCount(), 0u);
}

// Every kind of damage LoadImage finds (lengths that do not add up, a
// start outside the code, a damaged pool) keeps the procedure out of the
// cache and out of the run, as the first ruleset and as a called one; each
// run reads the store again. The sound image runs.
TEST_F(RuleMachineTest, ADamagedImageInTheStoreIsNeitherCachedNorRun) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(9))}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  const Bytes header = {0x0A, 'm', 'a', 'i', 'n', 0x00};
  const Bytes start = {0x00, 0x00};
  const Bytes pool = {0x00, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x09, 0x00, 0x00, 0x00};
  const Bytes body = {0xB9, 0x01, 0x00, 0xB7, 0x14, 0x00, 0xC1};
  const Bytes sound = Concat({header, start, {0x0B, 0x00}, pool, {0x07, 0x00}, body});
  ASSERT_EQ(BytesOf(code.Image(kKindProcedure, "main")), sound);

  Bytes over = sound;
  over.push_back(0xC1);
  Bytes poolEntryOver = pool;
  poolEntryOver[4] = 0x06;
  Bytes poolCountOver = pool;
  poolCountOver[2] = 0x02;
  struct Case {
    const char* what;
    Bytes image;
  };
  const Case cases[] = {
      {"code one byte short", Bytes(sound.begin(), sound.end() - 1)},
      {"a byte behind the code", over},
      {"code length 0", Concat({header, start, {0x0B, 0x00}, pool, {0x00, 0x00}})},
      {"start offset at the end of the code",
       Concat({header, {0x07, 0x00}, {0x0B, 0x00}, pool, {0x07, 0x00}, body})},
      {"pool entry past its block",
       Concat({header, start, {0x0B, 0x00}, poolEntryOver, {0x07, 0x00}, body})},
      {"pool count above its entries",
       Concat({header, start, {0x0B, 0x00}, poolCountOver, {0x07, 0x00}, body})},
  };
  CRuleAssembler caller;
  ASSERT_TRUE(caller.Emit(kOpPushConstant, {W(caller.Int(4))}));
  ASSERT_TRUE(caller.Emit(kOpSetGlobal, {W(21)}));
  ASSERT_TRUE(caller.Emit(kOpCall, {W(caller.Str("sub"))}));
  ASSERT_TRUE(caller.Emit(kOpReturn));
  const CBlockDyn callerImage = caller.Image(kKindProcedure, "caller");
  ASSERT_FALSE(callerImage.IsEmpty());
  store.Put("caller", callerImage);

  for (const Case& c : cases) {
    store.Put("main", Block(c.image));
    store.Put("sub", Block(c.image));
    for (int run = 0; run < 2; ++run) {
      g_messages.clear();
      root = WalkTree();
      const int reads = store.imageReads;
      EXPECT_FALSE(Run("main")) << c.what;
      EXPECT_EQ(Error(), kerr::kNoRuleset) << c.what;
      EXPECT_EQ(machine->GetState(), kMachineIdle) << c.what;
      EXPECT_EQ(g_messages, (Strings{"Ruleset cannot be loaded: main"})) << c.what;
      EXPECT_TRUE(Global(20).IsNull()) << c.what;
      EXPECT_EQ(store.imageReads, reads + 1) << c.what;
      EXPECT_EQ(cache.GetCount(), 0u) << c.what;
    }
    g_messages.clear();
    EXPECT_FALSE(Run("caller")) << c.what;
    EXPECT_EQ(Error(), kerr::kNoRuleset) << c.what;
    EXPECT_EQ(g_messages, (Strings{"Ruleset cannot be loaded: sub"})) << c.what;
    EXPECT_EQ(Global(21).GetIntegerField(), 4) << c.what;
    EXPECT_TRUE(Global(20).IsNull()) << c.what;
    EXPECT_EQ(cache.GetCount(), 1u) << c.what;  // the caller only
  }

  store.Put("main", Block(sound));
  g_messages.clear();
  root = WalkTree();
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ(Global(20).GetIntegerField(), 9);
  EXPECT_EQ(cache.GetCount(), 1u);
}

TEST_F(RuleMachineTest, AProcedureKindThatCannotRunIsNotSupported) {
  PutVisit("main", 11);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kNoFrame);
  EXPECT_EQ(g_messages, (Strings{"not supported yet!"}));
  EXPECT_TRUE(Log().empty());
}

TEST_F(RuleMachineTest, ACallerRuleThatRetriesForeverStopsAtTheFiringBound) {
  // Rule 5 calls a ruleset whose last rule is 3: the retry allows rules
  // from 4 on, so rule 5 fires again at the same node, without end.
  CRuleAssembler outer;
  ASSERT_TRUE(outer.Emit(kOpBeginRule, {W(5)}));
  ASSERT_TRUE(outer.Emit(kOpPushRuleAllowed, {W(5)}));
  ASSERT_TRUE(outer.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(outer.Emit(kOpCall, {W(outer.Str("inner"))}));
  ASSERT_TRUE(outer.Emit(kOpRuleSucceed));
  outer.Label("done");
  ASSERT_TRUE(outer.Emit(kOpReturn));
  Put("main", outer, kKindDepthTraverse);
  CRuleAssembler inner;
  ASSERT_TRUE(inner.Emit(kOpBeginRule, {W(3)}));
  ASSERT_TRUE(inner.Emit(kOpReturn));
  Put("inner", inner, kKindProcedure);

  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kBadOpcode);
  EXPECT_EQ(machine->GetRuleFirings(), CRuleMachine::kMaxRuleFirings + 1);
  EXPECT_EQ(g_messages, (Strings{"Rules keep firing without end: main"}));
}

// A rule that adds the group its walk then visits, where it fires again:
// the run stops at the bound of added nodes, long before the firing bound.
TEST_F(RuleMachineTest, ARuleThatKeepsAddingNodesStops) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpBeginRule, {W(1)}));
  ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(1)}));
  ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(code.Emit(kOpAddGroup, {W(100)}));  // a noun phrase
  ASSERT_TRUE(code.Emit(kOpRuleSucceed));
  code.Label("done");
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindDepthTraverse);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kBadOpcode);
  EXPECT_LE(machine->GetRuleFirings(), CRuleMachine::kMaxAddedNodes + 1);
  EXPECT_EQ(g_messages, (Strings{"Rules add nodes without end: main"}));
}

TEST_F(RuleMachineTest, CodeThatLoopsOrRecursesWithoutEndStops) {
  CRuleAssembler loop;
  loop.Label("again");
  ASSERT_TRUE(loop.Emit(kOpJump, {L("again")}));
  Put("main", loop, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), kerr::kBadOpcode);
  EXPECT_EQ(g_messages, (Strings{"Rules do not come to an end: main"}));

  g_messages.clear();
  CRuleAssembler self;
  ASSERT_TRUE(self.Emit(kOpCall, {W(self.Str("self"))}));
  ASSERT_TRUE(self.Emit(kOpReturn));
  Put("self", self, kKindProcedure);
  EXPECT_FALSE(Run("self"));
  EXPECT_EQ(Error(), kerr::kBadOpcode);
  EXPECT_EQ(g_messages, (Strings{"Ruleset calls nested too deeply: self"}));
}

TEST_F(RuleMachineTest, StopAfterRuleStopsAtTheFirstSuccessfulRuleAndFinishes) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpBeginRule, {W(4)}));
  ASSERT_TRUE(code.Emit(kOpPushRuleAllowed, {W(4)}));
  ASSERT_TRUE(code.Emit(kOpJumpIfFalse, {L("done")}));
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str("v"))}));
  ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  ASSERT_TRUE(code.Emit(kOpRuleSucceed));
  const uint32_t behind = code.Here();
  code.Label("done");
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindDepthTraverse);

  EXPECT_TRUE(Run("main", true));
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(machine->GetState(), kMachineFinished);
  EXPECT_EQ(Log(), (Strings{"S:v"}));
  const CRuleFrame* frame = machine->GetTopFrame();
  EXPECT_EQ(frame->GetPosition(), behind);
  EXPECT_EQ(frame->GetCurrentRule(), 4);
  EXPECT_EQ(frame->GetFirstAllowedRule(), 0);
  // The context takes the machine's antecedent table.
  EXPECT_FALSE(context.IsNull());

  // Without the stop the run goes through and answers false.
  g_log.clear();
  root = WalkTree();
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Log().size(), 7u);
  EXPECT_EQ(machine->GetState(), kMachineStopped);
  EXPECT_FALSE(machine->Finish() && machine->Finish());
}

TEST_F(RuleMachineTest, AMachineStartsOnceAndOnlyWithStoreNameAndNode) {
  PutVisit("main", kKindProcedure);
  CRuleMachineRef m = CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &cache, &keyed);
  EXPECT_FALSE(m->StartRuleset(nullptr, CPoolString("main"), root, false));
  EXPECT_EQ(m.TakeError(), kerr::kMachineStart);
  EXPECT_FALSE(m->StartRuleset(&store, CPoolString(), root, false));
  EXPECT_EQ(m.TakeError(), kerr::kMachineStart);
  EXPECT_FALSE(m->StartRuleset(&store, CPoolString("main"), CNodeRef(), false));
  EXPECT_EQ(m.TakeError(), kerr::kMachineStart);

  ASSERT_TRUE(m->StartRuleset(&store, CPoolString("main"), root, false));
  EXPECT_EQ(m->GetState(), kMachineRunning);
  const CRuleFrame* frame = m->GetTopFrame();
  // The action cursor of a procedure stands on the start node's last child.
  EXPECT_EQ(m->GetCurrentPath().GetCount(), 1u);
  EXPECT_FALSE(m->StartRuleset(&store, CPoolString("main"), root, false));
  EXPECT_EQ(m->GetError(), kerr::kMachineStart);
  EXPECT_EQ(m->GetTopFrame(), frame);
  EXPECT_STREQ(m->GetRulesetName().GetText(), "main");
  // A machine with an error does not run.
  EXPECT_EQ(m->RunTopFrame(), kRunEnded);
  EXPECT_TRUE(Log().empty());
  m.ClearError();
  m->ClearError();
  EXPECT_EQ(m->RunTopFrame(), kRunEnded);
  EXPECT_EQ(Log(), (Strings{"E:v"}));
}

TEST_F(RuleMachineTest, TheTestedNodeIsThePathOfTheNextNodeTest) {
  struct Case {
    const char* what;
    std::vector<SAsmOperand> operands;  // of HasAttr, or none for PushConstant
    uint32_t steps;                     // of the path from the root
    uint8_t child;                      // the first step's child number
  };
  const Case cases[] = {
      {"the next sibling", {P({2}), W(0), W(kPosTest), W(0), W(1)}, 1, 2},
      {"a child of the next sibling", {P({2, 2}), W(0), W(kPosTest), W(0), W(1)}, 2, 2},
      {"no node", {P({2, 3}), W(0), W(kPosTest), W(0), W(1)}, 0, 0},
      {"no node test", {}, 0, 0},
  };
  for (const Case& c : cases) {
    CRuleAssembler code;
    if (c.operands.empty()) {
      ASSERT_TRUE(code.Emit(kOpPushConstant, {W(0)}));
    } else {
      ASSERT_TRUE(code.Emit(kOpHasAttr, c.operands));
    }
    ASSERT_TRUE(code.Emit(kOpReturn));
    Put("main", code, kKindTopTraverse);
    CRuleMachineRef m =
        CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &cache, &keyed);
    ASSERT_TRUE(m->StartRuleset(&store, CPoolString("main"), root, false));
    // The walk starts at S, the root's first child.
    const CPathStepsRef current = m->GetCurrentPath();
    ASSERT_EQ(current.GetCount(), 1u) << c.what;
    EXPECT_EQ(current.GetStepIndex(0), 1) << c.what;
    const CPathStepsRef tested = m->GetTestedNode();
    ASSERT_EQ(tested.GetCount(), c.steps) << c.what;
    if (c.steps != 0) {
      EXPECT_EQ(tested.GetStepIndex(0), c.child) << c.what;
    }
  }
}

TEST_F(RuleMachineTest, ProceduresComeFromTheCacheUntilTheStoreChanges) {
  PutVisit("main", kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(store.imageReads, 1);
  EXPECT_EQ(cache.GetCount(), 1u);
  PutVisit("main", kKindProcedure, "w");
  g_log.clear();
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(store.imageReads, 2);
  EXPECT_EQ(Log(), (Strings{"E:w"}));
}

TEST_F(RuleMachineTest, MemoryFailuresAreReported) {
  {
    CAllocationFailureScope refuse;
    CRuleMachineRef m = CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &cache,
                                                &keyed);
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.HasError());
    EXPECT_EQ(m.TakeError(), kerr::kOutOfMemory & 0xFF);
    EXPECT_FALSE(m.RunRuleset(&store, CPoolString("main"), root, false));
  }
  CRuleAssembler main;
  ASSERT_TRUE(main.Emit(kOpCall, {W(main.Str("visit"))}));
  ASSERT_TRUE(main.Emit(kOpReturn));
  Put("main", main, kKindProcedure);
  PutVisit("visit", kKindProcedure);
  CRuleMachineRef m = CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &cache, &keyed);
  ASSERT_TRUE(m->StartRuleset(&store, CPoolString("main"), root, false));
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(m->RunTopFrame(), kRunEnded);
  }
  EXPECT_EQ(m->GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(g_messages, (Strings{"Out of memory!"}));
}

TEST_F(RuleMachineTest, AJumpIntoAnOperandRunsTheInstructionThatStartsThere) {
  // Offset 7 is the low byte of PushGlobal's word: 0xC1, Return.
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Int(9))}));
  ASSERT_TRUE(code.Emit(kOpJump, {W(7)}));
  ASSERT_TRUE(code.Emit(kOpPushGlobal, {W(kOpReturn)}));
  ASSERT_TRUE(code.Emit(kOpSetGlobal, {W(20)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  Put("main", code, kKindProcedure);
  EXPECT_FALSE(Run("main"));
  EXPECT_EQ(Error(), 0);
  EXPECT_TRUE(Global(20).IsNull());
  EXPECT_EQ(machine->GetTopFrame()->GetDepth(), 1u);
}
