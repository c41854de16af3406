// The flash-card word exchange: a writer creates the block and appends the
// word and its translation, a reader opens the block by name, reads both
// records and closes it, and the writer closes its side.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "exchange/RelatedExchange.h"

namespace {

void BM_WordExchange(benchmark::State& state) {
  const std::string text = "BenchExchange" + std::to_string(getpid());
  const std::u16string name(text.begin(), text.end());
  WCHAR word[] = u"casa";
  WCHAR translation[] = u"house";
  for (auto _ : state) {
    CRelatedExchange writer;
    CRelatedExchange reader;
    writer.Init(u"Translator Eng-Spa", name.c_str(), 4096);
    RelatedWord first{9, translation, nullptr, nullptr, nullptr};
    RelatedWord second{10, word, nullptr, nullptr, nullptr};
    writer.AddWord(&first, 1);
    writer.AddWord(&second, 2);
    if (reader.Open(name.c_str()) != kRelatedOk)
      state.SkipWithError("the reader found no block");
    for (int i = 0; i < 2; ++i) {
      RelatedWord read{};
      int32_t type = 0;
      if (reader.GetWord(&read, &type) != kRelatedOk)
        state.SkipWithError("a record could not be read");
      FreeWordBuffer(&read);
    }
    reader.End();
    writer.End();
  }
}
BENCHMARK(BM_WordExchange)->Unit(benchmark::kMicrosecond);

}  // namespace
