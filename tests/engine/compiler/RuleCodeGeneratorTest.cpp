#include "engine/compiler/RuleCodeGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/rules/OpcodeTable.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/TupleBuilders.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

std::vector<std::string> g_messages;

void Collect(const char* text) {
  g_messages.push_back(text);
}

class MessageScope {
public:
  MessageScope() : m_previous(SetMessageHandler(Collect)) { g_messages.clear(); }
  ~MessageScope() { SetMessageHandler(m_previous); }

private:
  MessageHandler m_previous;
};

Bytes CodeOf(const CRuleProcedure& procedure) {
  return Bytes(procedure.GetCode(), procedure.GetCode() + procedure.GetCodeLength());
}

CIntermediateRule Rule(const CTupleSetList& patterns, const CTupleList& actions = CTupleList()) {
  CIntermediateRule rule;
  rule.SetPatterns(patterns);
  rule.SetActions(actions);
  return rule;
}

// Generates and saves; the code after the labels are resolved.
struct SGenerated {
  Bytes code;
  Bytes image;
  int32_t error = 0;
};

SGenerated Finish(CRuleCodeGenerator* generator) {
  SGenerated result;
  result.image = BytesOf(generator->SaveImage());
  result.code = CodeOf(*generator);
  result.error = generator->GetError();
  DeleteObject(generator);
  return result;
}

SGenerated PatternCode(CIntermediateProcedure& procedure) {
  return Finish(GeneratePatternCode(procedure));
}

// HasAttr at 1, on the node itself, part of speech 3.
CTuple VerbTest() {
  STupleFields f;
  f.opcode = kOpHasAttr;
  f.position = Path({1});
  f.op1 = 144;
  f.op3 = 3;
  return MakeTuple(f);
}

// Walks the code by the opcode table's operand layouts: the emitter and the
// machine's decoder must agree on every instruction.
void ExpectDecodes(const Bytes& code, const std::string& what) {
  uint32_t offset = 0;
  while (offset < code.size()) {
    SInstruction instruction;
    ASSERT_EQ(
        DecodeInstruction(code.data(), static_cast<uint32_t>(code.size()), offset, instruction),
        kDecodeOk)
        << what << " at " << offset;
    offset += instruction.length;
  }
}

}  // namespace

TEST(CRuleCodeGenerator, EmptyProceduresAreOneReturn) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  procedure.SetName("Empty");
  const SGenerated pattern = PatternCode(procedure);
  EXPECT_EQ(pattern.code, Bytes{0xC1});
  EXPECT_EQ(pattern.image, (Bytes{0x0C, 'E', 'm', 'p', 't', 'y', 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x01, 0x00, 0xC1}));

  CRuleCodeGenerator* statements = NewObject<CRuleCodeGenerator>();
  ASSERT_NE(statements, nullptr);
  statements->SetKind(kKindProcedure);
  statements->SetName("S");
  statements->GenerateStatementProcedure(CTupleList());
  const SGenerated statement = Finish(statements);
  EXPECT_EQ(statement.code, Bytes{0xC1});
  EXPECT_EQ(statement.image, (Bytes{0x0A, 'S', 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x01, 0x00, 0xC1}));
}

TEST(CRuleCodeGenerator, EmptyVerbFrameIsTwelveBytes) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindVerbFrame);
  procedure.SetName("F");
  const SGenerated frame = Finish(GenerateFrameCode(procedure));
  const Bytes code = {0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBE, 0x0A, 0x00, 0xC1, 0x6A, 0xC1};
  EXPECT_EQ(frame.code, code);
  EXPECT_EQ(frame.image,
            Concat({{0x0F, 'F', 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00},
                    code}));
  ExpectDecodes(frame.code, "frame");
}

TEST(CRuleCodeGenerator, OneTestPatternIsThirtyFiveBytes) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  procedure.SetName("Verbs");
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({VerbTest()})})));
  const SGenerated generated = PatternCode(procedure);
  const Bytes code = {0xD9, 0x00, 0x00, 0x11, 0x01, 0x01, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00,
                      0x03, 0x00, 0xBF, 0x1A, 0x00, 0xD3, 0x00, 0x00, 0xBF, 0x22, 0x00, 0xBD,
                      0x1D, 0x00, 0xBD, 0x22, 0x00, 0xC0, 0x01, 0x01, 0x00, 0xC3, 0xC1};
  EXPECT_EQ(generated.code, code);
  EXPECT_EQ(generated.image, Concat({{0x0C, 'V', 'e', 'r', 'b', 's', 0x00, 0x00, 0x00, 0x04, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x23, 0x00},
                                     code}));
  ExpectDecodes(generated.code, "pattern");

  // The image loads back into the same procedure.
  CRuleProcedure loaded;
  ASSERT_TRUE(loaded.LoadImage(Block(generated.image)));
  EXPECT_EQ(CodeOf(loaded), code);
  EXPECT_EQ(loaded.GetKind(), kKindDepthTraverse);
}

TEST(CRuleCodeGenerator, AlternativesTakeConsecutiveFailureNumbers) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({VerbTest()}), ListOf({VerbTest()})})));
  const uint32_t before = CRuleCodeGenerator::GetAlternativeCounter();
  const SGenerated first = PatternCode(procedure);
  EXPECT_EQ(CRuleCodeGenerator::GetAlternativeCounter(), before + 2);
  CIntermediateProcedure second;
  second.AddIntermediateRule(Rule(SetsOf({ListOf({VerbTest()})})));
  (void)PatternCode(second);
  EXPECT_EQ(CRuleCodeGenerator::GetAlternativeCounter(), before + 3);

  // Each alternative fails to the start of the next one.
  const Bytes code = {0xD9, 0x00, 0x00,                                                  //
                      0x11, 0x01, 0x01, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x03, 0x00,  //
                      0xBF, 0x1A, 0x00, 0xD3, 0x00, 0x00, 0xBF, 0x39, 0x00, 0xBD, 0x34, 0x00,
                      0x11, 0x01, 0x01, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x03, 0x00,  //
                      0xBF, 0x31, 0x00, 0xD3, 0x00, 0x00, 0xBF, 0x39, 0x00, 0xBD, 0x34, 0x00,
                      0xBD, 0x39, 0x00, 0xC0, 0x01, 0x01, 0x00, 0xC3, 0xC1};
  EXPECT_EQ(first.code, code);
}

TEST(CRuleCodeGenerator, ProductionFillsSlotsAndActionsAddressThem) {
  STupleFields push;
  push.opcode = kOpPushProdSynth;
  push.position = Path({1, 2});
  push.op0 = 1;
  push.op1 = 12;
  STupleFields refAttr;
  refAttr.opcode = kOpSetNodeRefAttr;
  refAttr.position = Path({1, 1});
  refAttr.op1 = 28;
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindTopTraverse);
  procedure.AddIntermediateRule(Rule(
      SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 100), At(kOpGroupNode, Path({1, 2}), 101)})}),
      ListOf({At(kOpMoveNode, Path({1, 2})), At(kOpAddReference, Path({1, 1})),
              At(kOpRemoveAllRef, Path({1, 1}), 3), MakeTuple(push), MakeTuple(refAttr),
              At(kOpAddAuxNode, Path({1, 2}), 1), At(kOpMoveAllGroup, Path({1, 1}))})));
  const SGenerated generated = PatternCode(procedure);
  const Bytes code = {
      0xD9, 0x00, 0x00,                                                  // BeginRule 0
      0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x22, 0x00,  // 1.1 GroupNode 100
      0x16, 0x02, 0x01, 0x02, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x22, 0x00,  // 1.2 GroupNode 101
      0xD3, 0x00, 0x00, 0xBF, 0x4D, 0x00, 0xBD, 0x25, 0x00,              //
      0xBD, 0x4D, 0x00,                                                  // 34: PatternFail
      0xCA, 0x02, 0x01, 0x01, 0x00,                                      // 37: DefAllGroup 1.1
      0xC0, 0x02, 0x01, 0x02, 0x01,                                      // SetNodeRack 1.2 -> 1
      0xC0, 0x02, 0x01, 0x01, 0x00,                                      // SetNodeRack 1.1 -> 0
      0xB6, 0x01,                                                        // MoveNode slot 1
      0xC4, 0x00,                                                        // AddReference slot 0
      0xC9, 0x00, 0x03,                                                  // RemoveAllRef slot 0, 3
      0xD0, 0x01, 0x01, 0x00, 0x0C, 0x00,                                // PushProdSynth
      0xD1, 0x00, 0x00, 0x00, 0x1C, 0x00,                                // SetNodeRefAttr
      0xD5, 0x01, 0x01,                                                  // AddAuxNode slot 1
      0xC8, 0x00,                                                        // MoveAllGroup
      0xC3, 0xC1};                                                       // RuleSucceed; 77: Return
  EXPECT_EQ(generated.code, code);
  EXPECT_EQ(generated.error, 0);
  ExpectDecodes(generated.code, "production");
}

TEST(CRuleCodeGenerator, EachTupleFamilyHasItsLayout) {
  STupleFields f;
  auto tuple = [&](uint8_t opcode, CNodeIndexPath position, uint16_t op0, int16_t op1, uint16_t op2,
                   int16_t op3, int16_t op4 = 0) {
    f = STupleFields();
    f.opcode = opcode;
    f.position = position;
    f.op0 = op0;
    f.op1 = op1;
    f.op2 = op2;
    f.op3 = op3;
    f.op4 = op4;
    f.second = Path({1, 3});
    return MakeTuple(f);
  };
  struct Case {
    const char* what;
    CTuple t;
    bool inPattern;
    Bytes code;
  };
  const CNodeIndexPath at12 = Path({1, 2});
  const Case cases[] = {
      {"HasAttr in a pattern",
       tuple(kOpHasAttr, at12, 3, 145, 4, 1),
       true,
       {0x11, 0x02, 0x01, 0x02, 0x03, 0x00, 0x91, 0x00, 0x04, 0x00, 0x01, 0x00}},
      {"NotIsAttr outside",
       tuple(kOpNotIsAttr, at12, 3, 145, 4, 1),
       false,
       {0x32, 0x00, 0x03, 0x00, 0x91, 0x00, 0x04, 0x00, 0x01, 0x00}},
      {"SetAttr in a pattern", tuple(kOpSetAttr, at12, 3, 145, 4, 1), true, {}},
      {"SetAttr",
       tuple(kOpSetAttr, at12, 3, 145, 4, 1),
       false,
       {0x13, 0x03, 0x00, 0x91, 0x00, 0x04, 0x00, 0x01, 0x00}},
      {"GuessAttr",
       tuple(kOpGuessAttr, at12, 3, 145, 4, 1, -4),
       false,
       {0xCC, 0x03, 0x00, 0x91, 0x00, 0x04, 0x00, 0x01, 0x00, 0xFC, 0xFF}},
      {"GroupNode",
       tuple(kOpGroupNode, at12, 0, 100, 0, 0),
       true,
       {0x16, 0x02, 0x01, 0x02, 0x00, 0x00, 0x64, 0x00}},
      {"NotPunctNode outside",
       tuple(kOpNotPunctNode, at12, 1, 4, 0, 0),
       false,
       {0x37, 0x00, 0x01, 0x00, 0x04, 0x00}},
      {"GlobalEqual",
       tuple(kOpGlobalEqual, at12, 0, 2, 5, 0),
       true,
       {0x18, 0x02, 0x00, 0x05, 0x00}},
      {"ChildCount",
       tuple(kOpChildCount, Path({1}), 0, 3, 0, 0),
       true,
       {0x19, 0x01, 0x01, 0x03, 0x00}},
      {"SynthEquals",
       tuple(kOpSynthEquals, Path({1, 1}), 1, 12, 2, 0),
       true,
       {0xB0, 0x02, 0x01, 0x01, 0x01, 0x00, 0x0C, 0x00, 0xB9, 0x02, 0x00, 0xCB}},
      {"NotSynthEquals",
       tuple(kOpNotSynthEquals, Path({1, 1}), 1, 12, 2, 0),
       false,
       {0xB0, 0x00, 0x01, 0x00, 0x0C, 0x00, 0xB9, 0x02, 0x00, 0xDA}},
      {"AgreesWith outside keeps its positions",
       tuple(kOpAgreesWith, Path({1, 1}), 0, 7, 0, -1),
       false,
       {0x1B, 0x02, 0x01, 0x01, 0x02, 0x01, 0x03, 0x07, 0x00, 0xFF, 0xFF}},
      {"IsParticleOf",
       tuple(kOpIsParticleOf, Path({1, 1}), 0, 0, 0, 0),
       true,
       {0x1C, 0x02, 0x01, 0x01, 0x02, 0x01, 0x03}},
      {"StringAttrEqual",
       tuple(kOpStringAttrEqual, at12, 0, 4, 1, 2),
       true,
       {0xB1, 0x02, 0x01, 0x02, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0xB9, 0x01, 0x00, 0xCB}},
      {"Make", tuple(kOpMake, at12, 0, 0, 3, 0), false, {0x60, 0x03, 0x00}},
      {"Call", tuple(kOpCall, at12, 0, 0, 3, 0), false, {0xC2, 0x03, 0x00}},
      {"MatchVerb", tuple(kOpMatchVerb, at12, 0, 0, 3, 0), false, {0x63, 0x03, 0x00}},
      {"Delete", tuple(kOpDelete, at12, 0, 0, 0, 0), false, {0xCE}},
      {"PushSynthAttr",
       tuple(kOpPushSynthAttr, at12, 5, 12, 0, 0),
       false,
       {0xB0, 0x00, 0x00, 0x00, 0x0C, 0x00}},
      {"PushStringAttr",
       tuple(kOpPushStringAttr, at12, 5, 4, 2, 0),
       false,
       {0xB1, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00}},
      {"AddGroup", tuple(kOpAddGroup, at12, 0, 107, 0, 0), false, {0xB2, 0x6B, 0x00}},
      {"CallIntrinsic", tuple(kOpCallIntrinsic, at12, 0, 300, 0, 0), false, {0xD2, 0x2C, 0x01}},
      {"SetGlobal", tuple(kOpSetGlobal, at12, 0, 3, 0, 0), false, {0xB7, 0x03, 0x00}},
      {"SetSynthAttr",
       tuple(kOpSetSynthAttr, at12, 1, 12, 0, 0),
       false,
       {0xB8, 0x01, 0x00, 0x0C, 0x00}},
      {"MoveAllGroup", tuple(kOpMoveAllGroup, at12, 0, 0, 0, 0), false, {0xC8, 0x00}},
      {"Disambiguate in a pattern", tuple(kOpDisambiguate, at12, 1, 0, 0, 0), true, {}},
      {"CD_ChangeWord", tuple(kOpCD_ChangeWord, at12, 1, 0, 0, 0), false, {0xD7, 0x01, 0x00}},
      {"EndOfOptional", tuple(kOpEndOfOptional, at12, 0, 0, 0, 0), false, {}},
      {"an opcode without code", tuple(kOpHasAttrReserved, at12, 0, 0, 0, 0), true, {}},
  };
  for (const Case& c : cases) {
    CRuleCodeGenerator generator;
    generator.EmitTuple(c.t, c.inPattern, 0, false);
    const Bytes code = CodeOf(generator);
    EXPECT_EQ(code, c.code) << c.what;
    ExpectDecodes(code, c.what);
  }
}

// IsPatternTest names exactly the tuples that a pattern follows with a
// failure jump: the listing generator asks only those.
TEST(CRuleCodeGenerator, PatternTestsAreTheTuplesWithAFailureJump) {
  MessageScope messages;
  for (uint32_t opcode = 0; opcode < 256; ++opcode) {
    CRuleCodeGenerator generator;
    STupleFields f;
    f.opcode = static_cast<uint8_t>(opcode);
    f.position = Path({1});
    f.second = Path({2});
    generator.EmitTuple(MakeTuple(f), true, 7, true);
    const bool jumpOpcode = opcode == kOpJump || opcode == kOpJumpIfTrue || opcode == kOpJumpIfFalse;
    const uint32_t failureJumps = generator.GetPendingJumpCount() - (jumpOpcode ? 1 : 0);
    EXPECT_EQ(failureJumps, IsPatternTest(static_cast<uint8_t>(opcode)) ? 1u : 0u) << opcode;
  }
}

TEST(CRuleCodeGenerator, VerbFrameParticleRulesMatchTheParticleObject) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindVerbFrame);
  COperandPool& pool = procedure.GetPool();
  CTuple particle;
  particle.SetOpcode(kOpParticle);
  particle.SetValue(CRuleValue::FromString("up"), pool);  // 1
  CTuple direct;
  direct.SetOpcode(kOpObj);
  direct.SetValue(CRuleValue::FromInt(1051), pool);  // 2
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({particle, direct})})));
  const CIntermediateRule before = procedure.GetRule(0);
  const SGenerated withParticle = Finish(GenerateFrameCode(procedure));
  EXPECT_EQ(withParticle.code,
            (Bytes{0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBE, 0x0A, 0x00, 0xC1, 0x6A,  //
                   0x65, 0x01, 0x00, 0xBF, 0x20, 0x00,                                // Particle
                   0x6C, 0x02, 0x00, 0xBF, 0x20, 0x00,                    // MatchParticleObject
                   0xD3, 0x00, 0x00, 0xBF, 0x27, 0x00, 0xBD, 0x23, 0x00,  //
                   0xBD, 0x27, 0x00,                                      // 32
                   0x67, 0x6B, 0x68, 0xC1,                                // 35: production
                   0xC1}));
  // The intermediate rule itself is left as it was.
  EXPECT_EQ(procedure.GetRule(0).GetPatterns().GetAt(0).GetAt(1).GetOpcode(), kOpObj);
  EXPECT_EQ(procedure.GetRule(0).GetActions().GetCount(), 0u);

  CIntermediateProcedure plain;
  plain.SetKind(kKindVerbFrame);
  plain.GetPool() = procedure.GetPool();
  plain.AddIntermediateRule(Rule(SetsOf({ListOf({direct})})));
  const SGenerated withoutParticle = Finish(GenerateFrameCode(plain));
  EXPECT_EQ(withoutParticle.code,
            (Bytes{0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBE, 0x0A, 0x00, 0xC1, 0x6A,  //
                   0x66, 0x02, 0x00, 0xBF, 0x1A, 0x00,                                // Obj
                   0xD3, 0x00, 0x00, 0xBF, 0x20, 0x00, 0xBD, 0x1D, 0x00,              //
                   0xBD, 0x20, 0x00,                                                  // 26
                   0x67, 0x68, 0xC1,                                                  // 29
                   0xC1}));
}

TEST(CRuleCodeGenerator, JumpToAnUndefinedLabelLeavesNoImage) {
  for (bool otherLabel : {false, true}) {
    CRuleCodeGenerator* generator = NewObject<CRuleCodeGenerator>();
    ASSERT_NE(generator, nullptr);
    generator->SetKind(kKindProcedure);
    CTuple jump;
    jump.SetOpcode(kOpJump);
    jump.SetValue(CRuleValue::FromString("Nowhere"), generator->GetPool());
    if (otherLabel)
      generator->DefineLabel("Somewhere");
    generator->GenerateStatementProcedure(ListOf({jump}));
    const SGenerated generated = Finish(generator);
    EXPECT_EQ(generated.error, kerr::kIndexRange) << otherLabel;
    EXPECT_TRUE(generated.image.empty()) << otherLabel;
  }
}

TEST(CRuleCodeGenerator, JumpsInStatementsReachTheirLabels) {
  CRuleCodeGenerator* generator = NewObject<CRuleCodeGenerator>();
  ASSERT_NE(generator, nullptr);
  generator->SetKind(kKindProcedure);
  CTuple jump;
  jump.SetOpcode(kOpJumpIfTrue);
  jump.SetValue(CRuleValue::FromString("Later"), generator->GetPool());
  generator->EmitByte(kOpDelete);
  generator->DefineLabel("Later");
  generator->DefineLabel("Later");  // only the first definition counts
  generator->GenerateStatementProcedure(ListOf({jump}));
  const SGenerated generated = Finish(generator);
  EXPECT_EQ(generated.code, (Bytes{0xCE, 0xBE, 0x01, 0x00, 0xC1}));
  EXPECT_FALSE(generated.image.empty());
}

TEST(CRuleCodeGenerator, RefusesRulesTheMachineCannotHold) {
  MessageScope messages;
  auto ruleOfNodes = [](uint8_t nodes) {
    CTupleList tests;
    for (uint8_t i = 1; i <= nodes; ++i)
      tests.Append(At(kOpGroupNode, Path({1, i}), 100));
    return tests;
  };
  struct Case {
    const char* what;
    CTupleList tests;
    CTupleList actions;
    int32_t error;
  };
  const Case cases[] = {
      {"32 production nodes", ruleOfNodes(32), CTupleList(), 0},
      {"33 production nodes", ruleOfNodes(33), CTupleList(), kerr::kListTooLarge},
      {"an action on a production node", ruleOfNodes(2), ListOf({At(kOpMoveNode, Path({1, 2}))}),
       0},
      {"an action on another node", ruleOfNodes(2), ListOf({At(kOpMoveNode, Path({1, 5}))}),
       kerr::kListTooLarge},
  };
  for (const Case& c : cases) {
    CIntermediateProcedure procedure;
    procedure.SetKind(kKindDepthTraverse);
    procedure.AddIntermediateRule(Rule(SetsOf({c.tests}), c.actions));
    // A second rule is not compiled once the first is refused.
    procedure.AddIntermediateRule(Rule(SetsOf({ruleOfNodes(1)})));
    const SGenerated generated = PatternCode(procedure);
    EXPECT_EQ(generated.error, c.error) << c.what;
    EXPECT_EQ(procedure.GetError(), c.error) << c.what;
    EXPECT_EQ(generated.image.empty(), c.error != 0) << c.what;
  }
  EXPECT_EQ(g_messages,
            (std::vector<std::string>{"Too many nodes in rule", "Node is not in the production"}));
}

TEST(CRuleCodeGenerator, RefusesAPoolTheCodeCannotName) {
  MessageScope messages;
  for (uint32_t count : {32767u, 32768u}) {
    // The stored form of `count` INT constants: no paths, then the values.
    Bytes form = {0x00, 0x00, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
    for (uint32_t n = 0; n < count; ++n)
      form.insert(form.end(), {0x05, 0x00, 0x01, static_cast<uint8_t>(n & 0xFF),
                               static_cast<uint8_t>((n >> 8) & 0xFF), 0x00, 0x00});
    CIntermediateProcedure procedure;
    procedure.SetKind(kKindDepthTraverse);
    ASSERT_TRUE(procedure.GetPool().FromImage(Block(form)));
    ASSERT_EQ(procedure.GetPool().GetValueCount(), count);
    procedure.AddIntermediateRule(Rule(SetsOf({ListOf({VerbTest()})})));
    const SGenerated generated = PatternCode(procedure);
    const bool refused = count > COperandPool::kMaxAddressable;
    EXPECT_EQ(generated.error, refused ? kerr::kListTooLarge : 0) << count;
    EXPECT_EQ(procedure.GetError(), refused ? kerr::kListTooLarge : 0) << count;
    if (refused) {
      EXPECT_TRUE(generated.image.empty());
    }
  }
  EXPECT_EQ(g_messages, std::vector<std::string>{"Too many constants in procedure"});
}

TEST(CRuleCodeGenerator, LabelListsStopAtTheirLimit) {
  MessageScope messages;
  CRuleCodeGenerator generator;
  for (uint32_t i = 0; i <= CRuleCodeGenerator::kMaxLabelEntries; ++i)
    generator.DefineLabel("L");
  EXPECT_EQ(generator.GetError(), kerr::kListTooLarge);
  EXPECT_EQ(generator.GetLabelCount(), 0u);

  CRuleCodeGenerator jumps;
  for (uint32_t i = 0; i <= CRuleCodeGenerator::kMaxLabelEntries; ++i)
    jumps.EmitJump(kOpJump, "L");
  EXPECT_EQ(jumps.GetError(), kerr::kListTooLarge);
  EXPECT_EQ(jumps.GetPendingJumpCount(), 0u);
  EXPECT_EQ(g_messages,
            (std::vector<std::string>{"definition list too large", "branch list too large"}));
  EXPECT_TRUE(jumps.SaveImage().GetLength() == 0);
}

TEST(CRuleCodeGenerator, OutOfMemoryLeavesNoImage) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({VerbTest()})})));
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(GeneratePatternCode(procedure), nullptr);
  }
  EXPECT_EQ(procedure.GetError(), kerr::kOutOfMemory);
  procedure.ClearError();

  // The generator is made; its code buffer is refused.
  CRuleCodeGenerator* generator = nullptr;
  {
    CAllocationFailureScope refuse(1);
    generator = GeneratePatternCode(procedure);
  }
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(procedure.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(generator->SaveImage().GetLength(), 0u);
  DeleteObject(generator);
}
