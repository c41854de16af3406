// Node tests and attribute actions.
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleMachine.h"

bool CRuleMachine::Test(const SLoop& loop, const SRuleStep& step) {
  const int16_t* operand = step.operand;
  const bool negated = OpcodeRow(step.opcode).negated != 0;
  bool result = false;
  switch (step.opcode) {
    case kOpHasAttr:
    case kOpNotHasAttr:
    case kOpIsAttr:
    case kOpNotIsAttr:
      // The negated forms answer false, not true, for a missing node.
    {
      const CNodeRef& node = NodeLinkAt(loop, operand[0]);
      if (node.IsEmpty())
        return false;
      result = AttrTest(loop, step, node);
      break;
    }
    case kOpGroupNode:
    case kOpNotGroupNode:
    case kOpPunctNode:
    case kOpNotPunctNode: {
      const CNodeRef& base = NodeLinkAt(loop, operand[0]);
      const CPathStepsRef& steps = PathConstant(loop, operand[1]).Steps();
      CNodeRef followed;
      if (steps.HoldsList())
        followed = base.Follow(steps);
      const CNodeRef& node = steps.HoldsList() ? followed : base;
      if (node.IsEmpty())
        return false;
      const int32_t type = step.opcode == kOpGroupNode || step.opcode == kOpNotGroupNode
                               ? node.GetType()
                               : node.GetPunctType();
      result = type == operand[2];
      break;
    }
    case kOpGlobalEqual:
    case kOpNotGlobalEqual:
      result = CRuleValue::Equals(loop.frame->m_action.GetStart().GetGlobal(operand[0]),
                                  ValueConstant(loop, operand[1]));
      break;
    case kOpChildCount:
      result = NodeLinkAt(loop, operand[0]).GetChildCount() == static_cast<uint32_t>(operand[1]);
      break;
    case kOpAgreesWith:
    case kOpNotAgreesWith:
      ForgetTests();
      result = NodeAt(loop, operand[0]).AgreesWith(NodeAt(loop, operand[1]), operand[2], operand[3]);
      break;
    case kOpIsParticleOf:
    case kOpNotIsParticleOf:
      ForgetTests();
      result = NodeAt(loop, operand[0]).IsParticleOf(NodeAt(loop, operand[1]), m_sourceLexicon);
      break;
    case kOpHasNode:
      return !NodeLinkAt(loop, operand[0]).IsEmpty();
    default:
      return false;
  }
  return negated ? !result : result;
}

bool CRuleMachine::AttrTest(const SLoop& loop, const SRuleStep& step, const CNodeRef& node) {
  const int16_t* operand = step.operand;
  const CNodePath& path = PathConstant(loop, operand[1]);
  const CRuleValue& value = ValueConstant(loop, operand[3]);
  const bool has = step.opcode == kOpHasAttr || step.opcode == kOpNotHasAttr;
  const int32_t kinds = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(operand[2])) << 16) |
                                             (static_cast<uint32_t>(static_cast<uint16_t>(operand[4])) << 1) |
                                             (has ? 1u : 0u));
  const uintptr_t mix = reinterpret_cast<uintptr_t>(node.GetNode()) ^
                        (reinterpret_cast<uintptr_t>(&path) >> 3) ^
                        (reinterpret_cast<uintptr_t>(&value) >> 5) ^ static_cast<uintptr_t>(kinds);
  const uint32_t slot = static_cast<uint32_t>((mix ^ (mix >> 7) ^ (mix >> 17)) % kTestAnswerSlots);
  STestAnswer& answer = m_testAnswers[slot];
  if (answer.generation == m_testGeneration && answer.node == node.GetNode() &&
      answer.path == &path && answer.value == &value && answer.kinds == kinds)
    return answer.result;
  const CAttrArg attr(operand[2], operand[4], value);
  const bool result = has ? node.HasAttr(path, attr) : node.IsAttr(path, attr);
  answer.node = node.GetNode();
  answer.path = &path;
  answer.value = &value;
  answer.kinds = kinds;
  answer.generation = m_testGeneration;
  answer.result = result;
  return result;
}

void CRuleMachine::SetAttribute(const SLoop& loop, const SRuleStep& step) {
  const int16_t* operand = step.operand;
  const CNodeRef node = loop.frame->m_action.GetCurrent();
  const CNodePath& path = PathConstant(loop, operand[0]);
  const CAttrArg attr(operand[1], operand[3], ValueConstant(loop, operand[2]));
  switch (step.opcode) {
    case kOpSetAttr:
      node.SetAttr(path, attr);
      break;
    case kOpExcludeAttr:
      node.ExcludeAttr(path, attr);
      break;
    default:
      node.SubtractAttr(path, attr);
      break;
  }
}
