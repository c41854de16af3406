#include "engine/rules/ProcedureListing.h"

#include "engine/model/EnumNames.h"
#include "engine/rules/OpcodeTable.h"

namespace {

// Bytes of an instruction shown before its text; longer ones end in "..".
constexpr uint32_t kShownBytes = 8;
constexpr uint32_t kBytesColumn = 3 * kShownBytes + 3;

void Line(CPoolString& text, const CPoolString& line) {
  text.Append(line);
  text.AppendChar('\n');
}

CPoolString Number(uint32_t n, uint32_t width = 0) {
  return CPoolString::FromULong(n, width);
}

CPoolString Hex(uint32_t n, uint32_t width) {
  CPoolString digits;
  for (uint32_t i = width; i > 0; --i)
    digits.AppendChar("0123456789ABCDEF"[(n >> (4 * (i - 1))) & 0xF]);
  return digits;
}

CPoolString ValueText(const CRuleValue& value) {
  CPoolString text = value.KindName();
  if (value.GetKind() == kValueString || value.GetKind() == kValuePath) {
    text.Append(CPoolString(" \""));
    text.Append(value.GetTextField());
    text.AppendChar('"');
    return text;
  }
  if (value.GetKind() == kValueInt || value.GetKind() == kValueBool) {
    text.AppendChar(' ');
    text.Append(CPoolString::FromLong(value.GetIntegerField()));
    const CPoolString name = AttributeValueName(static_cast<uint32_t>(value.GetIntegerField()));
    if (!name.IsEmpty())
      text.Append(CPoolString(" (") + name + ")");
  }
  return text;
}

CPoolString BytesText(const uint8_t* code, uint32_t offset, uint32_t length) {
  CPoolString text;
  for (uint32_t i = 0; i < length && i < kShownBytes; ++i) {
    text.Append(Hex(code[offset + i], 2));
    text.AppendChar(' ');
  }
  if (length > kShownBytes)
    text.Append(CPoolString(".."));
  text.Pad(kBytesColumn, ' ', 0);
  return text;
}

const char* DecodeFailureText(EDecodeResult result) {
  switch (result) {
    case kDecodeUnknownOpcode:
      return "no instruction has this opcode; the listing stops";
    case kDecodeLongPath:
      return "a path operand of more than 48 indexes; the listing stops";
    default:
      return "the operands run past the end of the code; the listing stops";
  }
}

}  // namespace

const char* ProcedureKindName(uint8_t kind) {
  switch (kind) {
    case kKindProcedure:
      return "Procedure";
    case kKindDepthTraverse:
      return "DepthTraverse";
    case kKindRightReduce:
      return "RightReduce";
    case kKindTopTraverse:
      return "TopTraverse";
    case kKindVerbFrame:
      return "VERBFRAME";
    case kKindReduceSet:
      return "REDUCESETXXX";
    case kKindSingleInstruction:
      return "single instruction";
    case kKindBottomUp:
      return "BottomUp";
    default:
      return "";
  }
}

CPoolString ListProcedure(const CRuleProcedure& procedure) {
  CPoolString text;
  CPoolString head = CPoolString("kind ") + Number(procedure.GetKind());
  const char* kindName = ProcedureKindName(procedure.GetKind());
  head.Append(CPoolString(*kindName != '\0' ? " (" : " (cannot be run"));
  head.Append(CPoolString(kindName));
  head.Append(CPoolString("), name \"") + procedure.GetName() + "\", start ");
  head.Append(Number(procedure.GetStartOffset()));
  Line(text, head);

  const COperandPool& pool = procedure.GetPool();
  Line(text, CPoolString("node paths: ") + Number(pool.GetPathCount()));
  for (uint32_t n = 1; n <= pool.GetPathCount(); ++n) {
    const CNodePath* path = pool.PeekPath(n);
    Line(text, CPoolString("  ") + Number(n, 4) + "  " +
                   (path != nullptr ? path->ToText() : CPoolString()));
  }
  Line(text, CPoolString("values: ") + Number(pool.GetValueCount()));
  for (uint32_t n = 1; n <= pool.GetValueCount(); ++n)
    Line(text, CPoolString("  ") + Number(n, 4) + "  " + ValueText(pool.PeekValue(n)));

  const uint8_t* code = procedure.GetCode();
  const uint32_t length = procedure.GetCodeLength();
  Line(text, CPoolString("code: ") + Number(length) + " bytes");
  uint32_t offset = 0;
  while (offset < length) {
    SInstruction instruction;
    const EDecodeResult result = DecodeInstruction(code, length, offset, instruction);
    CPoolString line = CPoolString("  ") + Hex(offset, 4) + "  ";
    if (result != kDecodeOk) {
      line.Append(BytesText(code, offset, 1));
      line.Append(CPoolString(DecodeFailureText(result)));
      Line(text, line);
      break;
    }
    line.Append(BytesText(code, offset, instruction.length));
    line.Append(procedure.FormatInstruction(offset));
    if (OpcodeRow(instruction.opcode).kind == kOpKindJump) {
      const uint32_t target = static_cast<uint16_t>(instruction.operands[0].value);
      line.Append(CPoolString(" -> ") + Hex(target, 4));
    }
    Line(text, line);
    offset += instruction.length;
  }
  return text;
}

CPoolString ListOpcodeTable() {
  static const char* const kKindNames[] = {"", "test", "jump", "action"};
  CPoolString text;
  Line(text, CPoolString("code name                 kind   neg opp path npath 1st value 2nd extra "
                         "operands runs"));
  for (uint32_t code = 0; code < kOpcodeRowCount; ++code) {
    const SOpcodeRow& row = OpcodeTable[code];
    if (row.defined == 0)
      continue;
    CPoolString line = Number(code, 4) + " ";
    CPoolString name(row.name);
    name.Pad(21, ' ', 0);
    line.Append(name);
    CPoolString kind(kKindNames[row.kind]);
    kind.Pad(7, ' ', 0);
    line.Append(kind);
    for (auto [value, width] : {std::pair<uint32_t, uint32_t>{row.negated, 3},
                                {row.opposite, 4},
                                {row.hasPath, 5},
                                {row.hasNodePath, 6},
                                {row.firstOperand, 4},
                                {row.hasValue, 6},
                                {row.secondOperand, 4},
                                {row.hasExtra, 6}})
      line.Append(Number(value, width));
    CPoolString operands(row.operands);
    operands.Pad(9, ' ', 0);
    line.Append(CPoolString(" ") + operands);
    line.Append(Number(row.runs, 4));
    Line(text, line);
  }
  Line(text, CPoolString("every other byte: Unknown, test, no operands, does not run"));
  return text;
}
