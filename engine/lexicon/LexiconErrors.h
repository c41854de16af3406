// Error words of the lexicon and its dictionaries. Generic words (out of
// memory, index out of range) are in engine/base/Errors.h.
#pragma once

#include <cstdint>

namespace klex {
// A dictionary list could not make the working entry list of a look-up.
inline constexpr int32_t kNoWorkingList = 3;
}  // namespace klex
