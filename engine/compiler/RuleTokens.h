// The token kinds of the rule language (engine/compiler/RuleTokens.def).
#pragma once

#include <cstdint>

namespace ruletok {
#define RULE_TOKEN(kind, Name) inline constexpr int32_t Name = kind;
#include "engine/compiler/RuleTokens.def"
}  // namespace ruletok

namespace ruletok_detail {
inline constexpr int32_t kKinds[] = {
#define RULE_TOKEN(kind, Name) kind,
#include "engine/compiler/RuleTokens.def"
};

constexpr bool Ascending() {
  for (unsigned i = 1; i < sizeof kKinds / sizeof kKinds[0]; ++i) {
    if (kKinds[i - 1] >= kKinds[i])
      return false;
  }
  return true;
}
}  // namespace ruletok_detail

static_assert(ruletok_detail::Ascending(), "token kinds are listed once each, in kind order");
static_assert(ruletok::IDENTIFIER == 317 && ruletok::SCAN_FAILED == 354 && ruletok::OrOr == 356,
              "the kinds that the scanner and the symbol table answer themselves");
