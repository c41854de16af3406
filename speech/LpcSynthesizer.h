// The synthesizer: 14-byte LPC frames into 16-bit samples at 10000 Hz
// through a ten-stage lattice filter driven by a pulse shape or noise.
#pragma once

#include <cstdint>

namespace speech {

inline constexpr int kFrameSize = 14;
inline constexpr int kFrameEndMark = 255;
inline constexpr int kFramePulseShape = 101;

struct LpcSynthesisState {
  int32_t states[10];
  int phase;        // sixteenths of a sample
  int32_t seed;
  int shape;
  int excitation;   // of the frame being synthesized
  int gain;
  int16_t k[10];
};

LpcSynthesisState& LpcState();

void ResetLpcFilter();
// Decodes the frame into the synthesis state; answers the repeat count and
// writes the period (in sixteenths) to *period.
int DecodeLpcFrame(const uint8_t* frame, int* period);
int FilterSample();
// Appends the frame's samples to the working output (AppendSample).
void SynthesizeFrame(const uint8_t* frame);

}  // namespace speech
