// The rule trace: the state of a rule machine in two lines of text, for
// rule debugging on a machine that a rules pass started
// (CRuleMachine::FormatTrace).
#pragma once

#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/rules/RuleMachine.h"

// The text of a stack value in a trace: its ToString, and " (False)" or
// " (True)" behind an INT 0 or 1.
CPoolString FormatTraceValue(const CRuleValue& value);
