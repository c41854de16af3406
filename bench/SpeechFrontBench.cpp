// The speech front end on a piece of Spanish text of 80 characters (the
// size the translator's speech thread hands over), from the reset to the
// last unit. Counters: characters per second and heap allocations made
// while the front end ran (the goal is none).
#include "speech/Normaliser.h"
#include "speech/SpeechFront.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// The piece in code page 850 (ñ 0xA4, ó 0xA2, ú 0xA3).
const char kPiece[] =
    "El Sr. N\xA3\xA4" "ez pag\xA2 $1.250,50 el 3 de mayo a las 10:30, y lleg\xA2 tarde a casa ayer.";

void BM_SpeechFrontPiece(benchmark::State& state) {
  const int length = static_cast<int>(std::strlen(kPiece));
  uint8_t unit[speech::kUnitSize];
  long units = 0;
  for (auto _ : state) {
    g_counting = true;
    speech::StartSpeechFront(reinterpret_cast<const uint8_t*>(kPiece), length);
    while (speech::ReadSpeechUnit(unit) != speech::kUnitEnd)
      ++units;
    g_counting = false;
    benchmark::DoNotOptimize(unit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
  state.counters["chars_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * length, benchmark::Counter::kIsRate);
  state.counters["allocations"] = static_cast<double>(g_allocations.load());
  state.counters["units_per_piece"] = static_cast<double>(units) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpeechFrontPiece);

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
