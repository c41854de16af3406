// Error words of the sentence model, besides the engine's generic ones
// (kerr, engine/base/Errors.h).
#pragma once

#include <cstdint>

namespace kmodel {
// A stored tree whose links do not make a sound tree: a child missing from
// its parent's chain, a wrong child count, siblings of different parents,
// or a node that holds one of its own holders (CNodeRef::Load).
inline constexpr int32_t kArchiveBadTree = 3210;
}  // namespace kmodel
