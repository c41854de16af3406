// Ruleset calls and the tree walks: what Call, Return and RuleSucceed do
// for each procedure kind.
//
// The first allowed rule and the current rule belong to the running loop,
// not to a frame: a called ruleset leaves its last rule number behind, and
// the caller's next RuleSucceed counts from it.
#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/rules/RuleMachine.h"

int32_t CRuleMachine::Call(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& caller = *loop.frame;
  const CPoolString name = ValueConstant(loop, step.operand[0]).ToString();
  caller.m_position = loop.steps[step.next].offset;
  loop.firstAllowed = 0;
  if (m_callDepth >= kMaxCallDepth)
    return Runaway("Ruleset calls nested too deeply: ", loop);

  CRuleFrame* frame = NewObject<CRuleFrame>(caller.m_store, name, &caller,
                                            caller.m_walk.GetStart(), m_rulesetCache,
                                            m_keyedCache);
  if (frame == nullptr) {
    ReportMessage("Out of memory!");
    return Fail(kerr::kOutOfMemory);
  }
  if (frame->GetError() != 0) {
    const int32_t error = frame->GetError();
    DeleteObject(frame);
    return Fail(error);
  }
  // A reducing set's rulesets work at its own position.
  if (caller.m_procedure->GetKind() == kKindReduceSet) {
    frame->m_walk = caller.m_walk;
    frame->m_action = caller.m_walk;
    frame->m_action.Next();
    frame->m_reducing = true;
  }
  ++m_callDepth;
  Enter(loop, frame);
  return kRunContinues;
}

int32_t CRuleMachine::Again(SLoop& loop) {
  if (++m_repeats > kMaxRepeats)
    return Runaway("Rules do not come to an end: ", loop);
  loop.frame->m_depth = 0;
  loop.step = loop.steps + loop.code->GetEntryStep();
  return kRunContinues;
}

int32_t CRuleMachine::End(SLoop& loop) {
  CRuleFrame* frame = loop.frame;
  CRuleFrame* caller = frame->m_caller;
  // The first frame of a run stays in the frame entry.
  if (caller == nullptr)
    return kRunEnded;
  DeleteObject(frame);
  --m_callDepth;
  Enter(loop, caller);
  return kRunContinues;
}

int32_t CRuleMachine::Return(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& frame = *loop.frame;
  CTreeCursor& walk = frame.m_walk;
  CTreeCursor& action = frame.m_action;
  loop.firstAllowed = 0;
  switch (frame.m_procedure->GetKind()) {
    case kKindProcedure:
    case kKindSingleInstruction:
      return End(loop);

    case kKindDepthTraverse:
    case kKindVerbFrame: {
      walk.Next();
      // A walk that finds no node ends, also when the cursor stands inside
      // an empty start node (where NextInTree moves onto nothing).
      if (walk.NextInTree() && !walk.GetCurrent().IsEmpty()) {
        action = walk;
        walk.Previous();
        return Again(loop);
      }
      const int32_t answer = End(loop);
      if (answer == kRunContinues) {
        loop.frame->m_action = loop.frame->m_walk;
        loop.frame->m_walk.Previous();
      }
      return answer;
    }

    case kKindTopTraverse:
      walk.Next();
      action = walk;
      action.Next();
      return action.IsAtNode() ? Again(loop) : End(loop);

    case kKindRightReduce:
    case kKindReduceSet:
      if (walk.IsAtNode() && !frame.m_reducing) {
        action = walk;
        walk.Previous();
        return Again(loop);
      }
      return End(loop);

    case kKindBottomUp: {
      walk.Previous();
      if (walk.GetCurrent().IsEmpty()) {
        walk.AscendToParent();
      } else {
        while (walk.GetCurrent().GetChildCount() != 0)
          walk.SetCurrent(walk.GetCurrent().GetLastChild());
      }
      const CNodeRef node = walk.GetCurrent();
      action = walk;
      // The walk stays below the start node.
      if (action.IsAtNode() && !node.IsEmpty() && !node.GetParent().IsEmpty() &&
          !node.IsSameNode(walk.GetStart()))
        return Again(loop);
      return End(loop);
    }

    default:
      ReportMessage("not supported yet!");
      loop.step = loop.steps + step.next;
      return kRunContinues;
  }
}

int32_t CRuleMachine::RuleSucceed(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& frame = *loop.frame;
  if (++m_firings > kMaxRuleFirings)
    return Runaway("Rules keep firing without end: ", loop);
  if (m_stopAfterRule) {
    frame.m_position = loop.steps[step.next].offset;
    frame.m_firstAllowed = loop.firstAllowed;
    frame.m_currentRule = loop.currentRule;
    return kRunStoppedAfterRule;
  }
  switch (frame.m_procedure->GetKind()) {
    case kKindDepthTraverse:
    case kKindTopTraverse:
      // The walk cursor stands before the node just matched.
      frame.m_action = frame.m_walk;
      frame.m_action.Next();
      loop.firstAllowed = loop.currentRule + 1;
      return Again(loop);

    case kKindBottomUp:
      // The walk cursor stands on the node just matched.
      frame.m_action = frame.m_walk;
      loop.firstAllowed = loop.currentRule + 1;
      return Again(loop);

    case kKindRightReduce: {
      for (CNodeRef& slot : frame.m_rack)
        slot.Release();
      loop.firstAllowed = 0;
      CRuleFrame* caller = frame.m_caller;
      if (!frame.m_reducing || caller == nullptr) {
        frame.m_action = frame.m_walk;
        frame.m_action.Next();
        return Again(loop);
      }
      // Called by a reducing set: the set starts again from its start.
      DeleteObject(&frame);
      --m_callDepth;
      caller->m_position = caller->m_procedure->GetStartOffset();
      Enter(loop, caller);
      return Again(loop);
    }

    default:
      loop.step = loop.steps + step.next;
      return kRunContinues;
  }
}
