#include "engine/compiler/RuleCodeGenerator.h"

#include <algorithm>

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/OpcodeTable.h"

namespace {

// Every pattern alternative compiled in the library takes the next number
// for its failure label, so failure labels never repeat.
uint32_t g_alternativeCounter = 0;

// SX_Direct, the direct-object value of Obj tests.
constexpr int32_t kDirectObjectValue = 1051;

CPoolString NumberedLabel(const char* prefix, uint32_t n) {
  return CPoolString(prefix) + CPoolString::FromULong(n);
}

}  // namespace

CRuleCodeGenerator::~CRuleCodeGenerator() = default;

uint32_t CRuleCodeGenerator::GetAlternativeCounter() {
  return g_alternativeCounter;
}

void CRuleCodeGenerator::SetPool(const COperandPool& pool) {
  GetPool() = pool;
}

bool CRuleCodeGenerator::CheckPoolLimit() {
  const COperandPool& pool = GetPool();
  if (pool.GetPathCount() > COperandPool::kMaxAddressable ||
      pool.GetValueCount() > COperandPool::kMaxAddressable)
    Refuse("Too many constants in procedure");
  return GetError() == 0;
}

void CRuleCodeGenerator::Refuse(const char* message) {
  if (GetError() == 0) {
    ReportMessage(message);
    SetError(kerr::kListTooLarge);
  }
}

void CRuleCodeGenerator::EmitByte(uint8_t b) {
  (void)AppendCode(b);
}

void CRuleCodeGenerator::EmitWord(int32_t x) {
  EmitByte(static_cast<uint8_t>(x & 0xFF));
  EmitByte(static_cast<uint8_t>((x >> 8) & 0xFF));
}

void CRuleCodeGenerator::RecordEntry(CGrowArray<SLabelEntry>& entries, const CPoolString& label,
                                     uint32_t offset, const char* message) {
  const uint32_t n = entries.GetCount() + 1;
  if (n > kMaxLabelEntries) {
    ReportMessage(message);
    SetError(kerr::kListTooLarge);
    entries.Clear();
    return;
  }
  SLabelEntry entry;
  entry.label = label;
  entry.offset = offset;
  if (!entries.Reserve(GrowthFor(n, entries.GetCapacity())) || !entries.Append(entry)) {
    SetError(kerr::kOutOfMemory);
    entries.ClearError();
  }
}

void CRuleCodeGenerator::EmitJump(uint8_t opcode, const CPoolString& label) {
  EmitByte(opcode);
  const uint32_t before = m_branches.GetCount();
  RecordEntry(m_branches, label, GetCodeLength(), "branch list too large");
  if (m_branches.GetCount() > before) {
    EmitByte(0);
    EmitByte(0);
  }
}

void CRuleCodeGenerator::DefineLabel(const CPoolString& label) {
  RecordEntry(m_labels, label, GetCodeLength(), "definition list too large");
}

// A pending jump whose label was never defined is refused even when no
// label at all was defined: its target field would send the machine to
// offset 0. The labels are looked up through an index sorted by text, the
// first definition first among equal texts; when memory for it fails, each
// jump scans the definitions in order.
void CRuleCodeGenerator::ResolveLabels() {
  CheckPoolLimit();
  if (GetError() != 0)
    return;
  const uint32_t labelCount = m_labels.GetCount();
  CGrowArray<uint32_t> order;
  const bool indexed = order.SetSize(labelCount);
  if (indexed) {
    uint32_t* first = order.GetData();
    for (uint32_t j = 0; j < labelCount; ++j)
      first[j] = j;
    std::sort(first, first + labelCount, [this](uint32_t a, uint32_t b) {
      const int c = m_labels.At(a).label.Compare(m_labels.At(b).label);
      return c == kCompareBefore || (c == kCompareEqual && a < b);
    });
  }
  for (uint32_t i = 0; i < m_branches.GetCount(); ++i) {
    const SLabelEntry& jump = m_branches.At(i);
    const SLabelEntry* target = nullptr;
    if (indexed) {
      const uint32_t* first = order.GetData();
      const uint32_t* at = std::lower_bound(first, first + labelCount, jump.label,
                                            [this](uint32_t j, const CPoolString& text) {
                                              return m_labels.At(j).label.Compare(text) ==
                                                     kCompareBefore;
                                            });
      if (at != first + labelCount && m_labels.At(*at).label.Compare(jump.label) == kCompareEqual)
        target = &m_labels.At(*at);
    } else {
      for (uint32_t j = 0; j < labelCount && target == nullptr; ++j) {
        if (m_labels.At(j).label.Compare(jump.label) == kCompareEqual)
          target = &m_labels.At(j);
      }
    }
    if (target == nullptr) {
      SetError(kerr::kIndexRange);
      return;
    }
    SetCodeByte(jump.offset, static_cast<uint8_t>(target->offset & 0xFF));
    SetCodeByte(jump.offset + 1, static_cast<uint8_t>((target->offset >> 8) & 0xFF));
  }
  m_branches.Clear();
  m_labels.Clear();
}

void CRuleCodeGenerator::ResetCode() {
  DiscardCode();
  m_branches.Clear();
  m_labels.Clear();
}

void CRuleCodeGenerator::EmitPosition(const CNodeIndexPath& path) {
  EmitByte(static_cast<uint8_t>(path.GetCount()));
  for (uint32_t i = 0; i < path.GetCount(); ++i)
    EmitByte(path.GetIndex(i));
}

void CRuleCodeGenerator::EmitSlot(const CNodeIndexPath& path) {
  const uint32_t slot = m_productionNodes.IndexOf(path);
  if (slot == CNodeIndexPathArray::kAbsent)
    Refuse("Node is not in the production");
  EmitByte(static_cast<uint8_t>(slot & 0xFF));
}

// ---------------------------------------------------------------------------
// Procedures and rules

void CRuleCodeGenerator::Generate(CIntermediateProcedure& procedure) {
  CheckPoolLimit();
  for (uint32_t i = 0; i < procedure.GetRuleCount() && GetError() == 0; ++i)
    CompilePatternRule(procedure.GetRule(i), i);
  EmitByte(kOpReturn);
}

void CRuleCodeGenerator::CompilePatternRule(const CIntermediateRule& rule, uint32_t n) {
  EmitByte(kOpBeginRule);
  EmitWord(static_cast<int32_t>(n));
  DefineLabel(NumberedLabel("Rule_", n));
  CompilePatterns(rule.GetPatterns(), n);
  EmitJump(kOpJump, NumberedLabel("RuleDone_", n));
  DefineLabel(NumberedLabel("RuleProduction_", n));
  EmitProduction(rule.GetPatterns(), rule.GetActions());
  EmitActions(rule.GetActions());
  EmitByte(kOpRuleSucceed);
  DefineLabel(NumberedLabel("RuleDone_", n));
}

void CRuleCodeGenerator::CompilePatterns(const CTupleSetList& alternatives, uint32_t n) {
  for (uint32_t a = 0; a < alternatives.GetCount(); ++a) {
    const uint32_t k = g_alternativeCounter;
    const CTupleList tests = alternatives.GetAt(a);
    for (uint32_t i = 0; i < tests.GetCount(); ++i)
      EmitTuple(tests.GetAt(i), true, k, true);
    EmitByte(kOpPushRuleAllowed);
    EmitWord(static_cast<int32_t>(n));
    EmitJump(kOpJumpIfFalse, NumberedLabel("RuleDone_", n));
    EmitJump(kOpJump, NumberedLabel("RuleProduction_", n));
    DefineLabel(NumberedLabel("PatternFail_", k));
    ++g_alternativeCounter;
  }
}

void CRuleCodeGenerator::EmitProduction(const CTupleSetList& alternatives,
                                        const CTupleList& actions) {
  for (uint32_t i = 0; i < actions.GetCount(); ++i) {
    const CTuple action = actions.GetAt(i);
    if (action.GetOpcode() == kOpMoveAllGroup) {
      EmitByte(kOpDefAllGroup);
      EmitPosition(action.GetPosition());
      EmitByte(0);
    }
  }
  m_productionNodes.Clear();
  for (uint32_t a = 0; a < alternatives.GetCount(); ++a) {
    const CTupleList tests = alternatives.GetAt(a);
    for (uint32_t i = 0; i < tests.GetCount(); ++i)
      m_productionNodes.AddUnique(tests.GetAt(i).GetPosition(), 0);
  }
  m_productionNodes.Sort();
  if (m_productionNodes.GetError() != 0) {
    SetError(m_productionNodes.GetError());
    m_productionNodes.ClearError();
  }
  if (m_productionNodes.GetCount() > kMaxNodeSlots)
    Refuse("Too many nodes in rule");
  for (uint32_t s = m_productionNodes.GetCount(); s-- > 0;) {
    EmitByte(kOpSetNodeRack);
    EmitPosition(m_productionNodes.GetPath(s));
    EmitByte(static_cast<uint8_t>(s));
  }
}

void CRuleCodeGenerator::EmitActions(const CTupleList& actions) {
  for (uint32_t i = 0; i < actions.GetCount(); ++i)
    EmitTuple(actions.GetAt(i), false, 0, true);
}

void CRuleCodeGenerator::GenerateStatementProcedure(const CTupleList& actions) {
  CheckPoolLimit();
  EmitActions(actions);
  EmitByte(kOpReturn);
}

void CRuleCodeGenerator::GenerateFrameProcedure(CIntermediateProcedure& procedure) {
  CheckPoolLimit();
  EmitByte(kOpGroupNode);
  EmitByte(0);
  EmitWord(0);
  EmitWord(kPhraseStatement);
  EmitJump(kOpJumpIfTrue, CPoolString("SkipReturn"));
  EmitByte(kOpReturn);
  DefineLabel(CPoolString("SkipReturn"));
  EmitByte(kOpInitFrame);
  for (uint32_t i = 0; i < procedure.GetRuleCount() && GetError() == 0; ++i)
    CompileFrameRule(procedure.GetRule(i), i);
  EmitByte(kOpReturn);
}

void CRuleCodeGenerator::CompileFrameRule(const CIntermediateRule& source, uint32_t n) {
  CIntermediateRule rule = source;
  PrepareFrameRule(rule);
  DefineLabel(NumberedLabel("Rule_", n));
  CompilePatterns(rule.GetPatterns(), n);
  EmitJump(kOpJump, NumberedLabel("RuleDone_", n));
  DefineLabel(NumberedLabel("RuleProduction_", n));
  EmitByte(kOpRemoveReferenced);
  EmitActions(rule.GetActions());
  EmitByte(kOpFinishFrameRule);
  EmitByte(kOpReturn);
  DefineLabel(NumberedLabel("RuleDone_", n));
}

void CRuleCodeGenerator::PrepareFrameRule(CIntermediateRule& rule) {
  CTupleSetList& patterns = rule.Patterns();
  bool hasParticle = false;
  for (uint32_t a = 0; a < patterns.GetCount() && !hasParticle; ++a) {
    const CTupleList tests = patterns.GetAt(a);
    for (uint32_t i = 0; i < tests.GetCount() && !hasParticle; ++i)
      hasParticle = tests.GetAt(i).GetOpcode() == kOpParticle;
  }
  if (!hasParticle)
    return;

  CTupleList actions;
  CTuple deleteParticle;
  deleteParticle.SetOpcode(kOpDeleteParticle);
  actions.Append(deleteParticle);
  actions.AppendAll(rule.GetActions());
  rule.SetActions(actions);

  for (uint32_t a = 0; a < patterns.GetCount(); ++a) {
    CTupleList tests = patterns.GetAt(a);
    bool changed = false;
    for (uint32_t i = 0; i < tests.GetCount(); ++i) {
      CTuple test = tests.GetAt(i);
      if (test.GetOpcode() != kOpObj)
        continue;
      const CRuleValue value = GetPool().PeekValue(test.GetOperand2());
      if (value.GetKind() == kValueInt && value.GetIntegerField() == kDirectObjectValue) {
        test.SetOpcode(kOpMatchParticleObject);
        tests.SetAt(i, test);
        changed = true;
      }
    }
    if (changed)
      patterns.SetAt(a, tests);
  }
}

// ---------------------------------------------------------------------------
// One tuple

bool IsPatternTest(uint8_t opcode) {
  switch (opcode) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpNotGroupNode:
    case kOpNotPunctNode:
    case kOpGlobalEqual:
    case kOpNotGlobalEqual:
    case kOpChildCount:
    case kOpNotChildCount:
    case kOpSynthEquals:
    case kOpNotSynthEquals:
    case kOpAgreesWith:
    case kOpNotAgreesWith:
    case kOpIsParticleOf:
    case kOpNotIsParticleOf:
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual:
    case kOpMatchVerb:
    case kOpParticle:
    case kOpObj:
    case kOpMatchParticleObject:
    case kOpAdv:
      return true;
    default:
      return false;
  }
}

void CRuleCodeGenerator::EmitTuple(const CTuple& tuple, bool inPattern, uint32_t k,
                                   bool failureJumps) {
  const uint8_t opcode = tuple.GetOpcode();
  bool test = false;
  auto emitQ = [&] {
    if (inPattern)
      EmitPosition(tuple.GetPosition());
    else
      EmitByte(0);
  };
  switch (opcode) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
      EmitByte(opcode);
      emitQ();
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand2());
      EmitWord(tuple.GetOperand3());
      test = true;
      break;
    case kOpSetAttr:
    case kOpExcludeAttr:
    case kOpSubtractAttr:
    case kOpGuessAttr:
      if (inPattern)
        break;
      EmitByte(opcode);
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand2());
      EmitWord(tuple.GetOperand3());
      if (opcode == kOpGuessAttr)
        EmitWord(tuple.GetOperand4());
      break;
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpNotGroupNode:
    case kOpNotPunctNode:
      EmitByte(opcode);
      emitQ();
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      test = true;
      break;
    case kOpGlobalEqual:
    case kOpNotGlobalEqual:
      EmitByte(opcode);
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand2());
      test = true;
      break;
    case kOpChildCount:
    case kOpNotChildCount:
      EmitByte(opcode);
      emitQ();
      EmitWord(tuple.GetOperand1());
      test = true;
      break;
    case kOpSynthEquals:
    case kOpNotSynthEquals:
      EmitByte(kOpPushSynthAttr);
      emitQ();
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      EmitByte(kOpPushConstant);
      EmitWord(tuple.GetOperand2());
      EmitByte(opcode == kOpSynthEquals ? kOpCompareEqual : kOpCompareNotEqual);
      test = true;
      break;
    case kOpAgreesWith:
    case kOpNotAgreesWith:
      EmitByte(opcode);
      EmitPosition(tuple.GetPosition());
      EmitPosition(tuple.GetSecondPosition());
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand3());
      test = true;
      break;
    case kOpIsParticleOf:
    case kOpNotIsParticleOf:
      EmitByte(opcode);
      EmitPosition(tuple.GetPosition());
      EmitPosition(tuple.GetSecondPosition());
      test = true;
      break;
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual:
      EmitByte(kOpPushStringAttr);
      emitQ();
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand3());
      EmitByte(kOpPushConstant);
      EmitWord(tuple.GetOperand2());
      EmitByte(opcode == kOpStringAttrEqual ? kOpCompareEqual : kOpCompareNotEqual);
      test = true;
      break;
    case kOpMake:
    case kOpAddObj:
    case kOpPushCValue:
    case kOpChangeVerb:
    case kOpDeleteObject:
    case kOpAddParticle:
    case kOpMakeAdverb:
    case kOpPushConstant:
    case kOpCall:
      EmitByte(opcode);
      EmitWord(tuple.GetOperand2());
      break;
    case kOpMatchVerb:
    case kOpParticle:
    case kOpObj:
    case kOpMatchParticleObject:
    case kOpAdv:
      EmitByte(opcode);
      EmitWord(tuple.GetOperand2());
      test = true;
      break;
    case kOpRemoveReferenced:
    case kOpFinishFrameRule:
    case kOpDeleteParticle:
    case kOpGotoVerb:
    case kOpDescendInto:
    case kOpAscendToParent:
    case kOpDelete:
    case kOpAddStringNode:
      EmitByte(opcode);
      break;
    case kOpPushSynthAttr:
      EmitByte(opcode);
      EmitByte(0);
      EmitWord(0);
      EmitWord(tuple.GetOperand1());
      break;
    case kOpPushStringAttr:
      EmitByte(opcode);
      EmitByte(0);
      EmitWord(0);
      EmitWord(tuple.GetOperand1());
      EmitWord(tuple.GetOperand2());
      break;
    case kOpAddGroup:
    case kOpAddTargetWord:
    case kOpAddSourceWord:
    case kOpAddPunctuation:
    case kOpSetGlobal:
    case kOpPushGlobal:
    case kOpCallIntrinsic:
    case kOpCallKeyedRules:
      EmitByte(opcode);
      EmitWord(tuple.GetOperand1());
      break;
    case kOpMoveNode:
    case kOpAddReference:
    case kOpSetPrimaryRef:
    case kOpRemoveRef:
      EmitByte(opcode);
      EmitSlot(tuple.GetPosition());
      break;
    case kOpSetSynthAttr:
      EmitByte(opcode);
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      break;
    case kOpJump:
    case kOpJumpIfTrue:
    case kOpJumpIfFalse:
      EmitJump(opcode, GetPool().PeekValue(tuple.GetOperand2()).ToString());
      break;
    case kOpMoveAllGroup:
      EmitByte(opcode);
      EmitByte(0);
      break;
    case kOpRemoveAllRef:
    case kOpAddAuxNode:
      EmitByte(opcode);
      EmitSlot(tuple.GetPosition());
      EmitByte(static_cast<uint8_t>(tuple.GetOperand1() & 0xFF));
      break;
    case kOpDisambiguate:
    case kOpCD_ChangeWord:
    case kOpCD_CombineParticle:
      if (inPattern)
        break;
      EmitByte(opcode);
      EmitWord(tuple.GetOperand0());
      break;
    case kOpPushProdSynth:
    case kOpSetNodeRefAttr:
      EmitByte(opcode);
      EmitSlot(tuple.GetPosition());
      EmitWord(tuple.GetOperand0());
      EmitWord(tuple.GetOperand1());
      break;
    default:  // EndOfOptional and every opcode without code of its own
      break;
  }
  if (test && inPattern && failureJumps)
    EmitJump(kOpJumpIfFalse, NumberedLabel("PatternFail_", k));
}
