// Error words of the engine interface, besides the engine's generic ones
// (engine/base/Errors.h).
#pragma once

#include <cstdint>

namespace kerr {
// The folders could not be set up: the host program's path could not be had
// whole, or the engine file system did not start on the data folder.
inline constexpr int32_t kFolderSetUp = 1;
}  // namespace kerr

namespace kerr {
// A dictionary name that is reserved ("USER", "GEN"), empty, or holds a
// folder character ('\', '/', ':').
inline constexpr int32_t kReservedDictionaryName = 48;
// A new dictionary object could not be made.
inline constexpr int32_t kDictionaryNotMade = 3;
}  // namespace kerr

namespace kerr {
// The data-file set: a language's ".MOD" table could not be found or read
// (the whole load fails).
inline constexpr int32_t kModuleTableUnread = 3;
// The data-file set: the menu file "VRWIN.MNU" could not be loaded.
inline constexpr int32_t kMenuFileUnread = 1;
}  // namespace kerr
