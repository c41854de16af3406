// The tree actions: attribute edits that need more than the node path,
// new nodes inserted at the action cursor, moves through the racks and the
// group list, deletions and references.
//
// Every rack slot operand is held to the rack, and a move never puts a node
// into its own subtree: such an instruction changes nothing and stops the
// run with kerr::kBadOpcode.
#include "engine/base/Errors.h"
#include "engine/model/AuxNode.h"
#include "engine/model/GroupNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/StringNode.h"
#include "engine/model/WordNode.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleMachine.h"

namespace {

bool IsWithin(const CNodeRef& node, const CNodeRef& ancestor) {
  for (CNodeRef walk(node); !walk.IsEmpty(); walk = walk.GetParent())
    if (walk.IsSameNode(ancestor))
      return true;
  return false;
}

// The node that a node inserted at the cursor gets as its parent.
CNodeRef InsertionParent(const CTreeCursor& cursor) {
  CTreeCursor at(cursor);
  if (at.GetState() == kCursorBeforeFirstChild) {
    at.AscendToParent();
    return at.GetCurrent();
  }
  if (at.GetState() == kCursorPastLast)
    at.Previous();
  return at.GetCurrent().GetParent();
}

// Whether inserting the node at the cursor would put it under itself.
bool WouldNestInItself(const CTreeCursor& cursor, const CNodeRef& node) {
  return !node.IsEmpty() && IsWithin(InsertionParent(cursor), node);
}

CAttrArg PosArg(int32_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue::FromInt(0));
}

bool AddsNode(int32_t opcode) {
  return opcode == kOpAddGroup || opcode == kOpAddTargetWord || opcode == kOpAddSourceWord ||
         opcode == kOpAddPunctuation || opcode == kOpAddStringNode || opcode == kOpAddAuxNode;
}

}  // namespace

int32_t CRuleMachine::TreeAction(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& frame = *loop.frame;
  CTreeCursor& action = frame.m_action;
  const int16_t* operand = step.operand;
  const uint32_t slot = static_cast<uint8_t>(operand[0]);
  // A rule whose walk visits the node it has just added fires again there.
  if (AddsNode(step.opcode) && ++m_addedNodes > kMaxAddedNodes)
    return Runaway("Rules add nodes without end: ", loop);
  switch (step.opcode) {
    case kOpGuessAttr: {
      const CAttrArg attr(operand[1], operand[3], ValueConstant(loop, operand[2]));
      action.GetCurrent().GuessAttr(PathConstant(loop, operand[0]), attr, operand[4]);
      return kRunContinues;
    }
    case kOpDisambiguate:
      action.GetCurrent().Disambiguate(PathConstant(loop, operand[0]), m_targetLexicon);
      return kRunContinues;
    case kOpSetNodeRefAttr: {
      if (slot >= CRuleFrame::kRackSize)
        return Fail(kerr::kBadOpcode);
      const int32_t number = frame.m_start.AddRackNode(frame.m_rack[slot]);
      action.GetCurrent().SetSynthAttr(PathConstant(loop, operand[1]),
                                       static_cast<uint32_t>(operand[2]),
                                       CRuleValue::FromInt(number));
      return kRunContinues;
    }
    case kOpCD_ChangeWord:
    case kOpCD_CombineParticle: {
      if (frame.m_depth == 0)
        return Fail(kerr::kBadOpcode);
      const CPoolString text = frame.m_values[--frame.m_depth].ToString();
      const CNodeRef node = action.GetCurrent();
      if (step.opcode == kOpCD_ChangeWord)
        node.ChangeWord(PathConstant(loop, operand[0]), text, m_sourceLexicon, m_targetLexicon);
      else
        node.CombineParticle(PathConstant(loop, operand[0]), text, m_sourceLexicon,
                             m_targetLexicon);
      return kRunContinues;
    }

    // --- New nodes ---
    case kOpAddGroup:
      action.InsertNode(NewGroupNode(operand[0], CNodeRef()));
      return kRunContinues;
    case kOpAddTargetWord:
    case kOpAddSourceWord: {
      if (frame.m_depth == 0)
        return Fail(kerr::kBadOpcode);
      const CPoolString text = frame.m_values[--frame.m_depth].ToString();
      const CNodePath here;
      if (step.opcode == kOpAddTargetWord) {
        CWordRef word = m_targetLexicon.LookupWord(text);
        word.SetAttr(here, PosArg(operand[0]));
        word.Disambiguate(here, m_sourceLexicon);
        word.SwapSides();
        action.InsertNode(NewWordNode(word));
      } else {
        const CNodeRef node = NewWordNode(m_sourceLexicon.LookupWord(text));
        action.InsertNode(node);
        node.SetAttr(here, PosArg(operand[0]));
        node.Disambiguate(here, m_targetLexicon);
      }
      return kRunContinues;
    }
    case kOpAddPunctuation:
      action.InsertNode(NewPunctNode(PunctSpelling(operand[0])));
      return kRunContinues;
    case kOpAddStringNode:
      if (frame.m_depth == 0)
        return Fail(kerr::kBadOpcode);
      action.InsertNode(NewStringNode(frame.m_values[--frame.m_depth].ToString()));
      return kRunContinues;
    case kOpAddAuxNode:
      if (slot >= CRuleFrame::kRackSize)
        return Fail(kerr::kBadOpcode);
      action.InsertNode(NewAuxNode(frame.m_start, frame.m_rack[slot], operand[1]));
      return kRunContinues;

    // --- Moving and removing ---
    case kOpDescendInto:
      action.DescendInto();
      return kRunContinues;
    case kOpAscendToParent:
      action.AscendToParent();
      return kRunContinues;
    case kOpSetNodeRack: {
      const uint32_t target = static_cast<uint8_t>(operand[1]);
      if (target >= CRuleFrame::kRackSize)
        return Fail(kerr::kBadOpcode);
      frame.m_rack[target] = action.TakeNodeAtKey(loop.code->GetIndexPath(operand[0]));
      return kRunContinues;
    }
    case kOpMoveNode:
      if (slot >= CRuleFrame::kRackSize || WouldNestInItself(action, frame.m_rack[slot]))
        return Fail(kerr::kBadOpcode);
      action.InsertNode(frame.m_rack[slot]);
      return kRunContinues;
    case kOpDelete: {
      const CNodeRef node = action.GetCurrent();
      if (node.IsEmpty())
        return kRunContinues;
      action.Previous();
      node.Remove();
      return kRunContinues;
    }
    case kOpAddReference:
    case kOpSetPrimaryRef:
    case kOpRemoveRef: {
      if (slot >= CRuleFrame::kRackSize)
        return Fail(kerr::kBadOpcode);
      const CNodeRef node = action.GetCurrent();
      if (step.opcode == kOpAddReference)
        node.AddReference(frame.m_rack[slot]);
      else if (step.opcode == kOpSetPrimaryRef)
        node.SetPrimaryRef(frame.m_rack[slot]);
      else
        frame.m_rack[slot].RemoveRef(node);
      return kRunContinues;
    }
    case kOpDefAllGroup: {
      for (uint32_t i = 0; i < frame.m_groupCount; ++i)
        frame.m_group[i].Release();
      frame.m_groupCount = 0;
      const CNodeIndexPath& key = loop.code->GetIndexPath(operand[0]);
      // The list holds kRackSize nodes; further matches stay in the tree.
      while (frame.m_groupCount < CRuleFrame::kRackSize) {
        if (action.NodeAtKey(key).IsEmpty())
          break;
        frame.m_group[frame.m_groupCount++] = action.TakeNodeAtKey(key);
      }
      return kRunContinues;
    }
    case kOpMoveAllGroup:
      return MoveGroup(loop);
    case kOpRemoveAllRef:
      if (slot >= CRuleFrame::kRackSize)
        return Fail(kerr::kBadOpcode);
      for (uint32_t i = 0; i < frame.m_groupCount; ++i)
        frame.m_rack[slot].RemoveRef(frame.m_group[i]);
      return kRunContinues;
    default:
      return Fail(kerr::kBadOpcode);
  }
}

int32_t CRuleMachine::MoveGroup(SLoop& loop) {
  CRuleFrame& frame = *loop.frame;
  // Checked as a whole first: the group lands in one place, so a member
  // that would nest in itself stops the move before any node moved.
  for (uint32_t i = 0; i < frame.m_groupCount; ++i)
    if (WouldNestInItself(frame.m_action, frame.m_group[i]))
      return Fail(kerr::kBadOpcode);
  for (uint32_t i = 0; i < frame.m_groupCount; ++i)
    frame.m_action.InsertNode(frame.m_group[i]);
  return kRunContinues;
}
