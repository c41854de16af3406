// Error words of the rule machine's folder: compiled procedures, their
// images and operand pools, the rule caches and the rule store. The generic
// words (kerr::kOutOfMemory, kerr::kIndexRange, ...) live in
// engine/base/Errors.h; the record files' words (krf::...) in
// engine/lexicon/RecordFile.h, and a rule store passes those through.
#pragma once

#include <cstdint>

namespace kerr {
// A procedure image whose lengths do not add up, or whose pool is damaged;
// the procedure is neither cached nor run.
inline constexpr int32_t kDamagedImage = 1;
// The stored form of an operand pool is damaged: a node path without its
// start marker, or an entry or count that runs past its bytes.
inline constexpr int32_t kBadPoolForm = 3001;
// Compiled code above kMaxCodeLength bytes.
inline constexpr int32_t kCodeTooLarge = 3050;

// --- Rule store ---
// A file of the rule set is missing (the store is not open), or a composite
// store has no member to give the operation to.
inline constexpr int32_t kRuleStoreNotOpen = 5100;
// The rule set's header marks it read-only ("modifiable" is "0"): records
// are read, never added, changed or deleted.
inline constexpr int32_t kRuleSetReadOnly = 5101;

// Results of rule-store operations that are not error words.
// SetRuleSource, SetRuleKind, SetRuleSourceAndKind: the key found is not
// exactly the text asked for (it differs in blanks at its ends).
inline constexpr int32_t kRuleKeyDiffers = -1;
// CompileRule, CompileRuleText: the compiler refused the text
// (GetCompileMessage tells why).
inline constexpr int32_t kCompileRefused = -1;
// GetRuleKind: no such rule.
inline constexpr int32_t kNoRuleKind = -1;
// Composite store: no member holds the rule the operation names.
inline constexpr int32_t kNoMemberHoldsRule = -1;
// Composite store: no member holds the ruleset AddRule names.
inline constexpr int32_t kNoMemberHoldsRuleset = 255;
}  // namespace kerr
