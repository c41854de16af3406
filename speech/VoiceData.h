// The built-in voice: the diphone index, the frame-description stream,
// the coefficient sets and the rule tables of frame generation and
// synthesis. The definitions are written at build time by tools/voicebuild
// from data/voice/.
#pragma once

#include <cstdint>

namespace speech {

// Diphone codes are previous phoneme x 35 + current phoneme, phonemes 1-35.
inline constexpr int kDiphoneCodes = 35 * 35 + 35 + 1;
inline constexpr int kPulseShapeCount = 8;
inline constexpr int kPulseEntries = 160;

extern const uint16_t kDiphoneIndex[kDiphoneCodes];
extern const uint8_t kFrameSpecs[];
extern const int kFrameSpecBytes;
extern const int8_t kCoefficientSets[][10];
extern const int kCoefficientSetCount;
extern const int16_t kGainTable[256];
extern const int16_t kFilterGainTable[256];
extern const uint8_t kLogTable[256];
extern const uint8_t kExpTable[256];
extern const int16_t kPulseShapes[kPulseShapeCount][kPulseEntries];
extern const int16_t kNoiseTable[32];

}  // namespace speech
