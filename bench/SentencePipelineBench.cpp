// One sentence's words around the rules pass, without the rules: prepare
// the source tree of N tokens (test lexicon), give every word node a target
// word, assemble the output words (with the surface adjustments) and join
// them into the output text. N = 20 and 500.
//
// Reported: sentences per second (items_per_second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/api/OutputText.h"
#include "engine/api/SentencePipeline.h"
#include "engine/base/RuleValue.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "tests/engine/api/PassRules.h"

namespace {

CStringPairListRef Sentence(int64_t words) {
  static const char* const kTokens[] = {"The", "cat", "sleeps", ",", "the", "cat", "zork", "."};
  CStringPairListRef list;
  for (int64_t i = 0; i < words; ++i)
    list.AppendPair(CPoolString(kTokens[i % 8]), CPoolString(" "));
  return list;
}

void BM_SentenceWords(benchmark::State& state) {
  const CLexiconRef lexicon = PassLexicon();
  const CStringPairListRef input = Sentence(state.range(0));
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  for (auto _ : state) {
    CContextRef context;
    CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, lexicon, &context);
    text.PrepareSource(input);
    for (CNodeRef node = text.GetRoot().GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling())
      node.SetSynthAttr(target, kSlotTargetWord, node.GetSynthAttr(target, kSlotWord));
    CStringPairListRef output;
    text.AssembleTarget(output);
    const CPoolString joined =
        AssembleOutputText(output, context, CPoolString("["), CPoolString("]"), false);
    benchmark::DoNotOptimize(joined.GetLength());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SentenceWords)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
