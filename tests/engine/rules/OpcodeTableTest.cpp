#include "engine/rules/OpcodeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/rules/RuleBytes.h"

TEST(OpcodeTable, BytesWithoutAnInstructionReadUnknown) {
  struct Range {
    unsigned first, last;
  };
  for (auto [first, last] : {Range{0, 16}, {32, 48}, {51, 53}, {62, 95}, {113, 175}, {219, 255}}) {
    for (unsigned code = first; code <= last; ++code) {
      const SOpcodeRow& row = OpcodeTable[code];
      EXPECT_STREQ(row.name, "Unknown") << code;
      EXPECT_EQ(row.kind, kOpKindTest) << code;
      EXPECT_EQ(row.negated + row.opposite + row.hasPath + row.hasNodePath + row.firstOperand +
                    row.hasValue + row.secondOperand + row.hasExtra + row.runs,
                0)
          << code;
    }
  }
  unsigned named = 0;
  for (const SOpcodeRow& row : OpcodeTable)
    named += std::strcmp(row.name, "Unknown") != 0;
  EXPECT_EQ(named, 85u);
}

TEST(OpcodeTable, ThreeRowsReadHasAttrAndOnlyTheFirstTwoRun) {
  EXPECT_STREQ(OpcodeTable[17].name, "HasAttr");
  for (unsigned code : {30u, 31u}) {
    const SOpcodeRow& row = OpcodeTable[code];
    EXPECT_STREQ(row.name, "HasAttr") << code;
    EXPECT_EQ(row.kind, kOpKindTest);
    EXPECT_EQ(row.opposite + row.hasPath + row.hasNodePath + row.firstOperand + row.hasValue +
                  row.secondOperand + row.hasExtra,
              0)
        << code;
  }
  EXPECT_EQ(OpcodeTable[30].runs, 1);
  EXPECT_EQ(OpcodeTable[31].runs, 0);
}

TEST(OpcodeTable, TestsNegateThroughTheirOpposites) {
  struct Pair {
    uint8_t positive, negative;
  };
  for (auto [positive, negative] : {Pair{17, 49},
                                    {18, 50},
                                    {22, 54},
                                    {23, 55},
                                    {24, 56},
                                    {25, 57},
                                    {26, 58},
                                    {27, 59},
                                    {28, 60},
                                    {29, 61}}) {
    EXPECT_EQ(NegateTest(positive), negative);
    EXPECT_EQ(NegateTest(negative), positive);
    EXPECT_EQ(OpcodeTable[positive].negated, 0) << int{positive};
    EXPECT_EQ(OpcodeTable[negative].negated, 1) << int{negative};
  }
  EXPECT_EQ(NegateTest(30), 0);
  EXPECT_EQ(NegateTest(31), 0);
  EXPECT_EQ(NegateTest(kOpReturn), 0);
}

TEST(OpcodeTable, OnlyGuessAttrHasAnExtraWordAndOnlyJumpsAreJumps) {
  for (unsigned code = 0; code < kOpcodeRowCount; ++code) {
    EXPECT_EQ(OpcodeTable[code].hasExtra, code == kOpGuessAttr ? 1 : 0) << code;
    const bool jump = code == kOpJump || code == kOpJumpIfTrue || code == kOpJumpIfFalse;
    EXPECT_EQ(OpcodeTable[code].kind == kOpKindJump, jump) << code;
  }
}

TEST(OpcodeTable, NodeTestsAreTheTestsWithAPathAndTheTwoAttributePushes) {
  for (unsigned code = 0; code < kOpcodeRowCount; ++code) {
    const bool expected = (code >= 17 && code <= 29 && (code < 19 || code > 21) && code != 24) ||
                          code == 49 || code == 50 || (code >= 54 && code <= 61 && code != 56) ||
                          code == kOpPushSynthAttr || code == kOpPushStringAttr;
    EXPECT_EQ(IsNodeTest(static_cast<uint8_t>(code)), expected) << code;
  }
}

// The code of a pattern procedure with one rule of one test: BeginRule 0;
// HasAttr at 1; JumpIfFalse 26; PushRuleAllowed 0; JumpIfFalse 34; Jump 29;
// at 26 Jump 34; at 29 SetNodeRack 1 into slot 0; RuleSucceed; at 34 Return.
const Bytes kPatternCode = {0xD9, 0x00, 0x00, 0x11, 0x01, 0x01, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00,
                            0x03, 0x00, 0xBF, 0x1A, 0x00, 0xD3, 0x00, 0x00, 0xBF, 0x22, 0x00, 0xBD,
                            0x1D, 0x00, 0xBD, 0x22, 0x00, 0xC0, 0x01, 0x01, 0x00, 0xC3, 0xC1};

TEST(DecodeInstruction, WalksCompiledCodeInstructionByInstruction) {
  struct Step {
    uint32_t offset;
    uint8_t opcode;
    uint32_t length;
  };
  const std::vector<Step> steps = {{0, kOpBeginRule, 3},    {3, kOpHasAttr, 11},
                                   {14, kOpJumpIfFalse, 3}, {17, kOpPushRuleAllowed, 3},
                                   {20, kOpJumpIfFalse, 3}, {23, kOpJump, 3},
                                   {26, kOpJump, 3},        {29, kOpSetNodeRack, 4},
                                   {33, kOpRuleSucceed, 1}, {34, kOpReturn, 1}};
  uint32_t offset = 0;
  for (const Step& step : steps) {
    SInstruction instruction;
    ASSERT_EQ(DecodeInstruction(kPatternCode.data(), 35, offset, instruction), kDecodeOk) << offset;
    EXPECT_EQ(offset, step.offset);
    EXPECT_EQ(instruction.opcode, step.opcode) << offset;
    EXPECT_EQ(instruction.length, step.length) << offset;
    offset += instruction.length;
  }
  EXPECT_EQ(offset, 35u);

  SInstruction test;
  ASSERT_EQ(DecodeInstruction(kPatternCode.data(), 35, 3, test), kDecodeOk);
  ASSERT_EQ(test.operandCount, 5u);
  EXPECT_EQ(test.operands[0].form, 'P');
  EXPECT_EQ(test.operands[0].path.GetCount(), 1u);
  EXPECT_EQ(test.operands[0].path.GetIndex(0), 1);
  EXPECT_EQ(test.operands[2].value, 144);
  EXPECT_EQ(test.operands[4].value, 3);
}

TEST(DecodeInstruction, CountZeroIsTheRootPathAndWordsAreSigned) {
  const Bytes code = {0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBD, 0xFF, 0xFF};
  SInstruction group;
  ASSERT_EQ(DecodeInstruction(code.data(), 9, 0, group), kDecodeOk);
  EXPECT_EQ(group.length, 6u);
  EXPECT_EQ(group.operands[0].path.GetCount(), 1u);
  EXPECT_EQ(group.operands[0].path.GetIndex(0), 1);
  EXPECT_EQ(group.operands[2].value, 107);
  SInstruction jump;
  ASSERT_EQ(DecodeInstruction(code.data(), 9, 6, jump), kDecodeOk);
  EXPECT_EQ(jump.operands[0].value, -1);
}

TEST(DecodeInstruction, RefusesWhatItCannotMeasure) {
  struct Case {
    Bytes code;
    EDecodeResult result;
  };
  const std::vector<Case> cases = {
      {{0x00}, kDecodeUnknownOpcode},
      {{0xDB}, kDecodeUnknownOpcode},
      {{0xBD, 0x01}, kDecodeTruncated},              // Jump cut inside its word
      {{0x11, 0x03, 0x01, 0x02}, kDecodeTruncated},  // path longer than the code
      {{0xC0, 0x01, 0x01}, kDecodeTruncated},        // SetNodeRack without its slot
      {{0x1E, 0x31}, kDecodeLongPath},               // count 49
  };
  for (const Case& c : cases) {
    SInstruction instruction;
    EXPECT_EQ(
        DecodeInstruction(c.code.data(), static_cast<uint32_t>(c.code.size()), 0, instruction),
        c.result)
        << int{c.code[0]};
  }
  SInstruction past;
  EXPECT_EQ(DecodeInstruction(kPatternCode.data(), 35, 35, past), kDecodeTruncated);
}
