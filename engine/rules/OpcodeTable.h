// The opcode set of compiled rules. Every opcode byte has one row of
// OpcodeTable, indexed by the byte itself; the rows come from Opcodes.def,
// which the enum, the decoder and the listings expand.
//
// An instruction is its opcode byte followed by the operands the row's
// operand layout names. The layout, like the numbering, is a stored format:
// compiled images in the rule files contain it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/model/NodeIndexPath.h"

enum EOpcodeKind : uint8_t {
  kOpKindTest = 1,  // pushes a truth value
  kOpKindJump = 2,
  kOpKindAction = 3,
};

// What a typed word operand means (listings print it by this kind).
enum ETypedOperand : uint8_t {
  kOperandNone = 0,
  kOperandPlain = 1,
  kOperandPartOfSpeech = 2,
  kOperandNodeType = 3,
  kOperandNumber = 4,
  kOperandTestKind = 5,
  kOperandSynthAttr = 6,
  kOperandKeyedRule = 7,
  kOperandPunctuation = 8,
  kOperandGlobal = 9,
  kOperandAuxNode = 10,
  kOperandIntrinsic = 11,
};

enum EOpcode : uint8_t {
#define OPCODE(code, id, ...) kOp##id = code,
#include "engine/rules/Opcodes.def"
#undef OPCODE
};

struct SOpcodeRow {
  const char* name;
  uint8_t kind;           // EOpcodeKind
  uint8_t negated;        // 1 for the negative form of a test
  uint8_t opposite;       // the test with the opposite result; 0 none
  uint8_t hasPath;        // starts with a child-index path operand
  uint8_t hasNodePath;    // a word naming a node-path constant
  uint8_t firstOperand;   // ETypedOperand of a typed word; 0 none
  uint8_t hasValue;       // a word naming a rule-value constant
  uint8_t secondOperand;  // ETypedOperand of a second typed word; 0 none
  uint8_t hasExtra;       // a further word (GuessAttr)
  const char* operands;   // 'P' path, 'W' word, 'B' byte, as the machine reads them
  uint8_t runs;           // the machine executes it (else error 5)
  uint8_t defined;        // a row of Opcodes.def (else "Unknown", without a layout)
};

inline constexpr uint32_t kOpcodeRowCount = 256;
// The most operands any instruction has (GuessAttr's five words).
inline constexpr uint32_t kMaxOperands = 5;
// Bytes the machine dispatches by code; every other byte ends a run.
inline constexpr uint8_t kFirstDispatchedOpcode = 17;
inline constexpr uint8_t kLastDispatchedOpcode = 218;

namespace opcode_detail {

constexpr uint8_t KindOf(const char* kind) {
  return kind[0] == 'T' ? kOpKindTest : kind[0] == 'J' ? kOpKindJump : kOpKindAction;
}

constexpr std::array<SOpcodeRow, kOpcodeRowCount> BuildTable() {
  std::array<SOpcodeRow, kOpcodeRowCount> rows{};
  for (SOpcodeRow& row : rows)
    row = SOpcodeRow{"Unknown", kOpKindTest, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0};
#define OPCODE(code, id, name, kind, neg, opp, path, npath, first, value, second, extra, operands, \
               runs)                                                                               \
  rows[code] = SOpcodeRow{name,  KindOf(#kind), neg,   opp,      path, npath, first,               \
                          value, second,        extra, operands, runs, 1};
#include "engine/rules/Opcodes.def"
#undef OPCODE
  return rows;
}

constexpr uint32_t CountNamedRows() {
  uint32_t count = 0;
#define OPCODE(...) ++count;
#include "engine/rules/Opcodes.def"
#undef OPCODE
  return count;
}

constexpr bool LayoutsFit(const std::array<SOpcodeRow, kOpcodeRowCount>& rows) {
  for (const SOpcodeRow& row : rows) {
    uint32_t length = 0;
    for (const char* form = row.operands; *form != '\0'; ++form) {
      if (*form != 'P' && *form != 'W' && *form != 'B')
        return false;
      ++length;
    }
    if (length > kMaxOperands)
      return false;
  }
  return true;
}

}  // namespace opcode_detail

// The 256 rows; constant.
inline constexpr std::array<SOpcodeRow, kOpcodeRowCount> OpcodeTable = opcode_detail::BuildTable();

static_assert(opcode_detail::CountNamedRows() == 85, "85 opcode bytes have names");
static_assert(opcode_detail::LayoutsFit(OpcodeTable), "operand layouts of P, W and B, at most 5");
static_assert(OpcodeTable[kOpHasAttr].opposite == kOpNotHasAttr &&
              OpcodeTable[kOpNotHasAttr].opposite == kOpHasAttr);
static_assert(OpcodeTable[kOpCompareNotEqual].kind == kOpKindAction && kOpCompareNotEqual == 218);
static_assert(OpcodeTable[0].kind == kOpKindTest && OpcodeTable[255].opposite == 0);

inline const SOpcodeRow& OpcodeRow(uint8_t code) {
  return OpcodeTable[code];
}

// The test with the opposite result, or 0 when the opcode has none.
inline uint8_t NegateTest(uint8_t code) {
  return OpcodeTable[code].opposite;
}

// Whether the instruction examines a node named by its leading child-index
// path: a test with an opposite other than the global comparisons, or
// PushSynthAttr or PushStringAttr.
bool IsNodeTest(uint8_t code);

// One decoded instruction. Operands are kept in layout order.
struct SInstructionOperand {
  char form = 0;        // 'P', 'W' or 'B'
  int32_t value = 0;    // W: the signed word; B: the byte
  CNodeIndexPath path;  // P: the indexes (count 0 in the code gives the root path 1)
};

struct SInstruction {
  uint8_t opcode = 0;
  uint32_t length = 0;  // opcode byte and operands
  uint32_t operandCount = 0;
  SInstructionOperand operands[kMaxOperands];
};

enum EDecodeResult : uint8_t {
  kDecodeOk = 0,
  kDecodeUnknownOpcode = 1,  // a byte without a row name: its length is unknown
  kDecodeTruncated = 2,      // the operands run past the end of the code
  kDecodeLongPath = 3,       // a path count above CNodeIndexPath::kMaxIndexes
};

// Decodes the instruction at `offset` of `code` (`codeLength` bytes) by its
// row's operand layout, checking every operand against the end of the code.
[[nodiscard]] EDecodeResult DecodeInstruction(const uint8_t* code, uint32_t codeLength,
                                              uint32_t offset, SInstruction& out);
