#include "speech/SpeechLibrary.h"

#include "platform/Clock.h"
#include "platform/Heap.h"
#include "platform/WaveOut.h"
#include "speech/SpeechFront.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace speech {

namespace {

struct SpeechInstanceEntry {
  SpeechContext* context;
  uint32_t reserved;
  uint8_t id;
  uint32_t references;
};

// The shared buffer is the library's own storage, made with the library
// and gone with it.
int16_t g_sampleStorage[kSampleCapacity];

int16_t* AllocateSampleBuffer() { return g_sampleStorage; }

int16_t* g_samples = AllocateSampleBuffer();
SpeechInstanceEntry* g_table = nullptr;
SpeechContext* g_current = nullptr;
bool g_play = true;
int g_lastPlay = 0;
uint32_t g_lastSamples = 0;
constexpr uint32_t kSampleRate = 10000;

int TableSize() {
  int n = 0;
  while (g_table != nullptr && g_table[n].id != 255)
    ++n;
  return n;
}

SpeechInstanceEntry* FindOrAddInstanceEntry(uint8_t id) {
  int n = TableSize();
  for (int i = 0; i < n; ++i)
    if (g_table[i].id == id)
      return &g_table[i];
  auto* grown = new (std::nothrow) SpeechInstanceEntry[n + 2];
  if (grown == nullptr)
    return nullptr;
  for (int i = 0; i < n; ++i)
    grown[i] = g_table[i];
  grown[n] = {nullptr, 0, id, 0};
  grown[n + 1] = {nullptr, 0, 255, 0};
  delete[] g_table;
  g_table = grown;
  return &g_table[n];
}

void RemoveInstanceEntry(uint8_t id) {
  int n = TableSize();
  if (n <= 1) {
    delete[] g_table;
    g_table = nullptr;
    return;
  }
  auto* shrunk = new (std::nothrow) SpeechInstanceEntry[n];
  if (shrunk == nullptr) {
    // Keep the table; the entry is only emptied.
    for (int i = 0; i < n; ++i)
      if (g_table[i].id == id)
        g_table[i] = {nullptr, 0, 254, 0};
    return;
  }
  int k = 0;
  for (int i = 0; i <= n; ++i)
    if (g_table[i].id != id)
      shrunk[k++] = g_table[i];
  delete[] g_table;
  g_table = shrunk;
}

SpeechContext* CreateSpeechInstance(uint8_t id) {
  SpeechInstanceEntry* entry = FindOrAddInstanceEntry(id);
  if (entry == nullptr)
    return nullptr;
  if (entry->references > 0) {
    ++entry->references;
    return entry->context;
  }
  auto* context = new (std::nothrow) SpeechContext{};
  if (context == nullptr) {
    RemoveInstanceEntry(id);
    return nullptr;
  }
  entry->context = context;
  entry->references = 1;
  if (g_samples == nullptr) {
    delete context;
    RemoveInstanceEntry(id);
    return nullptr;
  }
  std::memset(g_samples, 0, kSampleCapacity * sizeof(int16_t));
  context->sampleRate = kSampleRate;
  context->output.buffer = g_samples;
  context->output.capacity = kSampleCapacity;
  context->output.callback = FlushSampleBuffer;
  context->output.id = id;
  return context;
}

bool ReleaseSpeechInstance(SpeechContext* context) {
  uint8_t id = context->output.id;
  int n = TableSize();
  for (int i = 0; i < n; ++i) {
    if (g_table[i].context != context)
      continue;
    if (--g_table[i].references > 0)
      return false;
    delete context;
    RemoveInstanceEntry(id);
    return true;
  }
  return false;
}

// The library's sample callback: plays what the buffer holds and empties
// it, so that a long utterance plays in parts and nothing is lost.
int PlayAndFlush(SampleOutput* output, uint32_t count) {
  if (g_play) {
    int r = PlaySamples(output->buffer, count);
    if (r != 0)
      g_lastPlay = r;
  }
  g_lastSamples += count;
  output->count = 0;
  return 0;
}

}  // namespace

int16_t* SharedSampleBuffer() { return g_samples; }
int LastPlayResult() { return g_lastPlay; }
void SetSpeechPlayback(bool play) { g_play = play; }
uint32_t LastUtteranceSamples() { return g_lastSamples; }

const char* GetSpeechErrorText(int error) {
  static const char* const kTexts[10] = {
      "No errors.",
      "Can not open data file for reading.\n\nPossibly file is already opened by another application or bad "
      "Path/Filename.",
      "Can not open data file for writing.\n\nPossibly file is already opened by another application or bad "
      "Path/Filename.",
      "Can not read data file.",
      "Can not write data file.",
      "File too long.",
      "Can not open waveform output audio device.",
      "Can not write signal block to device (can not play signal block).",
      "Not enough memory.",
      "Unknown error."};
  int e = error < 0 ? -error : error;
  return kTexts[e >= 10 || e < 0 ? 9 : e];
}

int InitSpeech() {
  g_current = CreateSpeechInstance(kSpeechInstanceId);
  return g_current != nullptr ? 1 : 0;
}

int DeInitSpeech() {
  if (g_current == nullptr)
    return 0;
  if (ReleaseSpeechInstance(g_current))
    g_current = nullptr;
  return 1;
}

int SaySpeech(char* text) {
  if (g_current == nullptr)
    return 0;
  for (int i = 0, n = TableSize(); i < n; ++i)
    if (g_table[i].context == g_current)
      g_table[i].reserved = 0;
  g_current->output.count = 0;
  g_lastPlay = 0;
  g_lastSamples = 0;
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  if (bytes != nullptr) {
    PrepareSpeechText(bytes);
    ConvertCp1252ToCp850(bytes, static_cast<int>(std::strlen(text)));
  }
  SampleOutput output = g_current->output;
  output.callback = PlayAndFlush;
  SynthesizeText(bytes, &output);
  g_current->output.count = output.count;
  g_lastSamples += output.count;
  if (g_play) {
    int r = PlaySamples(output.buffer, output.count);
    if (r != 0)
      g_lastPlay = r;
  }
  return 1;
}

int PlaySamples(int16_t* samples, uint32_t count) {
  // Amplified four times, held at the ends of the 16-bit range (a wrapped
  // sample would flip its sign and click).
  for (uint32_t i = 0; i < count; ++i) {
    int v = samples[i] * 4;
    samples[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSampleRate;
  format.nBlockAlign = 2;
  format.wBitsPerSample = 16;
  format.nAvgBytesPerSec = kSampleRate * 16 / 8;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    return kPlayOpenFailed;
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(samples);
  header.dwBufferLength = count * 2;
  header.dwFlags = WHDR_ENDLOOP;
  header.dwLoops = 0;
  if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR ||
      waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) {
    waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
    return kPlayWriteFailed;
  }
  Sleep(header.dwBufferLength / (format.nAvgBytesPerSec / 1000));
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutReset(device);
  waveOutClose(device);
  return 0;
}

}  // namespace speech
