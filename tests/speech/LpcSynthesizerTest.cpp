#include "speech/LpcSynthesizer.h"

#include "speech/SynthesisRun.h"
#include "speech/VoiceData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace speech {
namespace {

// A plain reading of the synthesizer's steps, kept apart from the library's
// code: decode, excitation, lattice, output.
struct Reference {
  int64_t b[10] = {};
  int phase = 0;
  int64_t seed = 41878;
  int shape = 3;

  std::vector<int16_t> Run(const uint8_t* f) {
    std::vector<int16_t> out;
    if (f[0] == 255 || f[0] == 0) {
      if (f[1] == 255) {
        *this = Reference{};
      } else if (f[1] == 101) {
        shape = f[3] % 8;
      }
      return out;
    }
    int count = f[0] & 15;
    int excitation = (f[0] >> 4) & 3;
    int64_t gain = kGainTable[f[2]];
    int period = 16 * f[3] + (f[1] & 15);
    int64_t k[11];
    k[1] = 2 * static_cast<int8_t>(f[4]) + (f[1] >> 7);
    for (int i = 2; i <= 10; ++i)
      k[i] = 2 * static_cast<int8_t>(f[3 + i]);
    auto wrap = [](int64_t v) { return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v))); };
    auto noise = [&](int64_t divisor) {
      seed = wrap((3 * seed + 5) >> 1);
      return int64_t{kNoiseTable[seed & 31]} * gain / divisor;
    };
    while (count > 0) {
      int16_t sample = 0;
      if (excitation != 0) {
        int64_t x = 0;
        if (excitation == 1)
          x = phase < 160 ? int64_t{kPulseShapes[shape][phase]} * gain / 256 : 0;
        else if (excitation == 2)
          x = noise(256);
        else
          x = phase < 160 ? int64_t{kPulseShapes[shape][phase]} * gain / 256 : noise(512);
        int64_t u = wrap(x - ((k[10] * b[9]) >> 8));
        for (int i = 9; i >= 1; --i) {
          u = wrap(u - ((k[i] * b[i - 1]) >> 8));
          b[i] = wrap(b[i - 1] + ((k[i] * u) >> 8));
        }
        b[0] = u;
        sample = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(u >> 5)));
      }
      out.push_back(sample);
      phase += 16;
      if (phase >= period) {
        phase -= period;
        --count;
      }
    }
    return out;
  }
};

class LpcSynthesizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SynthesisRun().output = SampleOutput{samples_.data(), static_cast<uint32_t>(samples_.size()), 0, 0,
                                         FlushSampleBuffer, 10};
    ResetLpcFilter();
  }
  void TearDown() override { SynthesisRun().output = SampleOutput{}; }
  std::vector<int16_t> Synthesize(const uint8_t* frame) {
    SynthesisRun().output.count = 0;
    SynthesizeFrame(frame);
    return {samples_.begin(), samples_.begin() + SynthesisRun().output.count};
  }
  std::vector<int16_t> samples_ = std::vector<int16_t>(8192);
};

TEST_F(LpcSynthesizerTest, EqualsThePlainReferenceOnRandomFrames) {
  std::mt19937 random(20261219);
  Reference reference;
  int total = 0;
  for (int n = 0; n < 1000; ++n) {
    uint8_t f[kFrameSize];
    for (uint8_t& b : f)
      b = static_cast<uint8_t>(random());
    f[0] = static_cast<uint8_t>(0xC0 | (f[0] & 0x3F));
    if (n % 97 == 0) {
      f[0] = 255;
      f[1] = n % 2 == 0 ? 255 : 101;
    }
    // Coefficients stay within a stable filter's reach most of the time.
    for (int i = 4; i < kFrameSize; ++i)
      f[i] = static_cast<uint8_t>(static_cast<int8_t>(f[i]) / (i == 4 ? 1 : 3));
    std::vector<int16_t> expected = reference.Run(f);
    std::vector<int16_t> got = Synthesize(f);
    ASSERT_EQ(got, expected) << "frame " << n;
    total += static_cast<int>(got.size());
  }
  EXPECT_GT(total, 100000);
}

TEST_F(LpcSynthesizerTest, FractionOfThePeriodIsCarried) {
  const uint8_t frame[kFrameSize] = {209, 8, 0, 100};
  EXPECT_EQ(Synthesize(frame).size(), 101u);
  EXPECT_EQ(Synthesize(frame).size(), 100u);
  EXPECT_EQ(Synthesize(frame).size(), 101u);
}

TEST_F(LpcSynthesizerTest, ZeroCoefficientsPassThePulse) {
  const uint8_t frame[kFrameSize] = {209, 0, 128, 20};
  ASSERT_EQ(kGainTable[128], 130);
  std::vector<int16_t> out = Synthesize(frame);
  ASSERT_EQ(out.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    int x = i < 10 ? kPulseShapes[3][16 * i] * 130 / 256 : 0;
    EXPECT_EQ(out[i], x >> 5) << i;
  }
}

TEST_F(LpcSynthesizerTest, RepeatCountZeroEnds) {
  const uint8_t frame[kFrameSize] = {0xD0, 0, 128, 20};
  EXPECT_TRUE(Synthesize(frame).empty());
}

TEST_F(LpcSynthesizerTest, EndMarkResetsTheFilter) {
  const uint8_t pulse[kFrameSize] = {209, 3, 200, 90, 100, 20, 10};
  Synthesize(pulse);
  LpcState().shape = 6;
  const uint8_t end[kFrameSize] = {255, 255};
  Synthesize(end);
  EXPECT_EQ(LpcState().phase, 0);
  EXPECT_EQ(LpcState().seed, 41878);
  EXPECT_EQ(LpcState().shape, 3);
  for (int32_t s : LpcState().states)
    EXPECT_EQ(s, 0);
}

}  // namespace
}  // namespace speech
