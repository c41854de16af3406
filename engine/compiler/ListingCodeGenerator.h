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
//
// One generator serves one Generate: the listing file is created by the
// constructor and closed at the end of Generate.
#pragma once

#include <cstdint>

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

  // The decision tree of one candidate set; every path ends in a jump to a
  // rule's production or to the end label.
  void CompileBlock(const CRuleCandidateSet& set, const CPoolString& endLabel);
  // Whether rule r tests a top-level node other than 1 that none of its
  // tests descends into: the tree's tests do not show that such a node
  // exists, so its existence is checked before the rule is taken.
  bool NeedsExistenceChecks(uint32_t r) const;
  void EmitExistenceChecks(uint32_t r, const CPoolString& skipLabel);

  bool HasListingFile() const { return m_listing != nullptr; }

private:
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
};
