// The scanner of the rule language over arbitrary text: the input is the
// pending source text of one unit, NUL bytes included. The scan ends, every
// token is shorter than the limit, and a scan that reaches the end has
// counted every line end.
//
// Names the symbol table does not know stay entered (the table keeps every
// name while it lives), so a long run grows the library's table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/Diagnostics.h"
#include "engine/compiler/BuiltinSymbols.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleScanner.h"
#include "engine/compiler/RuleTokens.h"
#include "fuzz/FuzzSupport.h"

namespace {

void DropMessage(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    SetMessageHandler(DropMessage);
    RegisterBuiltinSymbols();
    return true;
  }();
  (void)registered;
  if (size > (1u << 16))
    return 0;
  GetRuleParserState().tokenValue = CSymbolValue();
  GetRuleParserState().errorText = CPoolString();
  SetPendingRuleText(fuzz::Text(data, size));
  ResetRuleScanner();
  size_t tokens = 0;
  int32_t kind = 0;
  do {
    kind = ScanRuleToken();
    fuzz::Check(std::strlen(GetRuleTokenText()) <= 128, "a token holds at most 128 bytes");
    fuzz::Check(++tokens <= size + 1, "every token takes a byte");
  } while (kind != ruletok::EndOfInput && kind != ruletok::SCAN_FAILED);
  fuzz::Check(ScanRuleToken() == ruletok::EndOfInput || kind == ruletok::SCAN_FAILED,
              "the end of the input stays the end");
  if (kind == ruletok::EndOfInput) {
    const size_t lineEnds = static_cast<size_t>(std::count(data, data + size, '\n'));
    fuzz::Check(GetRuleLineCount() == lineEnds, "a whole scan counts every line end");
    fuzz::Check(GetPendingRuleText().IsEmpty(), "a whole scan takes all the pending text");
  }
  return 0;
}
