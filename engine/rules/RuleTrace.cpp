#include "engine/rules/RuleTrace.h"

CPoolString FormatTraceValue(const CRuleValue& value) {
  CPoolString text = value.ToString();
  if (value.GetKind() == kValueInt) {
    if (value.GetIntegerField() == 0)
      text.Append(" (False)");
    else if (value.GetIntegerField() == 1)
      text.Append(" (True)");
  }
  return text;
}

// Line 1: "Ruleset: <name>        Rule #<n>", with "          Stack: " and
// the second value from the bottom when there are two. Line 2: the next
// instruction, with six blanks and the bottom value when there is one.
CPoolString CRuleMachine::FormatTrace() const {
  if (m_state == kMachineIdle)
    return CPoolString("At Start");
  if (m_error != 0 || m_state != kMachineRunning)
    return CPoolString("Finished");
  const CRuleFrame* frame = m_entryFrame;
  if (frame == nullptr)
    return CPoolString("Error");

  CPoolString text("Ruleset: ");
  text.Append(frame->GetName());
  text.Append("        Rule #");
  text.Append(CPoolString::FromULong(static_cast<uint32_t>(frame->GetCurrentRule())));
  if (frame->GetDepth() >= 2) {
    text.Append("          Stack: ");
    text.Append(FormatTraceValue(frame->GetValue(1)));
  }
  text.Append("\n");
  if (!frame->GetProcedure().IsEmpty())
    text.Append(frame->GetProcedure()->FormatInstruction(frame->GetPosition()));
  if (frame->GetDepth() >= 1) {
    text.Append("      ");
    text.Append(FormatTraceValue(frame->GetValue(0)));
  }
  return text;
}
