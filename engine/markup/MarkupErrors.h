// Error words of the formatted-text markup, besides the engine's generic
// ones (engine/base/Errors.h).
#pragma once

#include <cstdint>

namespace kmarkup {
// Out of memory, or a part that could not be made (a parameter of a
// logical kind without its digit among them).
inline constexpr int32_t kMarkupNoMemory = 501;
// An object number or chunk out of range.
inline constexpr int32_t kMarkupRange = 503;
// A markup file or record store missing.
inline constexpr int32_t kMarkupStoreMissing = 504;
// An output file that could not be created.
inline constexpr int32_t kMarkupNoOutput = 3;
}  // namespace kmarkup

namespace kmarkup {
// A temporary file of the record store that could not be created.
inline constexpr int32_t kMarkupTempFile = 568;
}  // namespace kmarkup
