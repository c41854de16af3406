// Error words of the sentence model, besides the engine's generic ones
// (kerr, engine/base/Errors.h).
#pragma once

#include <cstdint>

namespace kmodel {
// A contraction table was changed at a position without fitting entries, or
// read from a text that is not one (CContractTable).
inline constexpr int32_t kContractMismatch = 1;
// An option file out of its format, or an option reader or writer not given.
inline constexpr int32_t kBadOptionFile = 1;
// An option file found in neither the data folder nor the shared folder
// (the number of kOutOfMemory, which option objects also report).
inline constexpr int32_t kOptionFileAbsent = 3000;
// A stored tree whose links do not make a sound tree: a child missing from
// its parent's chain, a wrong child count, siblings of different parents,
// or a node that holds one of its own holders (CNodeRef::Load).
inline constexpr int32_t kArchiveBadTree = 3210;
}  // namespace kmodel
