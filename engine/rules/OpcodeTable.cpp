#include "engine/rules/OpcodeTable.h"

bool IsNodeTest(uint8_t code) {
  const SOpcodeRow& row = OpcodeTable[code];
  if (code == kOpPushSynthAttr || code == kOpPushStringAttr)
    return true;
  return row.kind == kOpKindTest && row.opposite != 0 && code != kOpGlobalEqual &&
         code != kOpNotGlobalEqual;
}

EDecodeResult DecodeInstruction(const uint8_t* code, uint32_t codeLength, uint32_t offset,
                                SInstruction& out) {
  out = SInstruction{};
  if (code == nullptr || offset >= codeLength)
    return kDecodeTruncated;
  const uint8_t opcode = code[offset];
  const SOpcodeRow& row = OpcodeTable[opcode];
  out.opcode = opcode;
  // "Unknown" rows have no layout to follow.
  if (row.defined == 0)
    return kDecodeUnknownOpcode;

  // 64-bit positions: offsets near the top of 32 bits cannot wrap.
  uint64_t at = uint64_t{offset} + 1;
  for (const char* form = row.operands; *form != '\0'; ++form) {
    SInstructionOperand& operand = out.operands[out.operandCount++];
    operand.form = *form;
    switch (*form) {
      case 'B':
        if (at + 1 > codeLength)
          return kDecodeTruncated;
        operand.value = code[at];
        at += 1;
        break;
      case 'W':
        if (at + 2 > codeLength)
          return kDecodeTruncated;
        operand.value = static_cast<int16_t>(code[at] | (code[at + 1] << 8));
        at += 2;
        break;
      default: {  // 'P'
        if (at + 1 > codeLength)
          return kDecodeTruncated;
        const uint32_t count = code[at];
        at += 1;
        if (count > CNodeIndexPath::kMaxIndexes)
          return kDecodeLongPath;
        if (at + count > codeLength)
          return kDecodeTruncated;
        operand.path.Clear();
        if (count == 0)
          operand.path.Append(1);
        for (uint32_t i = 0; i < count; ++i)
          operand.path.Append(code[at + i]);
        at += count;
        break;
      }
    }
  }
  out.length = static_cast<uint32_t>(at - offset);
  return kDecodeOk;
}
