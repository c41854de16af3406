// Building and freeing sentence trees of many words: the release of the
// root takes the child chain apart in one pass.
#include <benchmark/benchmark.h>

#include "engine/model/BoundaryNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"

static void BM_BuildAndReleaseSentence(benchmark::State& state) {
  const auto words = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    CNodeRef root = NewRootNode();
    CNodeRef last = NewBoundaryNode(true);
    root.AppendChild(last);
    for (uint32_t i = 0; i < words; ++i) {
      CNodeRef word = NewStringNode(CPoolString("w"));
      last.InsertAfter(word);
      last = word;
    }
    last.Release();
    root.Release();
  }
  state.SetItemsProcessed(state.iterations() * words);
}
BENCHMARK(BM_BuildAndReleaseSentence)->Arg(20)->Arg(1000)->Arg(100000);
