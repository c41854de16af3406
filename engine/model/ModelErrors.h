// Error words of the data model, besides the engine's generic ones
// (engine/base/Errors.h).
#pragma once

#include <cstdint>

namespace kerr {
// An option file out of its format, or an option reader or writer not given.
inline constexpr int32_t kBadOptionFile = 1;
// An option file found in neither the data folder nor the shared folder
// (the number of kOutOfMemory, which option objects also report).
inline constexpr int32_t kOptionFileAbsent = 3000;
}  // namespace kerr
