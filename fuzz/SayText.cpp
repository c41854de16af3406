// The speech library over outside text: random texts of up to 255 bytes
// (inline commands included) through Say_TTS, with the sound going to no
// device. Every run ends, the rings and the phrase list stay within their
// sizes and the sample count never passes the buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "speech/PhraseList.h"
#include "speech/Prosody.h"
#include "speech/SpeechLibrary.h"
#include "speech/SynthesisRun.h"

namespace {

void CheckPhrase() {
  const speech::PhraseListState& list = speech::PhraseList();
  fuzz::Check(list.cursor < speech::kPhraseListSize, "the phrase list stays within 308 bytes");
  const speech::ProsodyState& ps = speech::Prosody();
  fuzz::Check(ps.segmentCount <= speech::kMaxSegments, "the segments fit");
  fuzz::Check(ps.itemCount <= speech::kMaxDurationItems, "the duration items fit");
  fuzz::Check(ps.targetCount <= speech::kMaxPitchTargets, "the pitch targets fit");
  const speech::SynthesisRunState& run = speech::SynthesisRun();
  fuzz::Check(run.unitCount >= 0 && run.unitCount <= speech::kUnitRingSize, "the unit ring fits");
  fuzz::Check(run.byteCount >= 0 && run.byteCount <= speech::kByteRingSize, "the byte ring fits");
  fuzz::Check(run.frameCount >= 0 && run.frameCount <= speech::kFrameRingFrames, "the frame ring fits");
  fuzz::Check(run.output.count <= run.output.capacity, "the samples fit the buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 255)
    size = 255;
  char text[256];
  std::memcpy(text, data, size);
  text[size] = 0;
  speech::SetSpeechPlayback(false);
  speech::SetPhraseTraceHook(CheckPhrase);
  fuzz::Check(speech::InitSpeech() == 1, "an instance is made");
  fuzz::Check(speech::SaySpeech(text) == 1, "Say_TTS answers 1");
  CheckPhrase();
  fuzz::Check(speech::LastUtteranceSamples() < 50u * speech::kSampleCapacity, "the utterance ends");
  fuzz::Check(std::strlen(text) <= size, "the text does not grow");
  fuzz::Check(speech::DeInitSpeech() == 1, "the instance is freed");
  speech::SetPhraseTraceHook(nullptr);
  return 0;
}
