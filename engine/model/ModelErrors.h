// Error words of the sentence model. Generic words (kerr) are in
// engine/base/Errors.h.
#pragma once

#include <cstdint>

namespace kmodel {
// A contraction table was changed at a position without fitting entries, or
// read from a text that is not one (CContractTable).
inline constexpr int32_t kContractMismatch = 1;
}  // namespace kmodel
