// The code of a rule procedure decoded for the rule machine: every
// instruction that can be reached from the start offset becomes one step,
// its operands read once and checked against the end of the code, its jump
// targets and its successor resolved to steps, and the pool constants
// copied beside it. The machine dispatches on a step's opcode and never
// reads the code bytes again.
//
// A step that cannot run carries opcode 0 (a byte without a row), so that
// the machine's dispatch stops on it with the bad-opcode error: an unknown
// opcode, operands cut off by the end of the code, a child-index path longer
// than CNodeIndexPath::kMaxIndexes, a jump to an offset outside the code,
// and the end of the code itself (the step behind the last instruction).
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/RuleValue.h"
#include "engine/model/NodeIndexPath.h"
#include "engine/model/NodePath.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleProcedure.h"

// Operand slots of a step, in the order of the row's operand layout: a
// child-index path is the number of a path of IndexPath, a word its signed
// value, a byte its value; a jump's word is the number of its target step.
struct SRuleStep {
  uint8_t opcode = 0;
  uint8_t operandCount = 0;
  uint16_t offset = 0;  // code offset of the instruction
  uint16_t next = 0;    // the step of the instruction behind it
  int16_t operand[kMaxOperands] = {};
};
static_assert(sizeof(SRuleStep) == 16, "steps stay small");

class CPreparedCode : public CProcedureRunForm {
public:
  // The run form of the procedure: the one it holds, or a new one that it
  // then keeps. Null when memory fails.
  static CPreparedCode* For(CRuleProcedure& procedure);

  const SRuleStep* GetSteps() const { return m_steps.GetData(); }
  uint32_t GetStepCount() const { return m_steps.GetCount(); }
  // The step of the procedure's start offset.
  uint16_t GetEntryStep() const { return m_entry; }
  // The step of the instruction at a code offset that the machine saved;
  // the end step for any offset that starts no decoded instruction.
  uint16_t StepAt(uint32_t offset) const;

  const CNodeIndexPath& GetIndexPath(int32_t n) const { return m_indexPaths.GetData()[n]; }

  // Pool constants: number 0 is the empty path or the NULL value; a number
  // outside the pool is answered by the caller (IsPathNumber, IsValueNumber).
  bool IsPathNumber(int32_t n) const { return n >= 0 && static_cast<uint32_t>(n) < m_pathCount; }
  bool IsValueNumber(int32_t n) const { return n >= 0 && static_cast<uint32_t>(n) < m_valueCount; }
  const CNodePath& GetPath(int32_t n) const { return m_paths.GetData()[n]; }
  const CRuleValue& GetValue(int32_t n) const { return m_values.GetData()[n]; }

  CPreparedCode() = default;

private:
  bool Build(CRuleProcedure& procedure);

  CGrowArray<SRuleStep> m_steps;
  CGrowArray<uint16_t> m_stepOfOffset;  // code length + 1 entries
  CGrowArray<CNodeIndexPath> m_indexPaths;
  CGrowArray<CNodePath> m_paths;
  CGrowArray<CRuleValue> m_values;
  uint32_t m_pathCount = 0;
  uint32_t m_valueCount = 0;
  uint16_t m_entry = 0;
  uint16_t m_end = 0;
};
