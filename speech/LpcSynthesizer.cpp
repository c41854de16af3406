#include "speech/LpcSynthesizer.h"

#include "speech/SynthesisRun.h"
#include "speech/VoiceData.h"

namespace speech {

namespace {

LpcSynthesisState g_lpc;

int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

LpcSynthesisState& LpcState() { return g_lpc; }

void ResetLpcFilter() {
  for (int32_t& s : g_lpc.states)
    s = 0;
  g_lpc.phase = 0;
  g_lpc.seed = 41878;
  g_lpc.shape = 3;
  ResetWorkingSampleCount();
}

int DecodeLpcFrame(const uint8_t* f, int* period) {
  g_lpc.excitation = (f[0] >> 4) & 3;
  g_lpc.gain = kGainTable[f[2]];
  *period = 16 * f[3] + (f[1] & 15);
  g_lpc.k[0] = static_cast<int16_t>(2 * static_cast<int8_t>(f[4]) + (f[1] >> 7));
  for (int i = 1; i < 10; ++i)
    g_lpc.k[i] = static_cast<int16_t>(2 * static_cast<int8_t>(f[4 + i]));
  return f[0] & 15;
}

int FilterSample() {
  int64_t x = 0;
  switch (g_lpc.excitation) {
    case 0: return 0;
    case 1:
      x = g_lpc.phase < kPulseEntries ? int64_t{kPulseShapes[g_lpc.shape][g_lpc.phase]} * g_lpc.gain / 256 : 0;
      break;
    case 2:
      g_lpc.seed = Wrap32((int64_t{3} * g_lpc.seed + 5) >> 1);
      x = int64_t{kNoiseTable[g_lpc.seed & 31]} * g_lpc.gain / 256;
      break;
    default:
      if (g_lpc.phase < kPulseEntries) {
        x = int64_t{kPulseShapes[g_lpc.shape][g_lpc.phase]} * g_lpc.gain / 256;
      } else {
        g_lpc.seed = Wrap32((int64_t{3} * g_lpc.seed + 5) >> 1);
        x = int64_t{kNoiseTable[g_lpc.seed & 31]} * g_lpc.gain / 512;
      }
      break;
  }
  int32_t* b = g_lpc.states;
  const int16_t* k = g_lpc.k;
  int32_t u = Wrap32(x - ((int64_t{k[9]} * b[9]) >> 8));
  for (int i = 9; i >= 1; --i) {
    u = Wrap32(u - ((int64_t{k[i - 1]} * b[i - 1]) >> 8));
    b[i] = Wrap32(b[i - 1] + ((int64_t{k[i - 1]} * u) >> 8));
  }
  b[0] = u;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(u >> 5)));
}

void SynthesizeFrame(const uint8_t* f) {
  if (f[0] == 255 || f[0] == 0) {
    if (f[1] == kFrameEndMark)
      ResetLpcFilter();
    else if (f[1] == kFramePulseShape)
      g_lpc.shape = f[3] % 8;
    return;
  }
  int period = 0;
  int repeat = DecodeLpcFrame(f, &period);
  // A repeat count of 0 is a frame without samples (counting down from it
  // would never end).
  while (repeat > 0) {
    AppendSample(FilterSample());
    g_lpc.phase += 16;
    if (g_lpc.phase >= period) {
      g_lpc.phase -= period;
      --repeat;
    }
  }
}

}  // namespace speech
