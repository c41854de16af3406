// The interpreter loop: one dispatch on the opcode per step, with the
// stack operations, jumps and rule numbers in the loop itself.
#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleMachine.h"

namespace {

const CRuleValue kFalseValue = CRuleValue::FromInt(0);
const CRuleValue kTrueValue = CRuleValue::FromInt(1);
const CRuleValue kNullValue;

}  // namespace

const CNodeRef CRuleMachine::kNoNode;

int32_t CRuleMachine::Execute(CRuleFrame*& entry) {
  if (entry == nullptr) {
    m_error = kerr::kNoFrame;
    return kRunEnded;
  }
  if (m_error != 0 || entry->m_procedure.IsEmpty() || entry->m_code == nullptr)
    return kRunEnded;
  ForgetTests();
  SLoop loop;
  loop.firstAllowed = entry->m_firstAllowed;
  loop.currentRule = entry->m_currentRule;
  Enter(loop, entry);
  const int32_t answer = Loop(loop);
  entry = loop.frame;
  return answer;
}

void CRuleMachine::Enter(SLoop& loop, CRuleFrame* frame) {
  loop.frame = frame;
  loop.code = frame->m_code;
  loop.steps = loop.code->GetSteps();
  loop.step = loop.steps + loop.code->StepAt(frame->m_position);
}

int32_t CRuleMachine::Fail(int32_t error) {
  m_error = error;
  return kRunEnded;
}

int32_t CRuleMachine::Runaway(const char* what, const SLoop& loop) {
  const CPoolString text = CPoolString(what) + loop.frame->m_name;
  ReportMessage(text.GetText());
  return Fail(kerr::kBadOpcode);
}

const CNodePath& CRuleMachine::PathConstant(const SLoop& loop, int32_t n) const {
  if (loop.code->IsPathNumber(n))
    return loop.code->GetPath(n);
  // Records the pool's index error, as every read outside a pool does.
  return loop.frame->m_procedure->GetPool().GetPath(static_cast<uint32_t>(n));
}

const CRuleValue& CRuleMachine::ValueConstant(const SLoop& loop, int32_t n) const {
  if (loop.code->IsValueNumber(n))
    return loop.code->GetValue(n);
  (void)loop.frame->m_procedure->GetPool().GetValue(static_cast<uint32_t>(n));
  return kNullValue;
}

CNodeRef CRuleMachine::NodeAt(const SLoop& loop, int32_t pathNumber) const {
  return loop.frame->m_action.NodeAtKey(loop.code->GetIndexPath(pathNumber));
}

inline bool CRuleMachine::TypeTest(const SLoop& loop, const SRuleStep& step) {
  const int16_t* operand = step.operand;
  // A path from the pool, or one with steps, is Test's (which records the
  // pool's index error, or follows the steps).
  if (!loop.code->IsPathNumber(operand[1]) || loop.code->GetPath(operand[1]).Steps().HoldsList())
    return Test(loop, step);
  const CNodeRef& node = NodeLinkAt(loop, operand[0]);
  if (node.IsEmpty())
    return false;
  const bool result = node.GetType() == operand[2];
  return OpcodeRow(step.opcode).negated != 0 ? !result : result;
}

int32_t CRuleMachine::Loop(SLoop& loop) {
  for (;;) {
    const SRuleStep& step = *loop.step;
    CRuleFrame& frame = *loop.frame;
    const int16_t* operand = step.operand;
    switch (step.opcode) {
      // --- Rule numbers ---
      case kOpBeginRule:
        loop.currentRule = operand[0];
        break;
      case kOpPushRuleAllowed:
        loop.currentRule = operand[0];
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        frame.m_values[frame.m_depth++] =
            loop.firstAllowed <= operand[0] ? kTrueValue : kFalseValue;
        break;

      // --- Jumps: operand 0 is the target step ---
      case kOpJump:
      case kOpJumpIfTrue:
      case kOpJumpIfFalse: {
        if (step.opcode != kOpJump) {
          if (frame.m_depth == 0)
            return Fail(kerr::kBadOpcode);
          const bool isTrue = frame.m_values[--frame.m_depth].GetIntegerField() != 0;
          if (isTrue != (step.opcode == kOpJumpIfTrue))
            break;
        }
        const SRuleStep* target = loop.steps + static_cast<uint16_t>(operand[0]);
        if (target->offset <= step.offset && ++m_repeats > kMaxRepeats)
          return Runaway("Rules do not come to an end: ", loop);
        loop.step = target;
        continue;
      }

      // --- Stack operations ---
      case kOpPushConstant:
      case kOpPushCValue:
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        frame.m_values[frame.m_depth++] = ValueConstant(loop, operand[0]);
        break;
      case kOpPushGlobal:
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        frame.m_values[frame.m_depth++] = frame.m_action.GetStart().GetGlobal(operand[0]);
        break;
      case kOpSetGlobal:
        ForgetTests();
        if (frame.m_depth == 0)
          return Fail(kerr::kBadOpcode);
        --frame.m_depth;
        frame.m_action.GetStart().SetGlobal(operand[0], frame.m_values[frame.m_depth]);
        break;
      case kOpPushSynthAttr: {
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        const CNodeRef& node = NodeLinkAt(loop, operand[0]);
        frame.m_values[frame.m_depth++] =
            node.IsEmpty() ? kNullValue
                           : node.GetSynthAttr(PathConstant(loop, operand[1]),
                                               static_cast<uint32_t>(operand[2]));
        break;
      }
      case kOpPushStringAttr: {
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        const CNodeRef& node = NodeLinkAt(loop, operand[0]);
        frame.m_values[frame.m_depth++] =
            node.IsEmpty() ? kNullValue
                           : node.GetStringAttr(PathConstant(loop, operand[1]),
                                                static_cast<uint8_t>(operand[2]),
                                                ValueConstant(loop, operand[3]).ToString());
        break;
      }
      case kOpPushProdSynth: {
        const uint32_t slot = static_cast<uint8_t>(operand[0]);
        if (frame.m_depth >= CRuleFrame::kStackSize || slot >= CRuleFrame::kRackSize)
          return Fail(kerr::kBadOpcode);
        frame.m_values[frame.m_depth++] = frame.m_rack[slot].GetSynthAttr(
            PathConstant(loop, operand[1]), static_cast<uint32_t>(operand[2]));
        break;
      }
      case kOpCompareEqual:
      case kOpCompareNotEqual: {
        if (frame.m_depth < 2)
          return Fail(kerr::kBadOpcode);
        frame.m_depth -= 2;
        const bool equal = CRuleValue::Equals(frame.m_values[frame.m_depth + 1],
                                              frame.m_values[frame.m_depth]);
        frame.m_values[frame.m_depth++] =
            equal == (step.opcode == kOpCompareEqual) ? kTrueValue : kFalseValue;
        break;
      }
      case kOpRemoveReferenced:
        break;

      // --- Tests ---
      case kOpHasAttr:
      case kOpIsAttr:
      case kOpNotHasAttr:
      case kOpNotIsAttr:
      case kOpGroupNode:
      case kOpNotGroupNode:
      case kOpPunctNode:
      case kOpNotPunctNode:
      case kOpGlobalEqual:
      case kOpNotGlobalEqual:
      case kOpChildCount:
      case kOpAgreesWith:
      case kOpNotAgreesWith:
      case kOpIsParticleOf:
      case kOpNotIsParticleOf:
      case kOpHasNode: {
        if (frame.m_depth >= CRuleFrame::kStackSize)
          return Fail(kerr::kBadOpcode);
        const bool result = step.opcode == kOpGroupNode || step.opcode == kOpNotGroupNode
                                ? TypeTest(loop, step)
                                : Test(loop, step);
        frame.m_values[frame.m_depth] = result ? kTrueValue : kFalseValue;
        // A conditional jump right after the test takes the answer at once,
        // as if it were pushed and popped.
        const SRuleStep& next = loop.steps[step.next];
        if (next.opcode == kOpJumpIfTrue || next.opcode == kOpJumpIfFalse) {
          if (result != (next.opcode == kOpJumpIfTrue)) {
            loop.step = loop.steps + next.next;
            continue;
          }
          const SRuleStep* target = loop.steps + static_cast<uint16_t>(next.operand[0]);
          if (target->offset <= next.offset && ++m_repeats > kMaxRepeats)
            return Runaway("Rules do not come to an end: ", loop);
          loop.step = target;
          continue;
        }
        ++frame.m_depth;
        break;
      }

      // --- Attribute actions on the current node ---
      case kOpSetAttr:
      case kOpExcludeAttr:
      case kOpSubtractAttr:
        ForgetTests();
        SetAttribute(loop, step);
        break;
      case kOpSetSynthAttr:
        ForgetTests();
        if (frame.m_depth == 0)
          return Fail(kerr::kBadOpcode);
        --frame.m_depth;
        frame.m_action.GetCurrent().SetSynthAttr(PathConstant(loop, operand[0]),
                                                 static_cast<uint32_t>(operand[1]),
                                                 frame.m_values[frame.m_depth]);
        break;

      // --- Tree actions, verb frames, intrinsics (RuleMachineActions.cpp,
      // RuleMachineFrames.cpp, RuleMachineIntrinsics.cpp) ---
      case kOpGuessAttr:
      case kOpDisambiguate:
      case kOpSetNodeRefAttr:
      case kOpCD_ChangeWord:
      case kOpCD_CombineParticle:
      case kOpAddGroup:
      case kOpAddTargetWord:
      case kOpAddSourceWord:
      case kOpAddPunctuation:
      case kOpAddStringNode:
      case kOpAddAuxNode:
      case kOpDescendInto:
      case kOpAscendToParent:
      case kOpSetNodeRack:
      case kOpMoveNode:
      case kOpDelete:
      case kOpAddReference:
      case kOpSetPrimaryRef:
      case kOpRemoveRef:
      case kOpDefAllGroup:
      case kOpMoveAllGroup:
      case kOpRemoveAllRef:
        ForgetTests();
        if (TreeAction(loop, step) != kRunContinues)
          return kRunEnded;
        break;
      case kOpMake:
      case kOpAddObj:
      case kOpMatchVerb:
      case kOpChangeVerb:
      case kOpParticle:
      case kOpObj:
      case kOpFinishFrameRule:
      case kOpDeleteObject:
      case kOpInitFrame:
      case kOpDeleteParticle:
      case kOpMatchParticleObject:
      case kOpAddParticle:
      case kOpAdv:
      case kOpMakeAdverb:
      case kOpGotoVerb:
        ForgetTests();
        if (FrameOpcode(loop, step) != kRunContinues)
          return kRunEnded;
        break;
      case kOpCallIntrinsic:
        ForgetTests();
        CallIntrinsic(loop, operand[0]);
        break;

      // --- Control: the handlers place the loop themselves ---
      case kOpCall:
      case kOpReturn:
      case kOpRuleSucceed:
      case kOpCallKeyedRules: {
        ForgetTests();
        const int32_t answer = step.opcode == kOpCall             ? Call(loop, step)
                               : step.opcode == kOpReturn         ? Return(loop, step)
                               : step.opcode == kOpCallKeyedRules ? CallKeyedRules(loop, step)
                                                                  : RuleSucceed(loop, step);
        if (answer != kRunContinues)
          return answer;
        continue;
      }

      // Bytes without a row, rows that do not run, and steps that cannot
      // run (cut off, too long a path, the end of the code).
      default:
        return Fail(kerr::kBadOpcode);
    }
    loop.step = loop.steps + step.next;
  }
}
