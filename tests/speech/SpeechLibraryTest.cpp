#include "speech/SpeechLibrary.h"

#include "platform/Clock.h"
#include "platform/WaveOut.h"
#include "speech/SynthesisRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace speech {
namespace {

// Speaks without playing unless a test asks for it; every test leaves the
// library without an instance.
class SpeechLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSpeechPlayback(false); }
  void TearDown() override {
    while (DeInitSpeech() == 1) {
    }
    SetSpeechPlayback(true);
    SetWaveOutputFile(nullptr);
    if (!wave_.empty())
      std::remove(wave_.c_str());
  }
  uint32_t Speak(const char* text) {
    std::strncpy(text_, text, sizeof text_ - 1);
    EXPECT_EQ(SaySpeech(text_), 1);
    return LastUtteranceSamples();
  }
  void UseWaveFile() {
    std::random_device random;
    wave_ = ::testing::TempDir() + "speech-" + std::to_string(random()) + ".wav";
    SetWaveOutputFile(wave_.c_str());
  }
  char text_[512] = {};
  std::string wave_;
};

TEST(SpeechPrePassTest, RewritesTheText) {
  struct Case { const char* in; const char* out; };
  for (Case c : {Case{"hola...", "hola."}, Case{"a.... b", "a.. b"}, Case{"ideas.", "idea."},
                 Case{"eas", "ea"}, Case{"easy", "easy"}, Case{"eas\xE9", "eas\xE9"}, Case{"..", ".."}}) {
    char text[64];
    std::strcpy(text, c.in);
    PrepareSpeechText(reinterpret_cast<uint8_t*>(text));
    EXPECT_STREQ(text, c.out) << c.in;
  }
  std::string longer(300, 'a');
  PrepareSpeechText(reinterpret_cast<uint8_t*>(longer.data()));
  EXPECT_EQ(std::strlen(longer.c_str()), 255u);
}

TEST_F(SpeechLibraryTest, InstanceCountsItsReferences) {
  char text[] = "hola";
  EXPECT_EQ(SaySpeech(text), 0);
  EXPECT_EQ(DeInitSpeech(), 0);
  EXPECT_EQ(InitSpeech(), 1);
  EXPECT_EQ(InitSpeech(), 1);
  EXPECT_EQ(DeInitSpeech(), 1);
  EXPECT_GT(Speak("hola"), 1000u);
  EXPECT_EQ(DeInitSpeech(), 1);
  EXPECT_EQ(DeInitSpeech(), 0);
  EXPECT_EQ(SaySpeech(text), 0);
}

TEST_F(SpeechLibraryTest, TextComesBackInCodePage850) {
  ASSERT_EQ(InitSpeech(), 1);
  Speak("\x80 y \xF1");  // the euro sign and n with tilde in Windows-1252
  EXPECT_EQ(static_cast<uint8_t>(text_[0]), '?');
  EXPECT_EQ(static_cast<uint8_t>(text_[4]), 0xA4);
}

TEST_F(SpeechLibraryTest, EmptyTextIsAShortSilence) {
  ASSERT_EQ(InitSpeech(), 1);
  uint32_t n = Speak("");
  EXPECT_GT(n, 0u);
  EXPECT_LT(n, 10000u);
  for (uint32_t i = 0; i < n; ++i)
    ASSERT_EQ(SharedSampleBuffer()[i], 0) << i;
}

TEST_F(SpeechLibraryTest, OutputOptionSuppressesFrames) {
  ASSERT_EQ(InitSpeech(), 1);
  EXPECT_GT(Speak("hola amigo"), 2000u);
  EXPECT_EQ(Speak("~o3,1]hola amigo"), 0u);
}

TEST_F(SpeechLibraryTest, ClosingFramesLeaveTheUtteranceAlone) {
  ASSERT_EQ(InitSpeech(), 1);
  uint32_t n = Speak("casa");
  // The utterance begins in silence; the closing frames would have written
  // their 20 samples of silence over its start, and its count stays.
  EXPECT_EQ(LastUtteranceSamples(), n);
  std::strcpy(text_, "casa");
  SaySpeech(text_);
  EXPECT_EQ(LastUtteranceSamples(), n);
}

TEST_F(SpeechLibraryTest, DeviceThatFailsStillAnswersOne) {
  ASSERT_EQ(InitSpeech(), 1);
  SetSpeechPlayback(true);
  SetWaveOutputFile("/nonexistent-folder/sub/out.wav");
  Speak("hola");
  EXPECT_EQ(LastPlayResult(), kPlayOpenFailed);
  EXPECT_STREQ(GetSpeechErrorText(kPlayOpenFailed), "Can not open waveform output audio device.");
  EXPECT_STREQ(GetSpeechErrorText(12), "Unknown error.");
}

TEST_F(SpeechLibraryTest, PlayingTakesTheSoundsLength) {
  UseWaveFile();
  InstallVirtualClock(1000);
  static int16_t samples[10000];
  for (int i = 0; i < 10000; ++i)
    samples[i] = static_cast<int16_t>(i % 100);
  samples[1] = 9000;
  samples[2] = -9000;
  uint64_t start = ClockNow();
  EXPECT_EQ(PlaySamples(samples, 10000), 0);
  EXPECT_GE(ClockNow() - start, 10000u * 2 / 20);
  RemoveVirtualClock();
  EXPECT_EQ(samples[99], 99 * 4);  // amplified in place
  EXPECT_EQ(samples[1], 32767);    // held at the ends of the range
  EXPECT_EQ(samples[2], -32768);
  std::FILE* f = std::fopen(wave_.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 44 + 20000);
  std::fclose(f);
}

TEST_F(SpeechLibraryTest, LongTextIsSpokenWhole) {
  ASSERT_EQ(InitSpeech(), 1);
  // Sixty words without punctuation outgrow the unit ring; every word is
  // still spoken.
  std::string thirty, sixty;
  for (int i = 0; i < 30; ++i)
    thirty += "sol ";
  sixty = thirty + thirty;
  uint32_t a = Speak(thirty.c_str());
  uint32_t b = Speak(sixty.c_str());
  EXPECT_GT(b, a + a / 2);
}

}  // namespace
}  // namespace speech
