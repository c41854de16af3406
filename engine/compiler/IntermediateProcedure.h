// The intermediate form of a rule procedure between parsing and code
// generation: rules of pattern alternatives (a CTupleSetList) and actions
// (a CTupleList), with the procedure's name, kind and operand pool.
//
// Pattern procedures (kinds 12, 13, 14, 18) go to code through
// GeneratePatternCode, which first expands every rule with optional pattern
// nodes into its variants; verb-frame procedures (kind 15) through
// GenerateFrameCode.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/compiler/TupleList.h"
#include "engine/rules/OperandPool.h"

class CRuleCodeGenerator;

inline constexpr uint32_t kMaxIntermediateRules = 32000;

// The listing flag of the current compilation: set while a compilation that
// asked for a listing runs, so that pattern procedures are generated with
// the listing generator. Library-wide, like the rest of the compiler's state.
void SetCompilationListing(bool listing);
bool IsCompilationListing();

class CIntermediateRule {
public:
  CIntermediateRule() = default;

  void SetPatterns(const CTupleSetList& patterns) { m_patterns = patterns; }
  void SetActions(const CTupleList& actions) { m_actions = actions; }
  const CTupleSetList& GetPatterns() const { return m_patterns; }
  const CTupleList& GetActions() const { return m_actions; }
  CTupleSetList& Patterns() { return m_patterns; }
  CTupleList& Actions() { return m_actions; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CTupleSetList m_patterns;
  CTupleList m_actions;
};

class CIntermediateProcedure : public CEngineObject {
public:
  CIntermediateProcedure() = default;
  CIntermediateProcedure(const CIntermediateProcedure&) = delete;
  CIntermediateProcedure& operator=(const CIntermediateProcedure&) = delete;

  void SetName(const CPoolString& name) { m_name = name; }
  const CPoolString& GetName() const { return m_name; }
  void SetKind(uint8_t kind) { m_kind = kind; }
  uint8_t GetKind() const { return m_kind; }
  COperandPool& GetPool() { return m_pool; }
  const COperandPool& GetPool() const { return m_pool; }

  // Room for n rules. Above 32000: "Too many rules in intermediate",
  // kerr::kListTooLarge and the rules are freed; out of memory:
  // kerr::kOutOfMemory and the rules are freed. False either way.
  bool Reserve(uint32_t n);
  void AddIntermediateRule(const CIntermediateRule& rule);
  // Puts a copy of the rule after rule i. An empty procedure takes it for
  // i = 0; an i at or past the count is ignored.
  void InsertRuleAfter(uint32_t i, const CIntermediateRule& rule);
  uint32_t GetRuleCount() const { return m_rules.GetCount(); }
  // The empty rule out of range.
  const CIntermediateRule& GetRule(uint32_t i) const { return m_rules.At(i); }

  // Every rule with optional pattern nodes is followed by its variants
  // without them: for optional nodes A (found first) and B the rule comes
  // out as with A and B, with A without B, without A with B, without both.
  void ExpandOptionalNodes();

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CPoolString m_name;
  uint8_t m_kind = 0;
  COperandPool m_pool;
  CGrowArray<CIntermediateRule> m_rules;
};

// Expands the optional nodes, then generates the pattern procedure with the
// listing generator when the compilation's listing flag is set and with the
// plain generator otherwise. The result (null when the generator cannot be
// made: the procedure's error becomes kerr::kOutOfMemory) belongs to the
// caller, who saves its image and deletes it with DeleteObject; a
// generator's error is also copied into the procedure.
CRuleCodeGenerator* GeneratePatternCode(CIntermediateProcedure& procedure);
// The verb-frame procedure, always with the plain generator; no expansion.
CRuleCodeGenerator* GenerateFrameCode(CIntermediateProcedure& procedure);
