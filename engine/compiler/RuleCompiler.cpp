#include "engine/compiler/RuleCompiler.h"

#include "engine/base/EngineAlloc.h"
#include "engine/compiler/BuiltinSymbols.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCodeGenerator.h"
#include "engine/compiler/RuleParser.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleScanner.h"
#include "engine/rules/OpcodeTable.h"

namespace {

constexpr uint8_t kReturnOnlyKind = 17;

CBlockDyn Fail(const char* message, CPoolString& errorText, uint32_t& errorLine) {
  errorText = CPoolString(message);
  errorLine = 0;
  return CBlockDyn();
}

CBlockDyn Succeed(CRuleProcedure& procedure, CPoolString& errorText, uint32_t& errorLine) {
  CBlockDyn image = procedure.SaveImage();
  if (image.IsEmpty())
    return Fail("Error generating object code", errorText, errorLine);
  errorText = CPoolString();
  errorLine = 0;
  return image;
}

CBlockDyn CompileReturnOnly(CPoolString& errorText, uint32_t& errorLine) {
  CRuleCodeGenerator* generator = NewObject<CRuleCodeGenerator>();
  if (generator == nullptr)
    return Fail("Out of Memory", errorText, errorLine);
  generator->EmitByte(kOpReturn);
  generator->SetKind(kReturnOnlyKind);
  generator->SetName(CPoolString("qqq"));
  generator->SetStartOffset(0);
  CBlockDyn image = Succeed(*generator, errorText, errorLine);
  DeleteObject(generator);
  return image;
}

bool NeedsEscape(uint8_t b) { return b >= 128 || b == '~'; }

uint32_t EscapedLength(const CPoolString& text) {
  uint32_t length = 0;
  for (uint32_t i = 0; i < text.GetLength(); ++i)
    length += NeedsEscape(static_cast<uint8_t>(text.GetText()[i])) ? 4 : 1;
  return length;
}

}  // namespace

const char* ProcedureHeadWord(int32_t kind) {
  switch (kind) {
    case 12:
      return "DepthTraverse";
    case 13:
      return "RightReduce";
    case 14:
      return "TopTraverse";
    case 15:
      return "VERBFRAME";
    case 16:
      return "REDUCESETXXX";
    case 18:
      return "BottomUp";
    default:
      return "Procedure";
  }
}

CPoolString EscapeRuleText(const CPoolString& text) {
  const uint32_t length = EscapedLength(text);
  if (length == text.GetLength())
    return text;
  CPoolString escaped;
  char* out = escaped.GetBuffer(length);
  if (out == nullptr)
    return CPoolString();
  const char* bytes = text.GetText();
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (!NeedsEscape(b)) {
      *out++ = static_cast<char>(b);
    } else {
      *out++ = '~';
      *out++ = static_cast<char>('0' + b / 100);
      *out++ = static_cast<char>('0' + (b % 100) / 10);
      *out++ = static_cast<char>('0' + b % 10);
    }
  }
  escaped.SetLength(length);
  return escaped;
}

CBlockDyn CompileProcedureText(CPoolString source, int32_t kind, bool listing,
                               CPoolString& errorText, uint32_t& errorLine) {
  SRuleParserState& state = GetRuleParserState();
  DeleteObject(state.compiled);
  state.compiled = nullptr;
  RegisterBuiltinSymbols();

  if (kind == kReturnOnlyKind)
    return CompileReturnOnly(errorText, errorLine);

  // The pools absorb a refused allocation by leaving a text unchanged: a
  // unit shorter than it should be would compile into something else.
  static constexpr char kHeadTail[] = " XXXYYYZZZ()\n    {\n";
  static constexpr char kTail[] = "\n}\n";
  const CPoolString head(ProcedureHeadWord(kind));
  const CPoolString unit = head + kHeadTail + source + kTail;
  const CPoolString escaped = EscapeRuleText(unit);
  if (unit.GetLength() != head.GetLength() + sizeof kHeadTail - 1 + source.GetLength() + sizeof kTail - 1 ||
      escaped.GetLength() != EscapedLength(unit))
    return Fail("Out of Memory", errorText, errorLine);
  SetPendingRuleText(escaped);

  state.intermediate = NewObject<CIntermediateProcedure>();
  if (state.intermediate == nullptr)
    return Fail("Out of Memory", errorText, errorLine);

  SetCompilationListing(listing);
  ResetRuleScanner();
  const int32_t result = RuleParser();
  DeleteObject(state.intermediate);
  state.intermediate = nullptr;
  SetCompilationListing(false);
  SetPendingRuleText(CPoolString());

  if (result != 0 || state.errorFlag != 0 || state.compiled == nullptr) {
    if (state.errorFlag == 0)
      return Fail("Compile failed!", errorText, errorLine);
    errorText = state.errorText;
    errorLine = state.errorLine >= 2 ? state.errorLine - 2 : 0;
    return CBlockDyn();
  }
  return Succeed(*state.compiled, errorText, errorLine);
}

CBlockDyn CRuleCompiler::CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                                              CPoolString& message, int32_t& line) {
  uint32_t errorLine = 0;
  CBlockDyn image = ::CompileProcedureText(text, kind, listing, message, errorLine);
  line = static_cast<int32_t>(errorLine);
  return image;
}

CRuleCompiler& GetRuleCompiler() {
  static CRuleCompiler compiler;
  return compiler;
}
