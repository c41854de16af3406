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

// The tests that answer false, in their plain and their negated form, when
// the node they read is missing. Every other test answers its negated form
// with the opposite of its plain form there too: ChildCount counts no
// children, AgreesWith and IsParticleOf fail, SynthEquals and
// StringAttrEqual compare a NULL value, GlobalEqual reads no node.
bool FailsOnMissingNode(uint8_t opcode) {
  switch (opcode) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
    case kOpGroupNode:
    case kOpNotGroupNode:
    case kOpPunctNode:
    case kOpNotPunctNode:
      return true;
    default:
      return false;
  }
}

// GroupNode and PunctNode read the node that their node path leads to from
// their position.
bool FollowsNodePath(const CTuple& test, const COperandPool& pool) {
  const uint8_t opcode = test.GetOpcode();
  if (opcode != kOpGroupNode && opcode != kOpNotGroupNode && opcode != kOpPunctNode &&
      opcode != kOpNotPunctNode)
    return false;
  const CNodePath* path = pool.PeekPath(test.GetOperand0());
  return path != nullptr && path->Steps().GetCount() != 0;
}

uint8_t ChildIndex(const CNodeIndexPath& path, uint32_t i) {
  const uint8_t index = path.GetIndex(i);
  return index == 0 ? 1 : index;
}

// Whether node b exists whenever node a does: the machine reaches a child
// through its parent and its earlier siblings (index 0 reads as 1, and the
// empty path as the current node 1).
bool Covers(const CNodeIndexPath& a, const CNodeIndexPath& b) {
  const uint32_t countA = a.GetCount() == 0 ? 1 : a.GetCount();
  const uint32_t countB = b.GetCount() == 0 ? 1 : b.GetCount();
  if (countB > countA)
    return false;
  for (uint32_t i = 0; i + 1 < countB; ++i) {
    if (ChildIndex(a, i) != ChildIndex(b, i))
      return false;
  }
  return ChildIndex(b, countB - 1) <= ChildIndex(a, countB - 1);
}

CTuple HasNodeTuple(const CNodeIndexPath& node) {
  CTuple check;
  check.SetOpcode(kOpHasNode);
  check.SetPosition(node);
  return check;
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
  m_leaves.Clear();
  m_childCountProves = true;
  for (uint32_t r = 0; r < procedure.GetRuleCount(); ++r) {
    const CTupleSetList& patterns = procedure.GetRule(r).GetPatterns();
    for (uint32_t p = 0; p < patterns.GetCount(); ++p) {
      const CTupleList alternative = patterns.GetAt(p);
      for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
        if (alternative.GetAt(i).GetOpcode() == kOpNotChildCount)
          m_childCountProves = false;
      }
    }
  }

  CRuleCandidateSet all;
  for (uint32_t r = 0; r < procedure.GetRuleCount(); ++r) {
    WriteLine("Rule #" + Number(r));
    const CTupleSetList& patterns = procedure.GetRule(r).GetPatterns();
    for (uint32_t p = 0; p < patterns.GetCount(); ++p) {
      const CTupleList alternative = patterns.GetAt(p);
      const CTupleList tests = PatternTests(alternative);
      all.AddCandidate(tests, LeafOf(tests, r));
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
  m_leaves.Clear();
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
    WriteLine(SetText(set));
    if (set.GetCount() == 0 || set.GetError() != 0 || GetError() != 0) {
      WriteLine(BlockFailedLine());
      EmitJump(kOpJump, endLabel);
      return;
    }
    if (set.IsFirstComplete()) {
      const SLeaf& leaf = m_leaves.At(set.GetAt(0).rule);
      const uint32_t r = leaf.rule;
      CPoolString skipLabel;
      if (leaf.checks.GetCount() != 0) {
        skipLabel = "Skip_Success_" + Number(m_labelCounter++);
        EmitExistenceChecks(leaf.checks, skipLabel);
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

uint32_t CListingCodeGenerator::LeafOf(const CTupleList& tests, uint32_t r) {
  // The nodes that the alternative's tests need, and those that its
  // ChildCount tests show to exist.
  CTupleList nodes;
  CTupleList followed;
  CTupleList known;
  for (uint32_t i = 0; i < tests.GetCount(); ++i) {
    const CTuple test = tests.GetAt(i);
    if (test.GetOpcode() == kOpChildCount && test.GetOperand1() >= 1 && m_childCountProves &&
        test.GetOperand1() <= 255) {
      CNodeIndexPath last = test.GetPosition();
      last.Append(static_cast<uint8_t>(test.GetOperand1()));
      known.Append(HasNodeTuple(last));
    }
    if (!FailsOnMissingNode(test.GetOpcode()))
      continue;
    if (FollowsNodePath(test, GetPool())) {
      bool seen = false;
      for (uint32_t j = 0; j < followed.GetCount() && !seen; ++j)
        seen = followed.GetAt(j).GetPosition().Equals(test.GetPosition()) &&
               followed.GetAt(j).GetOperand0() == test.GetOperand0();
      if (!seen)
        followed.Append(test);
    } else {
      nodes.AddUnique(HasNodeTuple(test.GetPosition()));
    }
  }
  // A node is checked unless a node shown to exist, or another node that
  // is checked, lies at or behind it.
  SLeaf leaf;
  leaf.rule = r;
  for (uint32_t i = 0; i < nodes.GetCount(); ++i) {
    const CNodeIndexPath node = nodes.GetAt(i).GetPosition();
    bool covered = false;
    for (uint32_t j = 0; j < known.GetCount() && !covered; ++j)
      covered = Covers(known.GetAt(j).GetPosition(), node);
    for (uint32_t j = 0; j < nodes.GetCount() && !covered; ++j) {
      const CNodeIndexPath other = nodes.GetAt(j).GetPosition();
      covered = j != i && Covers(other, node) && (j < i || !Covers(node, other));
    }
    if (!covered)
      leaf.checks.Append(nodes.GetAt(i));
  }
  leaf.checks.AppendAll(followed);

  for (uint32_t n = 0; n < m_leaves.GetCount(); ++n) {
    if (m_leaves.At(n).rule == r && m_leaves.At(n).checks.Equals(leaf.checks))
      return n;
  }
  if (!m_leaves.Append(leaf))
    SetError(kerr::kOutOfMemory);
  return m_leaves.GetCount() - 1;
}

CPoolString CListingCodeGenerator::SetText(const CRuleCandidateSet& set) const {
  CPoolString text("{");
  for (uint32_t c = 0; c < set.GetCount(); ++c) {
    const uint32_t rule = m_leaves.At(set.GetAt(c).rule).rule;
    if (c != 0 && rule == m_leaves.At(set.GetAt(c - 1).rule).rule)
      continue;
    if (c != 0)
      text.Append(CPoolString(", "));
    text.Append(Number(rule));
  }
  text.AppendChar('}');
  return text;
}

void CListingCodeGenerator::EmitExistenceChecks(const CTupleList& checks,
                                                const CPoolString& skipLabel) {
  for (uint32_t i = 0; i < checks.GetCount(); ++i) {
    const CTuple check = checks.GetAt(i);
    if (check.GetOpcode() == kOpHasNode) {
      const CNodeIndexPath& node = check.GetPosition();
      EmitByte(kOpHasNode);
      EmitByte(static_cast<uint8_t>(node.GetCount()));
      for (uint32_t k = 0; k < node.GetCount(); ++k)
        EmitByte(node.GetIndex(k));
      EmitJump(kOpJumpIfFalse, skipLabel);
      continue;
    }
    const CPoolString found = "Node_Found_" + Number(m_labelCounter++);
    EmitTuple(check, true, 0, false);
    EmitJump(kOpJumpIfTrue, found);
    CTuple opposite = check;
    opposite.Negate();
    EmitTuple(opposite, true, 0, false);
    EmitJump(kOpJumpIfFalse, skipLabel);
    DefineLabel(found);
  }
}
