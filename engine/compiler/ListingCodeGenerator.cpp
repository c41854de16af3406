#include "engine/compiler/ListingCodeGenerator.h"

#include "engine/base/BlockDyn.h"
#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/compiler/CompilerErrors.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleProcedure.h"

namespace {

CPoolString Number(uint32_t n) {
  return CPoolString::FromULong(n);
}

CPoolString BranchLabel(uint32_t n) {
  return CPoolString("PatternBranch_") + Number(n);
}

CPoolString ProductionLabel(uint32_t r) {
  return CPoolString("Rule_Production_") + Number(r);
}

// The tuples of a pattern alternative that decide whether it matches. An
// action written in a pattern has no truth value: taken as a test, its
// failure jump would take a value the code never pushed.
// A failed copy keeps its error word, on which the candidate set fails.
CTupleList PatternTests(const CTupleList& alternative) {
  bool allTests = true;
  for (uint32_t i = 0; i < alternative.GetCount() && allTests; ++i)
    allTests = IsPatternTest(alternative.GetAt(i).GetOpcode());
  if (allTests)
    return alternative;
  CTupleList tests;
  for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
    const CTuple tuple = alternative.GetAt(i);
    if (IsPatternTest(tuple.GetOpcode()))
      tests.Append(tuple);
  }
  return tests;
}

const CPoolString& BlockFailedLine() {
  static const CPoolString line("    Block Failed -- Jump to end of block");
  return line;
}

}  // namespace

CListingCodeGenerator::CListingCodeGenerator() {
  m_listing = BufferedCreate(kAreaDataFile, CPoolString("debug.out"), 't', 0);
  if (m_listing == nullptr)
    ReportMessage("oops");
}

CListingCodeGenerator::~CListingCodeGenerator() {
  CloseListing();
}

void CListingCodeGenerator::CloseListing() {
  if (m_listing == nullptr)
    return;
  m_listing->Close();
  DeleteObject(m_listing);
  m_listing = nullptr;
}

void CListingCodeGenerator::Write(const CPoolString& text) {
  if (m_listing != nullptr)
    m_listing->WriteString(text);
}

void CListingCodeGenerator::WriteLine(const CPoolString& text) {
  if (m_listing != nullptr)
    m_listing->WriteLine(text);
}

void CListingCodeGenerator::Generate(CIntermediateProcedure& procedure) {
  if (m_listing == nullptr) {
    ReportMessage("debug output file not found");
    SetError(kcomp::kNoListingFile);
    return;
  }
  m_procedure = &procedure;

  CRuleCandidateSet all;
  for (uint32_t r = 0; r < procedure.GetRuleCount(); ++r) {
    WriteLine("Rule #" + Number(r));
    const CTupleSetList& patterns = procedure.GetRule(r).GetPatterns();
    for (uint32_t p = 0; p < patterns.GetCount(); ++p) {
      const CTupleList alternative = patterns.GetAt(p);
      all.AddCandidate(PatternTests(alternative), r);
      WriteLine("    Pattern #" + Number(p));
      for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
        const CTuple tuple = alternative.GetAt(i);
        CPoolString line = CPoolString("        ") + tuple.GetPosition().ToText() + ".";
        if (!tuple.IsEmpty())
          line.Append(FormatTuple(tuple, GetPool()));
        WriteLine(line);
      }
    }
  }

  uint32_t blockSize = all.GetCount() < kMaxBlockSize ? all.GetCount() : kMaxBlockSize;
  // A pool the code cannot address fails at every block size.
  const bool addressable = CheckPoolLimit();
  while (addressable) {
    m_labelCounter = kFirstLabelNumber;
    for (uint32_t start = 0; start < all.GetCount(); start += blockSize) {
      CRuleCandidateSet block;
      for (uint32_t c = start; c < start + blockSize && c < all.GetCount(); ++c)
        block.AddCandidate(all.GetAt(c).tests, all.GetAt(c).rule);
      const CPoolString endLabel = "BreakOut_" + Number(start);
      CompileBlock(block, endLabel);
      m_memo.Clear();
      if (GetError() != 0)
        break;
      DefineLabel(endLabel);
      WriteLine("Finished Block from " + Number(start) + " to " + Number(start + blockSize));
    }
    WriteLine(CPoolString("    Return -- Failure"));
    EmitByte(kOpReturn);
    for (uint32_t r = 0; r < procedure.GetRuleCount(); ++r) {
      const CIntermediateRule& rule = procedure.GetRule(r);
      DefineLabel(ProductionLabel(r));
      EmitProduction(rule.GetPatterns(), rule.GetActions());
      EmitActions(rule.GetActions());
      EmitByte(kOpRuleSucceed);
    }
    if (GetError() == 0)
      break;
    const CPoolString stars('*', 60);
    WriteLine(stars);
    WriteLine(CPoolString("Failure!!!   restarting"));
    WriteLine(stars);
    if (blockSize <= 1)
      break;
    blockSize /= 2;
    ResetCode();
    m_memo.Clear();
    ClearError();
  }
  if (GetError() != 0)
    WriteLine(CPoolString("Failed Completely!!!"));

  CloseListing();
  m_memo.Clear();
  m_procedure = nullptr;
  PurgeStringPools();
}

// A RightReduce procedure takes the first rule that matches, so a complete
// candidate jumps straight to its production. When existence checks guard
// it, a failed check goes on with the remaining candidates, as for the
// other kinds: the rules after it may still match.
void CListingCodeGenerator::CompileBlock(const CRuleCandidateSet& start,
                                         const CPoolString& endLabel) {
  CRuleCandidateSet set = start;
  for (;;) {
    WriteLine(set.ToText());
    if (set.GetCount() == 0 || set.GetError() != 0 || GetError() != 0) {
      WriteLine(BlockFailedLine());
      EmitJump(kOpJump, endLabel);
      return;
    }
    if (set.IsFirstComplete()) {
      const uint32_t r = set.GetAt(0).rule;
      CPoolString skipLabel;
      if (NeedsExistenceChecks(r)) {
        skipLabel = "Skip_Success_" + Number(m_labelCounter++);
        EmitExistenceChecks(r, skipLabel);
        WriteLine("    Existence Checks in Place.  Rule: " + Number(r));
      }
      WriteLine("    Successful rule:" + Number(r));
      if (m_procedure != nullptr && m_procedure->GetKind() == kKindRightReduce) {
        EmitJump(kOpJump, ProductionLabel(r));
        if (skipLabel.IsEmpty())
          return;
      } else {
        EmitByte(kOpPushRuleAllowed);
        EmitWord(static_cast<int32_t>(r));
        EmitJump(kOpJumpIfTrue, ProductionLabel(r));
      }
      set.RemoveFirst();
      if (!skipLabel.IsEmpty())
        DefineLabel(skipLabel);
      continue;
    }

    CTuple test;
    if (!set.ChooseBestTest(test))
      return;
    const uint32_t n = m_labelCounter;
    m_labelCounter += 2;
    Write("    if (!" + test.GetPosition().ToText() + "." + FormatTuple(test, GetPool()) +
          ") then goto ");
    WriteLine(BranchLabel(n));
    EmitTuple(test, true, 0, false);
    EmitJump(kOpJumpIfFalse, BranchLabel(n));

    CRuleCandidateSet holds = set;
    holds.ApplyTest(test);
    CompileBranch(holds, n + 1, true, endLabel);

    WriteLine(BranchLabel(n) + ":");
    DefineLabel(BranchLabel(n));

    CTuple opposite = test;
    opposite.Negate();
    CRuleCandidateSet fails = set;
    fails.ApplyTest(opposite);
    CompileBranch(fails, n, false, endLabel);
    return;
  }
}

void CListingCodeGenerator::CompileBranch(const CRuleCandidateSet& set, uint32_t label,
                                          bool defineLabel, const CPoolString& endLabel) {
  const uint32_t known = m_memo.Find(set);
  if (known != 0) {
    EmitJump(kOpJump, BranchLabel(known));
    WriteLine("Jump to " + BranchLabel(known));
    return;
  }
  if (set.GetCount() == 0) {
    WriteLine(BlockFailedLine());
    EmitJump(kOpJump, endLabel);
    return;
  }
  if (defineLabel) {
    DefineLabel(BranchLabel(label));
    WriteLine(BranchLabel(label) + ":");
  }
  m_memo.Insert(set, label);
  CompileBlock(set, endLabel);
}

namespace {

// The tests of an alternative at a top-level node other than 1 that no
// other test of the alternative descends into.
bool IsUnprovenTopNode(const CTupleList& alternative, uint32_t i) {
  if (!IsPatternTest(alternative.GetAt(i).GetOpcode()))
    return false;
  const CNodeIndexPath& position = alternative.GetAt(i).GetPosition();
  if (position.GetCount() != 1 || position.GetIndex(0) == 1)
    return false;
  for (uint32_t j = 0; j < alternative.GetCount(); ++j) {
    const CNodeIndexPath& other = alternative.GetAt(j).GetPosition();
    if (j != i && IsPatternTest(alternative.GetAt(j).GetOpcode()) && other.GetCount() >= 2 &&
        other.GetIndex(0) == position.GetIndex(0))
      return false;
  }
  return true;
}

}  // namespace

bool CListingCodeGenerator::NeedsExistenceChecks(uint32_t r) const {
  if (m_procedure == nullptr || r >= m_procedure->GetRuleCount())
    return false;
  const CTupleSetList& patterns = m_procedure->GetRule(r).GetPatterns();
  for (uint32_t p = 0; p < patterns.GetCount(); ++p) {
    const CTupleList alternative = patterns.GetAt(p);
    for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
      if (IsUnprovenTopNode(alternative, i))
        return true;
    }
  }
  return false;
}

void CListingCodeGenerator::EmitExistenceChecks(uint32_t r, const CPoolString& skipLabel) {
  if (m_procedure == nullptr || r >= m_procedure->GetRuleCount())
    return;
  CNodeIndexPathArray handled;
  const CTupleSetList& patterns = m_procedure->GetRule(r).GetPatterns();
  for (uint32_t p = 0; p < patterns.GetCount(); ++p) {
    const CTupleList alternative = patterns.GetAt(p);
    for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
      if (!IsUnprovenTopNode(alternative, i))
        continue;
      const CNodeIndexPath& position = alternative.GetAt(i).GetPosition();
      if (handled.Contains(position))
        continue;
      handled.AddUnique(position, 0);
      EmitByte(kOpHasNode);
      EmitByte(1);
      EmitByte(position.GetIndex(0));
      EmitJump(kOpJumpIfFalse, skipLabel);
    }
  }
}
