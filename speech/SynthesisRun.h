// The synthesis run: one text through the front end, the phrase list,
// prosody and frame generation into the sample output, with the unit and
// byte rings between the front end and the phrase builder and the frame
// ring behind frame generation.
#pragma once

#include <cstdint>

namespace speech {

inline constexpr int kUnitRingSize = 40;
// 400 bytes before reading stops, plus the largest unit and an inserted mark.
inline constexpr int kByteRingSize = 656;
inline constexpr int kFrameRingFrames = 64;
inline constexpr uint32_t kSampleCapacity = 262144;

struct SampleOutput;
using SampleCallback = int (*)(SampleOutput* output, uint32_t count);

struct SampleOutput {
  int16_t* buffer;
  uint32_t capacity;
  uint32_t count;
  uint32_t reserved;
  SampleCallback callback;
  uint8_t id;
};

// Sets the count to 0 and answers 0.
int FlushSampleBuffer(SampleOutput* output, uint32_t count);

struct UnitRingEntry {
  uint8_t kind;
  uint8_t flag;
  uint8_t spare;
  uint8_t pendingMark;
  uint8_t byteCount;
};

struct SynthesisRunState {
  SampleOutput output;     // the working copy
  bool discard;            // closing frames: samples are dropped
  UnitRingEntry units[kUnitRingSize];
  int unitRead, unitWrite, unitCount;
  uint8_t bytes[kByteRingSize];
  int byteRead, byteWrite, byteCount;
  uint8_t unit[208];       // the unit buffer
  uint8_t frames[kFrameRingFrames][14];
  int frameRead, frameWrite, frameCount, keepThreshold;
  bool phraseEnd;
  bool inputEnded;
  bool question;
  int questionUnits;       // phoneme units looked at since the state was cleared
  int insertionMode;
  uint32_t samplesDropped; // samples that found no room (none with a flushing callback)
};

SynthesisRunState& SynthesisRun();

void ResetSpeechState();
// The pre-pass over a NUL-terminated text (in place; cut at 255 characters).
void PrepareSpeechText(uint8_t* text);
// Answers 3 without a text, else 0; the output's count is the utterance's.
int SynthesizeText(const uint8_t* text, SampleOutput* output);
int RunSentences();
int ReadNextUnit();

// Called after each phrase's prosody and frames, before the list starts
// afresh (a trace of the phrase; null: none).
void SetPhraseTraceHook(void (*hook)());

// Sees every frame that QueueFrame takes (tests; null: none).
void SetFrameObserver(void (*observer)(const uint8_t* frame));

void AppendSample(int sample);
void ResetWorkingSampleCount();
void QueueFrame(const uint8_t* frame);
void AdvanceFrameQueue();
void DrainFrameQueue();

}  // namespace speech
