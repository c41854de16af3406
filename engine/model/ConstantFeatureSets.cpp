#include "engine/model/ConstantFeatureSets.h"

// Only the system heap is touched here, whose state needs no construction,
// so these may be built in any order at load.
const CFeatureSet NoFeatures(0);
const CFeatureSet AllFeatures(255);
const CFeatureSet ShortFeaturesA(0, 32, 0);
const CFeatureSet ShortFeaturesB(0, 33, 62);
