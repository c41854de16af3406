// A pair of 32-bit numbers, and the shared empty array of such pairs that
// look-ups answer when they find none.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"

struct CNumberPair {
  int32_t first = 0;
  int32_t second = 0;
};
static_assert(sizeof(CNumberPair) == 8);

using CNumberPairArray = CGrowArray<CNumberPair>;

// Built when the library loads, emptied when it unloads. Callers must not
// change it.
const CNumberPairArray& GetEmptyNumberPairArray();
