#include "speech/FrameGenerator.h"

#include "tests/speech/BackEndFixture.h"

#include "speech/VoiceData.h"
#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace speech {
namespace {

std::vector<std::vector<uint8_t>> g_frames;

void Collect(const uint8_t* frame) { g_frames.emplace_back(frame, frame + kFrameSize); }

// Frames reach a small buffer that is emptied when full; the observer keeps
// their bytes.
class FrameGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSpeechState();
    ResetLpcFilter();
    SampleOutput& out = SynthesisRun().output;
    out = SampleOutput{samples_, 8192, 0, 0, FlushSampleBuffer, 10};
    g_frames.clear();
    SetFrameObserver(Collect);
  }
  void TearDown() override {
    SetFrameObserver(nullptr);
    SynthesisRun().output = SampleOutput{};
  }
  // Samples a sound frame lasts: its periods of (16 x period + fraction) / 16.
  static int Length(const std::vector<uint8_t>& f) { return (f[0] & 15) * f[3]; }

  int16_t samples_[8192] = {};
};

TEST_F(FrameGeneratorTest, LongPauseAfterVoicedSound) {
  FrameGeneratorState& g = FrameGenerator();
  g.specType = 0;
  g.remainingSpec = 5000;
  g.previousVoiced = true;
  EXPECT_EQ(BuildNextFrame(), 5000);
  EmitFrame();
  ASSERT_EQ(g_frames.size(), 4u);
  EXPECT_EQ(g_frames[0][0], 209);
  EXPECT_EQ(Length(g_frames[0]), 62);
  EXPECT_EQ(g_frames[1][0], 216);
  EXPECT_EQ(Length(g_frames[1]), 2040);
  EXPECT_EQ(Length(g_frames[2]), 2040);
  EXPECT_EQ(g_frames[3][0], 216);
  EXPECT_EQ(g_frames[3][3], 107);
  EXPECT_EQ(Length(g_frames[3]), 856);
}

TEST_F(FrameGeneratorTest, ShortPauseIsOneSilentFrame) {
  FrameGeneratorState& g = FrameGenerator();
  g.specType = 0;
  g.remainingSpec = 50;
  g.previousVoiced = true;
  BuildNextFrame();
  EmitFrame();
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0][0], 209);
  EXPECT_EQ(g_frames[0][3], 62);
}

TEST_F(FrameGeneratorTest, NoiseFramesAreRecodedByLength) {
  struct Case { int period, kind, expected; };
  for (Case c : {Case{104, 232, 13}, Case{200, 238, 12}, Case{100, 232, 12}, Case{60, 228, 15},
                 Case{30, 226, 15}, Case{15, 225, 15}}) {
    uint8_t frame[kFrameSize] = {225, 9, 100, static_cast<uint8_t>(c.period)};
    CorrectFrameGain(frame);
    EXPECT_EQ(frame[0], c.kind) << c.period;
    EXPECT_EQ(frame[3], c.expected) << c.period;
    EXPECT_EQ(frame[1], 0);
    EXPECT_EQ(frame[2], 100 - 16 / 32);  // zero coefficients: no filter gain
  }
  uint8_t silent[kFrameSize] = {225, 9, 0, 104};
  CorrectFrameGain(silent);
  EXPECT_EQ(silent[0], 225);  // a frame without gain is left alone
}

TEST_F(FrameGeneratorTest, FilterGainLowersTheGain) {
  uint8_t frame[kFrameSize] = {209, 0, 200, 80, 64, 64};
  CorrectFrameGain(frame);
  EXPECT_EQ(frame[2], 200 - (107 + 107 + 16) / 32);
}

TEST_F(FrameGeneratorTest, ExcitationCommandSelectsPulseShape) {
  CarryOutCommandSegment({0, 5, 0, 0xF000 + 'e'});
  EXPECT_EQ(FrameGenerator().defaultExcitation, 80);
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0][0], 255);
  EXPECT_EQ(g_frames[0][1], kFramePulseShape);
  EXPECT_EQ(g_frames[0][3], 5);
  EXPECT_EQ(LpcState().shape, 5);
  CarryOutCommandSegment({0, 0, 0, 0xF000 + 'e'});
  EXPECT_EQ(FrameGenerator().defaultExcitation, 48);
  EXPECT_EQ(LpcState().shape, 3);
}

TEST_F(FrameGeneratorTest, RateAndGainCommands) {
  CarryOutCommandSegment({0, -50, 0, 0xF000 + 'r'});
  EXPECT_EQ(FrameGenerator().duration[0], 46);
  EXPECT_EQ(FrameGenerator().duration[1], 5);   // entries up to 11 stay
  EXPECT_EQ(FrameGenerator().duration[11], 41);
  CarryOutCommandSegment({0, 0, 0, 0xF000 + 'r'});
  EXPECT_EQ(FrameGenerator().duration[0], 92);
  CarryOutCommandSegment({0, 10, 0, 0xF000 + 'g'});
  EXPECT_EQ(FrameGenerator().gainOffset, 26);
  CarryOutCommandSegment({0, 99, 0, 0xF000 + 'g'});
  EXPECT_EQ(FrameGenerator().gainOffset, 16);
}

TEST_F(FrameGeneratorTest, PhraseBecomesFramesWithinTheBuffer) {
  testing::BuildFirstPhrase("casa.");
  PrepareProsody();
  GenerateFrames();
  ASSERT_GT(g_frames.size(), 20u);
  int voiced = 0;
  for (const auto& f : g_frames) {
    ASSERT_TRUE(f[0] == 209 || f[0] == 216 || f[0] == 255 || (f[0] >= 225 && f[0] <= 238)) << int(f[0]);
    if (f[0] == 209 && f[2] > 40)
      ++voiced;
  }
  EXPECT_GT(voiced, 10);
  EXPECT_LE(SynthesisRun().output.count, SynthesisRun().output.capacity);
}

TEST_F(FrameGeneratorTest, EveryCoreHeadwordExpandsWhole) {
  // Each Spanish headword of the core data, spoken alone: every diphone it
  // gives has frame descriptions for all its items, so every segment is
  // expanded and every frame description is used up.
  std::ifstream core(KESTRELON_CORE_DATA_DIR "/SEGEN.tsv");
  ASSERT_TRUE(core);
  std::string line;
  std::set<std::string> seen;
  std::set<int> codes;
  int words = 0;
  while (std::getline(core, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '%')
      continue;
    std::string word = line.substr(0, line.find('\t'));
    if (!seen.insert(word).second)
      continue;
    std::vector<uint8_t> text = speech_test::ToOem850(word + ".");
    text.push_back(0);
    testing::BuildFirstPhrase(reinterpret_cast<const char*>(text.data()));
    PrepareProsody();
    GenerateFrames();
    const ProsodyState& ps = Prosody();
    for (int i = 0; i < ps.segmentCount; ++i) {
      if ((ps.segments[i].code & 0xF000) == 0xF000)
        continue;
      codes.insert(ps.segments[i].code);
      ASSERT_LT(ps.segments[i].code, kDiphoneCodes) << word;
      EXPECT_GE(ps.segments[i].frameSum, 0) << word << " segment " << i;
    }
    EXPECT_EQ(FrameGenerator().ringCount, 0) << word;
    ++words;
  }
  EXPECT_GT(words, 500);
  EXPECT_GT(codes.size(), 200u);
}

}  // namespace
}  // namespace speech
