// A rule store made of member stores: it holds no rules of its own and
// answers every operation by combining what its members answer, walking
// them in the order they were added.
//
//   own values      languages, SetError, the compile message and line (a copy
//                   of those of the member that compiled last)
//   sum             GetGeneration
//   any member      HasRulesetName, HasRule, HasError (which asks all)
//   all members     AllRulesCompiled
//   first error     GetError; TakeError (clears every member's word)
//   first text      GetRulesetText, GetRuleSource, GetRuleRulesetName
//   smallest text   the First.../Next.../Find... look-ups of names, rules,
//                   lists and list entries: the smallest non-empty answer
//                   (byte-wise; the earlier member's of equal ones), so the
//                   members' sorted sequences merge into one, each key once
//   holds the rule  the edits and look-ups of one rule go to the first
//                   member whose HasRule answers true; none: -1
//                   (kerr::kNoMemberHoldsRule), kNoListStage for
//                   GetListEntryStage, an empty block for GetImage
//   holds the set   AddRule, AddRuleLocked: the first member holding the
//                   ruleset name; none: 255 (kerr::kNoMemberHoldsRuleset)
//   last member     AddRulesetName, CompileRuleText, MakeFreshKey; without
//                   members kerr::kRuleStoreNotOpen (an empty key)
//   every member    DeleteRuleset, DeleteImage: the first code of a member
//                   that failed other than by not holding the name or image;
//                   3 when no member held it; else 0
//   concatenation   GetKeyedRules: the members' lists one after the other
//   constant true   IsOpen, IsModifiable
//
// No walk stops because a member reports an error: a member whose files
// fail answers false or empty, and the walk goes on.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/rules/RuleStore.h"

class CCompositeRuleStore : public CRuleStore {
public:
  CCompositeRuleStore(int32_t sourceLanguage, int32_t targetLanguage)
      : CRuleStore(sourceLanguage, targetLanguage) {}
  // Destroys every member, in member order.
  ~CCompositeRuleStore() override;

  uint32_t GetGeneration() override;
  bool HasError() override;
  int32_t TakeError() override;
  int32_t GetError() override;

  [[nodiscard]] int32_t AddRulesetName(const CPoolString& name, const CPoolString& text) override;
  [[nodiscard]] int32_t DeleteRuleset(const CPoolString& name) override;
  CPoolString FirstRulesetName() override;
  CPoolString NextRulesetName(const CPoolString& after) override;
  CPoolString GetRulesetText(const CPoolString& name) override;
  bool HasRulesetName(const CPoolString& name) override;
  bool HasRule(const CPoolString& ruleKey) override;
  CPoolString GetRuleSource(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t SetRuleSource(const CPoolString& ruleKey, const CPoolString& text) override;
  CPoolString GetRuleRulesetName(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t UnlockRule(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t LockRule(const CPoolString& ruleKey) override;
  CPoolString FindFirstRule(const CPoolString& name) override;
  CPoolString FindNextRule(const CPoolString& name, const CPoolString& after) override;
  [[nodiscard]] int32_t AddRule(const CPoolString& name, const CPoolString& ruleKey,
                                const CPoolString& text, int32_t kind) override;
  [[nodiscard]] int32_t AddRuleLocked(const CPoolString& name, const CPoolString& ruleKey,
                                      const CPoolString& text, int32_t kind) override;
  [[nodiscard]] int32_t DeleteRule(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t CompileRule(const CPoolString& ruleKey, bool listing) override;
  [[nodiscard]] int32_t CompileRuleText(const CPoolString& ruleKey, const CPoolString& text,
                                        bool listing) override;
  CPoolString GetCompileMessage() override { return m_compileMessage; }
  int32_t GetCompileLine() override { return m_compileLine; }
  int32_t GetImageCode(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t DeleteImage(const CPoolString& ruleKey) override;
  bool AllRulesCompiled() override;
  CBlockDyn GetImage(const CPoolString& ruleKey) override;
  int32_t GetRuleKind(const CPoolString& ruleKey) override;
  [[nodiscard]] int32_t SetRuleKind(const CPoolString& ruleKey, int32_t kind) override;
  [[nodiscard]] int32_t SetRuleSourceAndKind(const CPoolString& unused, const CPoolString& ruleKey,
                                             const CPoolString& text, int32_t kind) override;

  CPoolString FirstListKey() override;
  CPoolString NextListKey(const CPoolString& after) override;
  CPoolString FindFirstListWithRuleset(const CPoolString& name) override;
  CPoolString FindNextListWithRuleset(const CPoolString& name, const CPoolString& after) override;
  CPoolString FindFirstListWithRule(const CPoolString& ruleKey) override;
  CPoolString FindNextListWithRule(const CPoolString& ruleKey, const CPoolString& after) override;
  CPoolString FirstListEntry(const CPoolString& listKey) override;
  CPoolString NextListEntry(const CPoolString& listKey, const CPoolString& after) override;
  CKeyedRuleList GetKeyedRules(const CPoolString& listKey) override;
  uint32_t GetListEntryStage(const CPoolString& ruleKey, const CPoolString& listKey) override;
  [[nodiscard]] int32_t AddListEntry(const CPoolString& ruleKey, const CPoolString& listKey,
                                     uint32_t stage) override;
  [[nodiscard]] int32_t RemoveListEntry(const CPoolString& ruleKey,
                                        const CPoolString& listKey) override;
  [[nodiscard]] int32_t RemoveRuleFromLists(const CPoolString& ruleKey) override;
  CPoolString MakeFreshKey() override;

  bool IsOpen() override { return true; }
  bool IsModifiable() override { return true; }
  // Appends the store and owns it: 0, or kerr::kOutOfMemory (the store is
  // then not added, and stays the caller's).
  [[nodiscard]] int32_t AddMember(CRuleStore* store) override;

  uint32_t GetMemberCount() const { return m_members.GetCount(); }

private:
  // The first member holding the rule; null when none does.
  CRuleStore* HolderOfRule(const CPoolString& ruleKey);
  CRuleStore* LastMember() const;
  // The smallest non-empty answer of the members.
  template <typename Ask>
  CPoolString Smallest(Ask ask);
  // The first non-empty answer.
  template <typename Ask>
  CPoolString FirstText(Ask ask);
  // The combined code of an operation given to every member.
  template <typename Ask>
  int32_t Everyone(Ask ask);
  void TakeCompileResult(CRuleStore* member);

  CGrowArray<CRuleStore*> m_members;
  CPoolString m_compileMessage;
  int32_t m_compileLine = 0;
};
