// Prosody over one phrase list: allophones in context, pitch-accent levels,
// the segment list and duration items that frame generation expands, and
// the pitch targets made from the levels through the pitch range.
#pragma once

#include <cstdint>

namespace speech {

inline constexpr int kMaxSegments = 159;
inline constexpr int kMaxDurationItems = 399;
inline constexpr int kMaxPitchTargets = 63;
inline constexpr int kKeepPitchValue = -107;

struct PhraseSegment {
  uint16_t items;     // duration items appended since the previous segment
  int16_t frameSum;   // -1 until expanded; a command's first value
  int16_t voiced;     // -1 until expanded; a command's second value
  uint16_t code;      // previous x 35 + current phoneme, or 0xF000 + letter
};

struct DurationItem {
  uint8_t part;       // phoneme x 3 + part - 3
  uint8_t scale;
  int8_t startGain;   // 127: keep the current gain
  int8_t endGain;     // 127: the next item's
  int16_t frames;     // -1 until expanded
};

struct PitchTarget {
  uint8_t kind;       // 2 target, 1 final target
  uint8_t period;     // 10400 / pitch
  uint16_t steps;
  uint16_t offset;
};

struct PitchRange {
  int base, top, upper, savedUpper, level;
  int table[14];      // levels -3 .. 10
};

struct ProsodyState {
  PitchRange range;
  int downstep;        // downstep amount, 0 off
  int carriedLevel;    // a level code, 0 none
  int carriedPhoneme;
  int phraseOptions;   // bit 3 defaults only, bit 5 quotes as ']'
  PhraseSegment segments[kMaxSegments];
  int segmentCount;
  DurationItem items[kMaxDurationItems];
  int itemCount;
  PitchTarget targets[kMaxPitchTargets];
  int targetCount;
  int itemsSinceSegment;
};

ProsodyState& Prosody();
void ResetProsody();

void PrepareProsody();
void ScanPhonemeList();
void AssignAccentLevels();
void BuildSegmentsAndDurations();
void BuildPitchTargets();

void SetPitchRange(int base, int topOffset, int level, int upperOffset);
void AdjustPitchRange(int topFactor, int upperFactor);
void DownstepPitchRange();
// A 7-byte command record of the phrase list.
void ApplyPitchRecord(const uint8_t* record);
int LevelPitch(int level);
int VowelDurationScale(int index);

}  // namespace speech
