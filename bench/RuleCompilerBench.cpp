// Run-time rule compilation: a statement procedure, and pattern procedures
// of growing size, from text to image.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/compiler/RuleCompiler.h"

namespace {

std::string PatternRules(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "<IsAttr Noun && HasAttr Noun + N_Human> / <NodeType Determiner> [IsAttr Adjective] "
            "{ALL} \\ ==> <1> / <1.1> [1.2] {1.3} \\;\n";
  }
  return text;
}

void Compile(benchmark::State& state, const std::string& body, int32_t kind,
             bool refusalExpected = false) {
  const CPoolString source(body.c_str());
  for (auto _ : state) {
    CPoolString message;
    uint32_t line = 0;
    CBlockDyn image = CompileProcedureText(source, kind, false, message, line);
    benchmark::DoNotOptimize(image);
    if (image.IsEmpty() && !refusalExpected) {
      state.SkipWithError(message.GetText());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}

void BM_StatementProcedure(benchmark::State& state) {
  Compile(state, "a(); b(); CallKeyedRules(SourceTreeStage);", 10);
}
BENCHMARK(BM_StatementProcedure);

// A statement procedure of n calls and a rule of n actions: each appended
// statement must not copy what the procedure holds so far.
void BM_LongCallList(benchmark::State& state) {
  std::string body;
  for (int64_t i = 0; i < state.range(0); ++i)
    body += "Call" + std::to_string(i % 50) + "();\n";
  Compile(state, body, 10);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongCallList)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

void BM_LongActionList(benchmark::State& state) {
  std::string rule = "<IsAttr Noun> ==> <1 SetAttr Noun";
  for (int64_t i = 0; i < state.range(0); ++i)
    rule += std::string(" Target.Hidden = ") + (i % 2 != 0 ? "True" : "False");
  Compile(state, rule + ">;", 12);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongActionList)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

void BM_PatternProcedure(benchmark::State& state) {
  Compile(state, PatternRules(static_cast<int>(state.range(0))), 12);
}
BENCHMARK(BM_PatternProcedure)->Arg(1)->Arg(10)->Arg(100);

// A negated disjunction of n alternatives of two tests: 8 expands to 256
// alternatives, the limit; 12, 100 and 1,000 are refused unexpanded.
void BM_NegatedDisjunction(benchmark::State& state) {
  std::string test = "<!(";
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i > 0)
      test += " || ";
    test += "(Number == " + std::to_string(i) + " && Person == " + std::to_string(i) + ")";
  }
  Compile(state, test + ")> ==> <1>;", 12, state.range(0) > 8);
}
BENCHMARK(BM_NegatedDisjunction)->Arg(8)->Arg(12)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
