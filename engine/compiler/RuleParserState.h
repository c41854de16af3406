// What the rule-language parser shares with its scanner and with the
// symbol table: the token value that the scanner sets, the error record
// that a compilation reads after a parse, and the trace switch.
//
// There is one state for the library, alive from load to unload; one
// compilation runs at a time.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/compiler/NodeIndexPathArray.h"
#include "engine/compiler/SymbolValue.h"
#include "engine/model/NodeIndexPath.h"

class CIntermediateProcedure;
class CRuleProcedure;

// The most {ALL} markers of one rule and the deepest nesting of groups in
// one production.
inline constexpr uint32_t kMaxAllMarkers = 64;
inline constexpr uint32_t kMaxGroupDepth = 64;
// The most node tests of one pattern (the rule machine's node slots).
inline constexpr uint32_t kMaxPatternNodes = 32;

struct SAllMarker {
  CNodeIndexPath position;
  uint8_t used = 0;
};

struct SGroupEntry {
  CNodeIndexPath path;
  uint8_t newNode = 0;
};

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

  // The compilation: the intermediate procedure that the rules of the unit
  // being read go into (the parser replaces it by a fresh one after each
  // unit it has generated), the procedure generated last (owned; deleted
  // when the next compilation starts), and a result word that ends the
  // parse other than with 1 (3000, or the intermediate procedure's error).
  CIntermediateProcedure* intermediate = nullptr;
  CRuleProcedure* compiled = nullptr;
  int32_t parseResult = 0;

  // The bookkeeping of the pattern rule being read. The position is that
  // of the node whose tests are being read; the pattern nodes are the
  // rule's node tests, with a production mark once the production names
  // them; {ALL} markers by the position they stand for; the groups the
  // production has opened. The production node (the pattern node named
  // last) and the creation flag (the last action made a node) tell what a
  // group opened next stands for.
  CNodeIndexPath position;
  CNodeIndexPathArray patternNodes;
  int32_t lastChildCount = 0;
  SAllMarker allMarkers[kMaxAllMarkers];
  uint32_t allMarkerCount = 0;
  SGroupEntry groups[kMaxGroupDepth];
  uint32_t groupCount = 0;
  CNodeIndexPath productionNode;
  uint8_t nodeCreated = 0;
};

SRuleParserState& GetRuleParserState();
