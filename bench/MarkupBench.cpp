// The markup's code sets and style resolution, and the formatted target
// sentence built from tokens with their codes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/api/FormattedSentence.h"
#include "engine/markup/QsxCodeSet.h"
#include "engine/markup/QsxStyleSheet.h"

namespace {

const char* const kCodes =
    "<sv0n0001n0000n0000n0000n0000n0000><si0v+00003600v+00003600v+00023400v+00032400>"
    "<sm0n0000n0000><sa0l0><sb0l0n0000n0000><sc0n0000><sd0n0001><se0n0000n0000><sf0n0000n0000>"
    "<ca1n0003><cb1l1><ci1l0><cu1l0><cf1s\"Tahoma\">";

void BM_CodeSetFromText(benchmark::State& state) {
  CPoolString text(kCodes);
  for (auto _ : state) {
    CQsxCodeSet set;
    set.FromText(text);
    benchmark::DoNotOptimize(set.Count());
  }
}
BENCHMARK(BM_CodeSetFromText);

void BM_CodeSetFind(benchmark::State& state) {
  CQsxCodeSet set;
  set.FromText(CPoolString(kCodes));
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.Find('c', 'f'));
    benchmark::DoNotOptimize(set.Find('s', 'z'));
  }
}
BENCHMARK(BM_CodeSetFind);

void BM_CodeSetMergeAndCompare(benchmark::State& state) {
  CQsxCodeSet base;
  base.FromText(CPoolString(kCodes));
  CQsxCodeSet change;
  change.FromText(CPoolString("<cb1l0><ci1l1><sa0l1>"));
  for (auto _ : state) {
    CQsxCodeSet merged = base;
    merged.MergeFrom(change);
    benchmark::DoNotOptimize(merged == base);
  }
}
BENCHMARK(BM_CodeSetMergeAndCompare);

// A chain of styles, each adding one code, resolved afresh every time.
void BM_ResolveStyleChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CQsxStyleSheet sheet;
    for (int i = 0; i < depth; ++i) {
      CQsxCodeSet own;
      std::string code = "<c" + std::string(1, static_cast<char>('a' + i % 26)) + "1n0001>";
      own.FromText(CPoolString(code.c_str()));
      sheet.AppendEntry(CPoolString("s"), 1, static_cast<uint16_t>(1024 + i),
                        static_cast<uint16_t>(i == 0 ? 1024 : 1023 + i), own, true);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(sheet.ResolveStyle(static_cast<uint16_t>(1023 + depth), false));
  }
}
BENCHMARK(BM_ResolveStyleChain)->Arg(4)->Arg(26);

void BM_AssembleFormattedSentence(benchmark::State& state) {
  CStringPairListRef words;
  for (int i = 0; i < 20; ++i)
    words.AppendPair(CPoolString(i % 5 == 4 ? "," : "palabra"),
                     CPoolString(i % 3 == 0 ? "<ca1n0003><cb1l1>" : "<ca1n0003><cb1l0>"));
  CContextRef context;
  for (auto _ : state) {
    CSentenceFormat format;
    format.leading = CPoolString("<pa1n1024>");
    CStringPairListRef tokens = words;
    CPoolString output;
    AssembleOutputText(format, output, tokens, context, CPoolString("["), CPoolString("]"));
    benchmark::DoNotOptimize(output.GetLength());
  }
}
BENCHMARK(BM_AssembleFormattedSentence);

}  // namespace
