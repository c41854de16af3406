// Error words of the rule machine's folder: compiled procedures, their
// images and operand pools, and the rule caches. The generic words
// (kerr::kOutOfMemory, kerr::kIndexRange, ...) live in engine/base/Errors.h.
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
}  // namespace kerr
