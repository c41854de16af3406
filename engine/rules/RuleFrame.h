// The activation frame of one running ruleset: its procedure and code
// position, its value stack, its two node racks and the two tree cursors of
// its walk. Frames are chained by their caller; the rule machine builds one
// for the first ruleset of a run and for every call, and destroys it when
// its ruleset ends.
//
// The walk cursor stands one position before the node being matched (for a
// bottom-up walk: on it); the action cursor stands on that node, tests
// address nodes relative to it and actions insert at it.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/model/TreeCursor.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/PreparedCode.h"
#include "engine/rules/RuleCache.h"
#include "engine/rules/RuleProcedure.h"
#include "engine/rules/RuleStore.h"

class CVerbFrame;

class CRuleFrame : public CEngineObject {
public:
  static constexpr uint32_t kRackSize = 32;
  static constexpr uint32_t kStackSize = 5;

  // Loads the ruleset `name`: from the ruleset cache when it holds the
  // procedure for the store's languages and generation, else from the
  // store's image (then added to the cache), and places the cursors by the
  // procedure's kind. Failures leave the error word set:
  // kerr::kNoRuleset when the store has no image for the name, the image is
  // damaged, or memory fails (each with a message); kerr::kNoFrame for a
  // procedure kind that cannot run ("not supported yet!").
  CRuleFrame(CRuleStore* store, const CPoolString& name, CRuleFrame* caller,
             const CNodeRef& start, CRulesetCache* rulesetCache, CKeyedRuleCache* keyedCache);
  CRuleFrame(const CRuleFrame&) = delete;
  CRuleFrame& operator=(const CRuleFrame&) = delete;
  // Destroys the frame's verb frame.
  ~CRuleFrame();

  int32_t GetError() const { return m_error; }
  const CPoolString& GetName() const { return m_name; }
  CRuleFrame* GetCaller() const { return m_caller; }
  const CNodeRef& GetStartNode() const { return m_start; }
  const CRuleProcedureRef& GetProcedure() const { return m_procedure; }
  uint8_t GetKind() const { return m_procedure.IsEmpty() ? 0 : m_procedure->GetKind(); }
  // The code offset of the next instruction (as saved at the last stop).
  uint32_t GetPosition() const { return m_position; }
  int32_t GetFirstAllowedRule() const { return m_firstAllowed; }
  int32_t GetCurrentRule() const { return m_currentRule; }
  uint32_t GetDepth() const { return m_depth; }
  const CRuleValue& GetValue(uint32_t slot) const { return m_values[slot < kStackSize ? slot : 0]; }
  bool IsReducing() const { return m_reducing; }
  const CTreeCursor& GetWalkCursor() const { return m_walk; }
  const CTreeCursor& GetActionCursor() const { return m_action; }
  const CNodeRef& GetRackNode(uint32_t slot) const { return m_rack[slot < kRackSize ? slot : 0]; }
  // The verb frame that InitFrame built; null when there is none.
  const CVerbFrame* GetVerbFrame() const { return m_verbFrame; }

private:
  friend class CRuleMachine;

  void Load(const CPoolString& name);
  void PlaceCursors();

  int32_t m_error = 0;
  CRulesetCache* m_rulesetCache;
  CKeyedRuleCache* m_keyedCache;
  CRuleProcedureRef m_procedure;
  // The procedure's run form (owned by the procedure).
  CPreparedCode* m_code = nullptr;
  uint32_t m_position = 0;
  CNodeRef m_rack[kRackSize];
  CNodeRef m_group[kRackSize];
  uint32_t m_groupCount = 0;
  CRuleValue m_values[kStackSize];
  uint32_t m_depth = 0;
  CRuleFrame* m_caller;
  CRuleStore* m_store;
  CNodeRef m_start;
  int32_t m_firstAllowed = 0;
  int32_t m_currentRule = 0;
  CPoolString m_name;
  bool m_reducing = false;
  CTreeCursor m_walk;
  CTreeCursor m_action;
  CVerbFrame* m_verbFrame = nullptr;
};
