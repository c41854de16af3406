#include "platform/WaveOut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

WAVEFORMATEX MonoFormat() {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = 10000;
  f.nAvgBytesPerSec = 20000;
  f.nBlockAlign = 2;
  f.wBitsPerSample = 16;
  return f;
}

std::string TempWave(const char* name) {
  std::random_device random;
  return ::testing::TempDir() + "waveout-" + name + "-" + std::to_string(random()) + ".wav";
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr)
    return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF)
    bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class WaveOutTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetWaveOutputFile(nullptr);
    if (!path_.empty())
      std::remove(path_.c_str());
  }
  MMRESULT Play(const std::vector<int16_t>& samples) {
    WAVEFORMATEX format = MonoFormat();
    HWAVEOUT device = nullptr;
    MMRESULT r = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR)
      return r;
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(samples.data()));
    header.dwBufferLength = static_cast<DWORD>(samples.size() * 2);
    EXPECT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    r = waveOutWrite(device, &header, sizeof header);
    EXPECT_NE(header.dwFlags & WHDR_DONE, 0u);
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    return r;
  }
  std::string path_;
};

TEST_F(WaveOutTest, BlocksOfAProcessGoIntoOneWaveFile) {
  path_ = TempWave("blocks");
  SetWaveOutputFile(path_.c_str());
  ASSERT_EQ(Play({1, 2, 3}), MMSYSERR_NOERROR);
  ASSERT_EQ(Play({-4, 5}), MMSYSERR_NOERROR);
  std::vector<unsigned char> b = ReadAll(path_);
  ASSERT_EQ(b.size(), 44u + 10u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Read32(b, 4), 36u + 10u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Read32(b, 24), 10000u);
  EXPECT_EQ(Read32(b, 40), 10u);
  EXPECT_EQ(b[44], 1);
  EXPECT_EQ(b[50], 0xFC);  // -4
  EXPECT_EQ(b[51], 0xFF);
}

TEST_F(WaveOutTest, RefusesWhatItDoesNotOffer) {
  path_ = TempWave("refuses");
  SetWaveOutputFile(path_.c_str());
  WAVEFORMATEX format = MonoFormat();
  HWAVEOUT device = nullptr;
  EXPECT_EQ(waveOutOpen(&device, 3, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  format.wBitsPerSample = 12;
  EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
  format = MonoFormat();
  ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  WAVEHDR header{};
  int16_t sample = 0;
  header.lpData = reinterpret_cast<LPSTR>(&sample);
  header.dwBufferLength = 2;
  EXPECT_EQ(waveOutWrite(device, &header, sizeof header), WAVERR_UNPREPARED);
  EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(nullptr), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, FileThatCannotBeMadeFailsTheOpen) {
  SetWaveOutputFile("/nonexistent-folder/sub/out.wav");
  WAVEFORMATEX format = MonoFormat();
  HWAVEOUT device = nullptr;
  EXPECT_NE(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(device, nullptr);
}

}  // namespace
