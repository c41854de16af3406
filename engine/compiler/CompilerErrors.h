// Error words of the rule compiler. The generic words (kOutOfMemory and the
// rest) are in engine/base/Errors.h.
#pragma once

#include <cstdint>

namespace kerr {
// The symbol table could not allocate the entry of a name: the name was
// not entered (it still scans as an identifier).
inline constexpr int32_t kSymbolNotEntered = 1;
}  // namespace kerr
