// The speech library's instances and its three entry points. Only the
// instance id 10 is used; all instances share the one sample buffer made
// when the library is loaded. The exported names live in library/.
#pragma once

#include "speech/SynthesisRun.h"

#include <cstdint>

namespace speech {

inline constexpr uint8_t kSpeechInstanceId = 10;
inline constexpr int kPlayOpenFailed = -6;
inline constexpr int kPlayWriteFailed = -7;

struct SpeechContext {
  uint32_t reserved[2];
  uint32_t sampleRate;
  SampleOutput output;
};

int InitSpeech();
// The text is rewritten in place (pre-pass, then code page 850).
int SaySpeech(char* text);
int DeInitSpeech();

// Plays the samples (amplified in place); 0, or -6 / -7 on a device error.
int PlaySamples(int16_t* samples, uint32_t count);
// The last answer of PlaySamples within SaySpeech.
int LastPlayResult();
// The shared sample buffer, or null when it could not be made.
int16_t* SharedSampleBuffer();
// The error text of a speech error number (its absolute value; 10 and
// above read as 9).
const char* GetSpeechErrorText(int error);
// Tests and the benchmark: speak without playing (samples stay in the
// shared buffer; the count is answered).
void SetSpeechPlayback(bool play);
uint32_t LastUtteranceSamples();

}  // namespace speech
