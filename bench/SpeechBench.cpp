// The speech synthesis of one text of about ten seconds of speech, from the
// reset to the last sample, without playback. Counters: the synthesized
// seconds, the real-time factor (seconds of speech per second of work), the
// heap allocations made while speaking (the goal is none), and the resident
// size of Voice_Spa.dll's own mappings after it has spoken.
#include "platform/Module.h"
#include "speech/SpeechLibrary.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Windows-1252 text.
const char kText[] =
    "Hola, \xBF" "c\xF3mo est\xE1s? Son las diez y media. Ma\xF1" "ana vamos a la playa con los ni\xF1os, "
    "y despu\xE9s comemos en casa de mi abuela. \xBFQuieres venir con nosotros?";

void BM_SpeechSynthesis(benchmark::State& state) {
  speech::SetSpeechPlayback(false);
  speech::InitSpeech();
  char text[256];
  uint32_t samples = 0;
  for (auto _ : state) {
    std::strcpy(text, kText);
    g_counting = true;
    speech::SaySpeech(text);
    g_counting = false;
    samples = speech::LastUtteranceSamples();
  }
  speech::DeInitSpeech();
  double seconds = samples / 10000.0;
  state.counters["speech_s"] = seconds;
  state.counters["realtime_factor"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocations"] = static_cast<double>(g_allocations.load());
}
BENCHMARK(BM_SpeechSynthesis)->Unit(benchmark::kMillisecond);

// Resident kilobytes of the mappings of a file in this process, with the
// nameless mapping right after them (its zero-filled data).
long ResidentKilobytes(const char* file) {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  bool after = false;
  long total = 0;
  while (std::getline(maps, line)) {
    // A mapping's first line starts with its address range.
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
        line.find('-') < line.find(' ')) {
      bool named = line.find('/') != std::string::npos || line.find('[') != std::string::npos;
      bool ours = line.find(file) != std::string::npos;
      inside = ours || (after && !named);
      after = ours;
    }
    if (inside && line.rfind("Rss:", 0) == 0)
      total += std::atol(line.c_str() + 4);
  }
  return total;
}

void BM_VoiceLibraryResident(benchmark::State& state) {
  std::string path = KESTRELON_VOICE_LIBRARY;
  std::u16string wide(path.begin(), path.end());
  long resident = 0;
  for (auto _ : state) {
    HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(wide.c_str()));
    if (library == nullptr) {
      state.SkipWithError("Voice_Spa.dll did not load");
      return;
    }
    auto init = reinterpret_cast<int (*)()>(GetProcAddress(library, "Init_TTS"));
    auto say = reinterpret_cast<int (*)(char*)>(GetProcAddress(library, "Say_TTS"));
    auto deinit = reinterpret_cast<int (*)()>(GetProcAddress(library, "DeInit_TTS"));
    // The sound goes to a file that cannot be made: the device fails and
    // nothing is played.
    setenv("KESTRELON_WAVE_FILE", "/nonexistent-folder/bench.wav", 1);
    char text[256];
    std::strcpy(text, kText);
    init();
    say(text);
    resident = ResidentKilobytes("Voice_Spa.dll");
    deinit();
    FreeLibrary(library);
    unsetenv("KESTRELON_WAVE_FILE");
  }
  state.counters["resident_kB"] = static_cast<double>(resident);
}
BENCHMARK(BM_VoiceLibraryResident)->Iterations(1);

}  // namespace

void* operator new(std::size_t size) {
  if (g_counting)
    ++g_allocations;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
