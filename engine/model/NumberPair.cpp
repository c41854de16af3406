#include "engine/model/NumberPair.h"

namespace {

const CNumberPairArray g_emptyNumberPairs;

}  // namespace

const CNumberPairArray& GetEmptyNumberPairArray() { return g_emptyNumberPairs; }
