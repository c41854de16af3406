// Costs of the engine's pooled strings: small buffers come from the free
// lists, copies share, and a change of a shared string detaches once.
#include <benchmark/benchmark.h>

#include "engine/base/PoolString.h"

namespace {

void BM_SmallStringCreateRelease(benchmark::State& state) {
  for (auto _ : state) {
    CPoolString word("translation");
    benchmark::DoNotOptimize(word.GetText());
  }
}
BENCHMARK(BM_SmallStringCreateRelease);

void BM_CopySharesBuffer(benchmark::State& state) {
  CPoolString text(CPoolString('x', 2000));
  for (auto _ : state) {
    CPoolString copy(text);
    benchmark::DoNotOptimize(copy.GetText());
  }
}
BENCHMARK(BM_CopySharesBuffer);

void BM_AppendCharGrowth(benchmark::State& state) {
  for (auto _ : state) {
    CPoolString text;
    for (int64_t i = 0; i < state.range(0); ++i)
      text.AppendChar(static_cast<char>('a' + i % 26));
    benchmark::DoNotOptimize(text.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendCharGrowth)->Arg(16)->Arg(256)->Arg(4096);

void BM_CompareUpperCased(benchmark::State& state) {
  CPoolString a("Canci\xF3n de la ma\xF1" "ana");
  CPoolString b("CANCI\xD3N DE LA MA\xD1" "ANA");
  for (auto _ : state)
    benchmark::DoNotOptimize(a.Compare(b, 1));
}
BENCHMARK(BM_CompareUpperCased);

}  // namespace
