// The verb-frame opcodes: InitFrame frames the clause at the action
// cursor, the others test and rebuild its complements and move the cursor
// onto what they found.
//
// Without a frame every test pushes 0 and every action does nothing, but
// each opcode still reads its operand and takes its stack values. A value
// operand outside the constant pool, or a stack that cannot give or take
// the values, stops the run with kerr::kBadOpcode before anything changed.
#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/VerbFrame.h"

namespace {

int32_t CodeOf(const CRuleValue& value) {
  return value.GetKind() == kValueString ? 0 : value.ToInt();
}

CPoolString TextOf(const CRuleValue& value) {
  return value.GetKind() == kValueString ? value.GetTextField() : CPoolString();
}

struct SFrameOperands {
  uint32_t pops;
  bool pushes;
};

SFrameOperands OperandsOf(uint8_t opcode) {
  switch (opcode) {
    case kOpMake:
    case kOpMakeAdverb:
      return {1, false};
    case kOpAddObj:
      return {2, false};
    case kOpMatchVerb:
    case kOpParticle:
    case kOpObj:
    case kOpMatchParticleObject:
    case kOpAdv:
      return {0, true};
    default:
      return {0, false};
  }
}

}  // namespace

int32_t CRuleMachine::FrameOpcode(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& frame = *loop.frame;
  const SFrameOperands operands = OperandsOf(step.opcode);
  const bool hasValue = OpcodeRow(step.opcode).operands[0] == 'W';
  if ((hasValue && !loop.code->IsValueNumber(step.operand[0])) || frame.m_depth < operands.pops ||
      (operands.pushes && frame.m_depth >= CRuleFrame::kStackSize))
    return Fail(kerr::kBadOpcode);
  const CRuleValue value = hasValue ? ValueConstant(loop, step.operand[0]) : CRuleValue();
  CRuleValue popped[2];
  for (uint32_t i = 0; i < operands.pops; ++i)
    popped[i] = frame.m_values[--frame.m_depth];

  CVerbFrame* verbs = frame.m_verbFrame;
  CTreeCursor& action = frame.m_action;
  bool result = false;
  switch (step.opcode) {
    case kOpInitFrame:
      DeleteObject(verbs);
      frame.m_verbFrame = NewObject<CVerbFrame>(action.GetCurrent(), &m_sourceLexicon,
                                                &m_targetLexicon);
      if (frame.m_verbFrame != nullptr && frame.m_verbFrame->GetStatus() == 1) {
        DeleteObject(frame.m_verbFrame);
        frame.m_verbFrame = nullptr;
      }
      return kRunContinues;
    case kOpFinishFrameRule:
      DeleteObject(verbs);
      frame.m_verbFrame = nullptr;
      return kRunContinues;
    default:
      break;
  }
  if (verbs != nullptr) {
    switch (step.opcode) {
      case kOpMake:
        if (verbs->MatchObject(CodeOf(popped[0]), TextOf(popped[0]), false)) {
          verbs->ChangeCurrentObject(CodeOf(value), TextOf(value));
          action.SetCurrent(verbs->GetCurrentObject());
        }
        break;
      case kOpAddObj:
        // The head word is on top, the determiner below it.
        verbs->AddObject(CodeOf(value), TextOf(value), popped[1].ToString(), popped[0].ToString());
        break;
      case kOpMatchVerb:
        result = verbs->MatchVerb(value.ToString());
        break;
      case kOpChangeVerb: {
        CNodePath primary;
        primary.SetSelector(kSelectPrimary);
        verbs->GetVerb().SetParticle(primary, value.ToString(), m_targetLexicon);
        break;
      }
      case kOpParticle:
        result = verbs->IsVerbParticle(value.ToString());
        break;
      case kOpObj:
      case kOpMatchParticleObject:
        result = verbs->MatchObject(CodeOf(value), TextOf(value),
                                    step.opcode == kOpMatchParticleObject);
        if (result)
          action.SetCurrent(verbs->GetCurrentObject());
        break;
      case kOpDeleteObject:
        if (verbs->MatchObject(CodeOf(value), TextOf(value), false))
          verbs->DeleteCurrentObject();
        else if (CodeOf(value) == 0 && !TextOf(value).IsEmpty() && verbs->FindAdverb(TextOf(value)))
          verbs->RemoveAdverb();
        break;
      case kOpDeleteParticle:
        verbs->DropVerbParticle();
        break;
      case kOpAddParticle:
        verbs->AddParticle(value.ToString());
        break;
      case kOpAdv:
        result = value.GetKind() == kValueString && verbs->FindAdverb(value.GetTextField());
        if (result)
          action.SetCurrent(verbs->GetFoundAdverb());
        break;
      case kOpMakeAdverb:
        if (popped[0].GetKind() == kValueString && verbs->FindAdverb(popped[0].GetTextField()) &&
            value.GetKind() == kValueString) {
          verbs->ChangeAdverb(value.GetTextField());
          action.SetCurrent(verbs->GetFoundAdverb());
        }
        break;
      case kOpGotoVerb: {
        CNodeRef node = verbs->GetVerb();
        while (!node.IsEmpty() && node.GetType() != kNodeWord)
          node = node.GetPrimaryRef();
        action.SetCurrent(node);
        break;
      }
      default:
        return Fail(kerr::kBadOpcode);
    }
  }
  if (operands.pushes)
    frame.m_values[frame.m_depth++] = CRuleValue::FromInt(result ? 1 : 0);
  return kRunContinues;
}
