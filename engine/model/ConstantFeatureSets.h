// Process-wide feature sets, built when the library loads. The lexicon
// copies NoFeatures as the starting set of compound and other new entries
// and AllFeatures for the parts of a split word.
#pragma once

#include "engine/base/FeatureSet.h"

// 25 flags, all 0 (no form allowed).
extern const CFeatureSet NoFeatures;
// 25 flags, all 255 (every form allowed).
extern const CFeatureSet AllFeatures;
// 16 flags, all 0 but flag 1 = 32.
extern const CFeatureSet ShortFeaturesA;
// 16 flags, all 0 but flag 1 = 33 and flag 9 = 62.
extern const CFeatureSet ShortFeaturesB;
