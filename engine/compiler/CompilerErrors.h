// Error words of the rule compiler, besides the engine's generic ones
// (kerr, engine/base/Errors.h: kOutOfMemory, kIndexRange for an undefined
// jump label, kListTooLarge for a list, a rule or a pool above its limit).
#pragma once

#include <cstdint>

namespace kcomp {
// The symbol table could not allocate the entry of a name: the name was
// not entered (it still scans as an identifier).
inline constexpr int32_t kSymbolNotEntered = 1;
// The listing generator could not create its listing file "debug.out";
// no code is generated.
inline constexpr int32_t kNoListingFile = 1;
}  // namespace kcomp
