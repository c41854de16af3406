// The byte-code generator: a compiled rule procedure that writes its own
// code from the intermediate form. Jumps name labels, which are patched
// when the image is saved (ResolveLabels runs first in SaveImage).
//
// Code shapes:
//   pattern procedure (kinds 12, 13, 14, 18), per rule n:
//     BeginRule n; per alternative k: its tests, each followed by
//     JumpIfFalse "PatternFail_"k; PushRuleAllowed n; JumpIfFalse
//     "RuleDone_"n; Jump "RuleProduction_"n; "PatternFail_"k:
//     then Jump "RuleDone_"n; "RuleProduction_"n: DefAllGroup per
//     MoveAllGroup action, SetNodeRack per production node (highest slot
//     first), the actions, RuleSucceed; "RuleDone_"n:. Finally Return.
//   verb-frame procedure (kind 15): GroupNode Statement on the current
//     node; JumpIfTrue "SkipReturn"; Return; "SkipReturn": InitFrame; per
//     rule the alternatives as above without BeginRule, then
//     RemoveReferenced, the actions, FinishFrameRule, Return at its
//     production; finally Return.
//   statement procedure (kinds 10, 16): the statements, then Return.
//
// Operands: 16-bit words low byte first; a position as a count byte and
// its indexes (count 0 is the root path); a node slot as one byte, the
// node's index among the rule's production nodes.
//
// Refusals (error kerr::kListTooLarge, so that no image is made): a rule of
// more than 32 production nodes (the machine holds 32 slots), an action
// whose node is not a production node, a pool of more than 32767 constants
// of one kind (the code names them by signed words), more than 32000
// pending jumps or label definitions, code above 32000 bytes. A jump to a
// label never defined gives kerr::kIndexRange when the labels are resolved.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/NodeIndexPathArray.h"
#include "engine/compiler/TupleList.h"
#include "engine/rules/RuleProcedure.h"

// Whether EmitTuple compiles the tuple in a pattern as a test: its code
// leaves a truth value, which the pattern's failure jump takes. Any other
// tuple in a pattern is compiled in place (or not at all) and decides
// nothing.
bool IsPatternTest(uint8_t opcode);

struct SLabelEntry {
  CPoolString label;
  uint32_t offset = 0;  // of the label, or of a jump's target field
};

class CRuleCodeGenerator : public CRuleProcedure {
public:
  static constexpr uint32_t kMaxNodeSlots = 32;
  static constexpr uint32_t kMaxLabelEntries = 32000;

  CRuleCodeGenerator() = default;
  ~CRuleCodeGenerator() override;

  // The generator's pool becomes a copy of the given one.
  void SetPool(const COperandPool& pool);

  void EmitByte(uint8_t b);
  // Low byte, then high byte.
  void EmitWord(int32_t x);
  // The opcode and a target field patched with the label's offset.
  void EmitJump(uint8_t opcode, const CPoolString& label);
  // The label names the current end of the code; a second definition of a
  // label does not count.
  void DefineLabel(const CPoolString& label);
  // Patches every pending jump and frees both label lists; nothing while
  // the error word is set.
  void ResolveLabels() override;
  // Code length, defined labels and pending jumps back to 0.
  void ResetCode();

  virtual void Generate(CIntermediateProcedure& procedure);
  void GenerateFrameProcedure(CIntermediateProcedure& procedure);
  void GenerateStatementProcedure(const CTupleList& actions);

  void CompilePatternRule(const CIntermediateRule& rule, uint32_t n);
  void CompileFrameRule(const CIntermediateRule& rule, uint32_t n);
  // A verb-frame rule with a Particle test starts its actions with
  // DeleteParticle, and its Obj tests of SX_Direct (1051) become
  // MatchParticleObject.
  void PrepareFrameRule(CIntermediateRule& rule);
  void CompilePatterns(const CTupleSetList& alternatives, uint32_t n);
  void EmitProduction(const CTupleSetList& alternatives, const CTupleList& actions);
  void EmitActions(const CTupleList& actions);
  // The code of one tuple; in a pattern with failure jumps a test is
  // followed by JumpIfFalse "PatternFail_"k.
  void EmitTuple(const CTuple& tuple, bool inPattern, uint32_t k, bool failureJumps);

  uint32_t GetPendingJumpCount() const { return m_branches.GetCount(); }
  uint32_t GetLabelCount() const { return m_labels.GetCount(); }
  const CNodeIndexPathArray& GetProductionNodes() const { return m_productionNodes; }

  // The library-wide counter that numbers pattern alternatives (their
  // failure labels), never reset.
  static uint32_t GetAlternativeCounter();

protected:
  // Sets kerr::kListTooLarge when the pool holds more constants of a kind
  // than the code can name; answers whether the error word is 0.
  bool CheckPoolLimit();

private:
  void EmitPosition(const CNodeIndexPath& path);
  void EmitSlot(const CNodeIndexPath& path);
  void RecordEntry(CGrowArray<SLabelEntry>& entries, const CPoolString& label, uint32_t offset,
                   const char* message);
  void Refuse(const char* message);

  CNodeIndexPathArray m_productionNodes;
  CGrowArray<SLabelEntry> m_branches;
  CGrowArray<SLabelEntry> m_labels;
};
