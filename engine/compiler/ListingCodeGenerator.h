// The listing generator of pattern procedures: it merges the patterns of
// many rules into one decision tree of tests, so that a test that several
// rules share is asked once, and writes what it does to "debug.out" in the
// data folder. Its result is an ordinary compiled procedure with the plain
// generator's opcodes, labels and pool, laid out as:
//   per block of at most 32 patterns its decision tree, then
//   "BreakOut_"start:; after the last block Return; then per rule r
//   "Rule_Production_"r: its production code and RuleSucceed.
// A block that overflows the generator's limits starts the whole procedure
// again with blocks of half the size, down to blocks of one pattern.
// The tree takes a failed test for the success of its opposite, which holds
// only where the test's node exists: a completed alternative first checks
// the nodes that its tests need (see SLeaf), so that the code takes the
// rules the plain code takes.
//
// One generator serves one Generate: the listing file is created by the
// constructor and closed at the end of Generate.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCandidateSet.h"
#include "engine/compiler/RuleCodeGenerator.h"

class CBufferedFile;

class CListingCodeGenerator : public CRuleCodeGenerator {
public:
  static constexpr uint32_t kMaxBlockSize = 32;
  static constexpr uint32_t kFirstLabelNumber = 100;

  // Creates "debug.out"; "oops" is reported when it cannot be.
  CListingCodeGenerator();
  ~CListingCodeGenerator() override;

  // Without a listing file: "debug output file not found" and error
  // kcomp::kNoListingFile, no code.
  void Generate(CIntermediateProcedure& procedure) override;

  bool HasListingFile() const { return m_listing != nullptr; }

private:
  // The decision tree of one candidate set; every path ends in a jump to a
  // rule's production or to the end label. Before a completed alternative
  // takes its rule, its existence checks are asked; when one fails, the
  // code goes on with the remaining candidates.
  void CompileBlock(const CRuleCandidateSet& set, const CPoolString& endLabel);

  // What a completed pattern alternative must check before its rule is
  // taken. A HasAttr, IsAttr, GroupNode or PunctNode test (plain or
  // negated) answers false when its node is missing, so the decision
  // tree, which takes the failure of a test for the success of its
  // opposite, does not show that the alternative's nodes exist. The checks
  // are a HasNode tuple per node, or, for a GroupNode or PunctNode test
  // that follows a node path from its node, the test itself (the node
  // exists when the test or its opposite holds).
  struct SLeaf {
    uint32_t rule = 65535;
    CTupleList checks;
  };

  // The leaf number of an alternative of rule r: alternatives of one rule
  // with the same checks share one. The decision tree's candidate sets
  // carry leaf numbers where the generator's callers see rule numbers.
  uint32_t LeafOf(const CTupleList& tests, uint32_t r);
  // "{0, 2, 5}": the rules of the set's candidates.
  CPoolString SetText(const CRuleCandidateSet& set) const;
  void EmitExistenceChecks(const CTupleList& checks, const CPoolString& skipLabel);

  void Write(const CPoolString& text);
  void WriteLine(const CPoolString& text);
  // A branch of a test: a known set jumps to its code, an empty one to
  // the end of the block, any other is compiled here under `label`.
  void CompileBranch(const CRuleCandidateSet& set, uint32_t label, bool defineLabel,
                     const CPoolString& endLabel);
  void CloseListing();

  CBufferedFile* m_listing = nullptr;
  uint32_t m_labelCounter = kFirstLabelNumber;
  CCandidateSetMemo m_memo;
  CIntermediateProcedure* m_procedure = nullptr;
  CGrowArray<SLeaf> m_leaves;
  // ChildCount(Q, n) shows that node Q.n exists unless the procedure also
  // asks NotChildCount, whose failure would count as ChildCount's success.
  bool m_childCountProves = true;
};
