// What the rule-language parser shares with its scanner and with the
// symbol table: the token value that the scanner sets, the error record
// that a compilation reads after a parse, and the trace switch.
//
// There is one state for the library, alive from load to unload; one
// compilation runs at a time.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/compiler/SymbolValue.h"

struct SRuleParserState {
  // Set by the scanner for names, numbers and string literals; every other
  // token leaves it as it was.
  CSymbolValue tokenValue;
  // The error record: set when a parse ends at an error; the text says
  // what went wrong, the line is the scanner's line count at the error.
  uint8_t errorFlag = 0;
  CPoolString errorText;
  uint32_t errorLine = 0;
  // Off unless a test or a debugging host turns it on: then the parser and
  // the symbol table report trace lines through ReportMessage.
  uint8_t trace = 0;
};

SRuleParserState& GetRuleParserState();
