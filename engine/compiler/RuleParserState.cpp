#include "engine/compiler/RuleParserState.h"

SRuleParserState& GetRuleParserState() {
  static SRuleParserState state;
  return state;
}
