// The rule machine's interpreter over a sentence of 40 words: a
// depth-first ruleset runs once per node. Every instruction of the
// assembled rules runs on every pass (each jump lands where the code goes
// on anyway), so the instructions of a run are counted from the code.
//
// BM_SimpleInstructions: rule numbers, stack operations, comparisons and
// jumps only. BM_RulesOverWords: adds part-of-speech and node-type tests on
// the words and synthesized-attribute sets and reads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/model/BoundaryNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"
#include "engine/rules/RuleMachine.h"
#include "tests/engine/rules/RuleAssembler.h"

namespace {

constexpr uint32_t kWords = 40;

// "<prefix><number>": labels and texts.
std::string Label(char prefix, int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%d", prefix, number);
  return text;
}

// root: start, 40 words (nouns, verbs, adjectives in turn), end.
CNodeRef Sentence() {
  CNodeRef root = NewRootNode();
  root.AppendChild(NewBoundaryNode(true));
  for (uint32_t i = 0; i < kWords; ++i) {
    CWordRef word;
    const std::string text = Label('w', static_cast<int32_t>(i));
    word.SetLiteral(CPoolString(text.c_str()), static_cast<uint8_t>(1 + i % 3), false,
                    CPoolString(text.c_str()), kLanguageEnglish, kLanguageSpanish);
    root.AppendChild(NewWordNode(word));
  }
  root.AppendChild(NewBoundaryNode(false));
  root.SetGlobal(5, CRuleValue::FromInt(1067));
  return root;
}

constexpr uint32_t kPasses = kWords + 2;


// Runs the ruleset "rules" on the sentence once per iteration, in a new
// machine, and reports instructions per second.
void RunRules(benchmark::State& state, CRuleAssembler& code, uint32_t instructionsPerPass) {
  CMemoryRuleStore store;
  store.Put("rules", code.Image(kKindDepthTraverse, "rules"));
  CRulesetCache cache;
  CKeyedRuleCache keyed;
  const CNodeRef root = Sentence();
  for (auto _ : state) {
    CRuleMachineRef machine =
        CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), nullptr, &cache, &keyed);
    machine->StartRuleset(&store, CPoolString("rules"), root, false);
    benchmark::DoNotOptimize(machine->RunTopFrame());
    if (machine->GetError() != 0) {
      state.SkipWithError("the rules stopped with an error");
      break;
    }
  }
  const double instructions =
      static_cast<double>(state.iterations()) * kPasses * instructionsPerPass;
  state.counters["instructions/s"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
  state.counters["per run"] = kPasses * instructionsPerPass;
}

void BM_SimpleInstructions(benchmark::State& state) {
  const auto rules = static_cast<int32_t>(state.range(0));
  CRuleAssembler code;
  const int32_t formal = code.Int(1066);
  for (int32_t rule = 1; rule <= rules; ++rule) {
    const std::string end = Label('e', rule);
    code.Emit(kOpBeginRule, {W(rule)});
    code.Emit(kOpPushRuleAllowed, {W(rule)});
    code.Emit(kOpJumpIfFalse, {L(end)});
    code.Emit(kOpPushConstant, {W(formal)});
    code.Emit(kOpPushGlobal, {W(5)});
    code.Emit(kOpCompareEqual);
    code.Emit(kOpJumpIfTrue, {L(end)});
    code.Emit(kOpJump, {L(end)});
    code.Label(end);
  }
  code.Emit(kOpReturn);
  RunRules(state, code, 8 * static_cast<uint32_t>(rules) + 1);
}
BENCHMARK(BM_SimpleInstructions)->Arg(10)->Arg(50);

void BM_RulesOverWords(benchmark::State& state) {
  const auto rules = static_cast<int32_t>(state.range(0));
  CRuleAssembler code;
  for (int32_t rule = 1; rule <= rules; ++rule) {
    const int32_t text = code.Str(Label('t', rule).c_str());
    const int32_t slot = 20 + rule % 8;
    code.Emit(kOpBeginRule, {W(rule)});
    code.Emit(kOpHasAttr, {P({1}), W(0), W(kPosTest), W(0), W(1 + rule % 3)});
    code.Emit(kOpJumpIfFalse, {L(Label('a', rule))});
    code.Label(Label('a', rule));
    code.Emit(kOpPushRuleAllowed, {W(rule)});
    code.Emit(kOpJumpIfFalse, {L(Label('b', rule))});
    code.Label(Label('b', rule));
    code.Emit(kOpGroupNode, {P({1}), W(0), W(kNodeWord)});
    code.Emit(kOpJumpIfFalse, {L(Label('c', rule))});
    code.Label(Label('c', rule));
    code.Emit(kOpPushConstant, {W(text)});
    code.Emit(kOpSetSynthAttr, {W(0), W(slot)});
    code.Emit(kOpPushSynthAttr, {P({1}), W(0), W(slot)});
    code.Emit(kOpPushConstant, {W(text)});
    code.Emit(kOpCompareEqual);
    code.Emit(kOpJumpIfFalse, {L(Label('d', rule))});
    code.Label(Label('d', rule));
  }
  code.Emit(kOpReturn);
  RunRules(state, code, 12 * static_cast<uint32_t>(rules) + 1);
}
BENCHMARK(BM_RulesOverWords)->Arg(10)->Arg(50);

}  // namespace
