// Frame generation: one phrase's segments, duration items and pitch
// targets become 14-byte LPC frames, one per pitch period in voiced
// speech, 104 samples in unvoiced speech, silent frames in pauses.
#pragma once

#include "speech/Prosody.h"

#include <cstdint>

namespace speech {

inline constexpr int kSpecRingSize = 10;

struct FrameSpec {
  uint8_t bytes[8];
  int16_t length;
};

struct FrameGeneratorState {
  uint8_t frame[17];      // the frame under construction
  // Settings (commands r, g, u, e).
  int rate;
  int gainOffset;
  int unvoicedGainOffset;
  int defaultExcitation;
  int duration[16];       // working duration table
  // Per phrase.
  FrameSpec ring[kSpecRingSize];
  int ringRead, ringCount;
  int segmentPos;         // the next segment to take
  int expandPos;          // the next segment to expand
  int itemExpandPos;      // the next item an expansion fills
  int itemPos;            // the next duration item to speak
  int itemsToSpeak;
  int segmentsTaken;
  int targetPos;
  int currentTarget, nextTarget;   // indexes, -1 none
  int stepAccumulator;
  int timeOffset;
  int remainingTarget;
  int pending, voicedPending;
  int remainingSpec;
  int gainTarget, gainSamples;
  int gain;               // x 256
  int period, targetPeriod;  // x 256
  int coefficients[10];
  int targetA[10], targetB[10];
  bool newTarget;
  bool voiced, previousVoiced;
  bool previousEndedItem;
  int specType;
  int klass;
  int excitation;
  uint8_t frameDescription[8];
  uint8_t lookAhead[8];
  bool ended;
};

FrameGeneratorState& FrameGenerator();
void ResetFrameGenerator();

void GenerateFrames();
// Builds the frame under construction; answers its length in samples.
int BuildNextFrame();
void EmitFrame();
void CorrectFrameGain(uint8_t* frame);
// A command segment of the phrase (letters v, r, e, g, u; others become
// control frames).
void CarryOutCommandSegment(const PhraseSegment& segment);
// Emits a frame of the given bytes through EmitFrame (the frame under
// construction is kept).
void EmitControlFrame(const uint8_t* bytes);

inline constexpr int kBaseDuration[16] = {92, 5, 10, 15, 20, 28, 37, 46, 55, 64, 74, 82, 92, 106, 118, 136};
inline constexpr int kClassVoicing[8] = {1, 0, 0, 0, 1, 0, 0, 0};
inline constexpr int kClassExcitation[8] = {48, 32, 32, 32, 48, 0, 0, 0};

}  // namespace speech
