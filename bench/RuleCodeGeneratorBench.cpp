// Generating pattern procedures: the plain generator over many rules, and
// the choice of the next test that the listing generator makes at every
// branch of its decision tree.
#include <benchmark/benchmark.h>

#include "engine/base/EngineAlloc.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCandidateSet.h"
#include "engine/compiler/RuleCodeGenerator.h"
#include "engine/rules/OpcodeTable.h"

namespace {

CTuple Test(uint8_t opcode, uint8_t child, int16_t operand) {
  CNodeIndexPath position;
  position.Append(child);
  CTuple tuple;
  tuple.SetOpcode(opcode);
  tuple.SetPosition(position);
  tuple.SetOperand1(operand);
  return tuple;
}

// Rule r tests four children for phrase types and moves two of them.
CIntermediateRule PhraseRule(uint32_t r) {
  CTupleList tests;
  for (uint8_t child = 1; child <= 4; ++child)
    tests.Append(Test(kOpGroupNode, child, static_cast<int16_t>(100 + (r + child) % 40)));
  CTupleList actions;
  actions.Append(Test(kOpMoveNode, 1, 0));
  actions.Append(Test(kOpMoveNode, 3, 0));
  CTupleSetList patterns;
  patterns.Append(tests);
  CIntermediateRule rule;
  rule.SetPatterns(patterns);
  rule.SetActions(actions);
  return rule;
}

}  // namespace

static void BM_GeneratePatternProcedure(benchmark::State& state) {
  const auto rules = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    CIntermediateProcedure procedure;
    procedure.SetKind(kKindDepthTraverse);
    for (uint32_t r = 0; r < rules; ++r)
      procedure.AddIntermediateRule(PhraseRule(r));
    CRuleCodeGenerator* generator = GeneratePatternCode(procedure);
    benchmark::DoNotOptimize(generator->SaveImage());
    DeleteObject(generator);
  }
  state.SetItemsProcessed(state.iterations() * rules);
}
BENCHMARK(BM_GeneratePatternProcedure)->Arg(10)->Arg(200);

static void BM_ChooseBestTestOfABlock(benchmark::State& state) {
  CRuleCandidateSet set;
  for (uint32_t r = 0; r < 32; ++r)
    set.AddCandidate(PhraseRule(r).GetPatterns().GetAt(0), r);
  for (auto _ : state) {
    CTuple best;
    benchmark::DoNotOptimize(set.ChooseBestTest(best));
  }
}
BENCHMARK(BM_ChooseBestTestOfABlock);
