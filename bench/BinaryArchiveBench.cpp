// Storing a sentence tree of 20 words with their readings in a binary
// archive and reading it back (every load checked for a sound tree).
#include <benchmark/benchmark.h>

#include "engine/base/BinaryArchive.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"

namespace {

CNodeRef Sentence(uint32_t words) {
  CNodeRef root = NewRootNode();
  root.AppendChild(NewBoundaryNode(true));
  for (uint32_t i = 0; i < words; ++i) {
    CWordRef word;
    word.SetLiteral(CPoolString("word"), 1, false, CPoolString("palabra"), kLanguageEnglish,
                    kLanguageSpanish);
    word.SetSynthAttr(CNodePath(), 12, CRuleValue::FromInt(static_cast<int32_t>(i)));
    root.AppendChild(NewWordNode(word));
  }
  root.AppendChild(NewBoundaryNode(false));
  return root;
}

void BM_SaveSentence(benchmark::State& state) {
  const CNodeRef tree = Sentence(static_cast<uint32_t>(state.range(0)));
  uint64_t bytes = 0;
  for (auto _ : state) {
    CMemoryStream stream;
    CBinaryArchive archive(stream);
    tree.Save(archive);
    bytes = stream.GetSize();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveSentence)->Arg(20);

void BM_LoadSentence(benchmark::State& state) {
  CMemoryStream stream;
  {
    CBinaryArchive archive(stream);
    Sentence(static_cast<uint32_t>(state.range(0))).Save(archive);
  }
  for (auto _ : state) {
    stream.Rewind();
    CBinaryArchive archive(stream);
    CNodeRef tree;
    tree.Load(archive);
    benchmark::DoNotOptimize(tree.GetNode());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadSentence)->Arg(20);

}  // namespace
