// One entry of a keyed rule list: a rule attached to a dictionary key, with
// the stage at which the rule machine runs it.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

struct CKeyedRuleEntry {
  CPoolString ruleKey;
  uint32_t stage = 0;  // rule stage 1 to 8; stored as 16 bits
};

using CKeyedRuleList = CGrowArray<CKeyedRuleEntry>;
