#include "engine/rules/PreparedCode.h"

namespace {

constexpr uint16_t kNoStep = 0xFFFF;

}  // namespace

CPreparedCode* CPreparedCode::For(CRuleProcedure& procedure) {
  if (procedure.GetRunForm() != nullptr)
    return static_cast<CPreparedCode*>(procedure.GetRunForm());
  CPreparedCode* code = NewObject<CPreparedCode>();
  if (code == nullptr)
    return nullptr;
  if (!code->Build(procedure)) {
    DeleteObject(code);
    return nullptr;
  }
  procedure.SetRunForm(code);
  return code;
}

uint16_t CPreparedCode::StepAt(uint32_t offset) const {
  if (offset >= m_stepOfOffset.GetCount())
    return m_end;
  const uint16_t step = m_stepOfOffset.GetData()[offset];
  return step == kNoStep ? m_end : step;
}

bool CPreparedCode::Build(CRuleProcedure& procedure) {
  const uint8_t* code = procedure.GetCode();
  const uint32_t length = procedure.GetCodeLength();

  if (!m_stepOfOffset.SetSize(length + 1))
    return false;
  uint16_t* stepOfOffset = m_stepOfOffset.GetData();
  for (uint32_t i = 0; i <= length; ++i)
    stepOfOffset[i] = kNoStep;

  // Step 0 is the end of the code; every way out of the code leads to it.
  SRuleStep end;
  end.offset = static_cast<uint16_t>(length);
  if (!m_steps.Append(end))
    return false;
  m_end = 0;
  stepOfOffset[length] = m_end;

  // Decode what can be reached from the start offset: behind every
  // instruction and at every jump target. While decoding, `next` holds the
  // code offset behind the step and a jump's operand its target offset (-1
  // outside the code); both become step numbers afterwards.
  CGrowArray<uint16_t> pending;
  if (procedure.GetStartOffset() < length && !pending.Append(procedure.GetStartOffset()))
    return false;
  while (!pending.IsEmpty()) {
    const uint16_t offset = pending.At(pending.GetCount() - 1);
    pending.RemoveAt(pending.GetCount() - 1);
    if (stepOfOffset[offset] != kNoStep)
      continue;

    SInstruction instruction;
    SRuleStep step;
    step.offset = offset;
    step.next = static_cast<uint16_t>(length);
    if (DecodeInstruction(code, length, offset, instruction) == kDecodeOk) {
      step.opcode = instruction.opcode;
      step.operandCount = static_cast<uint8_t>(instruction.operandCount);
      for (uint32_t i = 0; i < instruction.operandCount; ++i) {
        const SInstructionOperand& operand = instruction.operands[i];
        if (operand.form == 'P') {
          step.operand[i] = static_cast<int16_t>(m_indexPaths.GetCount());
          if (!m_indexPaths.AppendGrowing(operand.path))
            return false;
        } else {
          step.operand[i] = static_cast<int16_t>(operand.value);
        }
      }
      if (OpcodeRow(step.opcode).kind == kOpKindJump) {
        const int32_t target = step.operand[0];
        if (target < 0 || static_cast<uint32_t>(target) >= length)
          step.operand[0] = -1;
        else if (!pending.AppendGrowing(static_cast<uint16_t>(target)))
          return false;
      }
      const uint32_t behind = offset + instruction.length;
      step.next = static_cast<uint16_t>(behind);
      if (behind < length && !pending.AppendGrowing(static_cast<uint16_t>(behind)))
        return false;
    }
    stepOfOffset[offset] = static_cast<uint16_t>(m_steps.GetCount());
    if (!m_steps.AppendGrowing(step))
      return false;
  }

  SRuleStep* steps = m_steps.GetData();
  for (uint32_t i = 1; i < m_steps.GetCount(); ++i) {
    SRuleStep& step = steps[i];
    step.next = StepAt(step.next);
    if (step.opcode != 0 && OpcodeRow(step.opcode).kind == kOpKindJump)
      step.operand[0] =
          static_cast<int16_t>(step.operand[0] < 0 ? m_end : StepAt(uint32_t(step.operand[0])));
  }
  m_entry = StepAt(procedure.GetStartOffset());

  // The pools, number 0 included (the empty path, the NULL value).
  const COperandPool& pool = procedure.GetPool();
  m_pathCount = pool.GetPathCount() + 1;
  m_valueCount = pool.GetValueCount() + 1;
  if (!m_paths.SetSize(m_pathCount) || !m_values.SetSize(m_valueCount))
    return false;
  for (uint32_t n = 1; n < m_pathCount; ++n) {
    const CNodePath* path = pool.PeekPath(n);
    if (path != nullptr)
      m_paths.GetData()[n] = *path;
  }
  for (uint32_t n = 1; n < m_valueCount; ++n)
    m_values.GetData()[n] = pool.PeekValue(n);
  return m_steps.GetError() == 0 && m_indexPaths.GetError() == 0;
}
