// The rule store of one translation direction: the ruleset names, the
// source text and compiled image of every rule, and the keyed lists that
// attach rules to dictionary keys.
//
// CRuleStore is the interface everything else uses. CFileRuleStore keeps
// the rules in the rule files of the direction; CCompositeRuleStore
// forwards each operation to a list of member stores. OpenRuleStore gives
// the store a rules pass runs with.
//
// Vocabulary: a ruleset name groups rules; every rule is stored under a rule
// key (at most 40 characters); a list key names one keyed list; a kind is
// the procedure kind of a rule (10 to 18). Texts are handed out as values;
// an empty text means none.
//
// Error word: every operation except GetGeneration to GetError and
// GetCompileMessage/GetCompileLine first sets it to 0 and leaves in it the
// code of the first failure it met; the caller reads it with TakeError.
// Codes are those of the record files (krf::..., passed through), kerr::
// kOutOfMemory and the rule-store words of engine/rules/RuleErrors.h. A
// look-up of a key that is not there answers its "none" value and leaves 3
// (not found); the scans (First.../Next.../Find...), HasRulesetName,
// HasRule and GetImageCode clear the 2 or 3 that ends them normally.
//
// Generation: a change counter that grows each time the store changes a
// stored record; the rule machine compares it with its caches' generation.
// It starts at 0 when the store is opened.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/rules/KeyedRuleEntry.h"

// Compile codes of a stored image (GetImageCode).
inline constexpr int32_t kImageCodeNone = 100;        // the rule has no image
inline constexpr int32_t kImageCodePlain = 101;       // compiled without listing
inline constexpr int32_t kImageCodeListing = 102;     // compiled with listing
inline constexpr int32_t kImageCodeUnusable = 65535;  // the image file cannot be used
// GetListEntryStage: the rule is not in the list.
inline constexpr uint32_t kNoListStage = 65535;

// The order of keys and names: plain byte-wise (unsigned bytes; a proper
// prefix first). Below 0, 0 or above 0.
int CompareRuleKeys(const CPoolString& a, const CPoolString& b);

class CRuleStore : public CEngineObject {
public:
  CRuleStore(int32_t sourceLanguage, int32_t targetLanguage)
      : m_sourceLanguage(sourceLanguage), m_targetLanguage(targetLanguage) {}
  CRuleStore(const CRuleStore&) = delete;
  CRuleStore& operator=(const CRuleStore&) = delete;
  // Closes the files, or destroys the members, of the implementation.
  virtual ~CRuleStore() = default;

  // --- The operations in the order of the interface ---
  virtual uint32_t GetGeneration() = 0;
  virtual int32_t GetSourceLanguage();
  virtual int32_t GetTargetLanguage();
  virtual void SetError(int32_t code);
  virtual bool HasError();
  // The error word, which is then 0.
  virtual int32_t TakeError();
  virtual int32_t GetError();

  // Adds or replaces the ruleset-name record; a store whose files do not
  // exist yet creates them first.
  [[nodiscard]] virtual int32_t AddRulesetName(const CPoolString& name,
                                               const CPoolString& text) = 0;
  // Deletes every rule of the ruleset (with its image and list entries),
  // then the name record.
  [[nodiscard]] virtual int32_t DeleteRuleset(const CPoolString& name) = 0;
  virtual CPoolString FirstRulesetName() = 0;
  // The first name greater than after.
  virtual CPoolString NextRulesetName(const CPoolString& after) = 0;
  virtual CPoolString GetRulesetText(const CPoolString& name) = 0;
  virtual bool HasRulesetName(const CPoolString& name) = 0;
  virtual bool HasRule(const CPoolString& ruleKey) = 0;
  virtual CPoolString GetRuleSource(const CPoolString& ruleKey) = 0;
  // 0 done; else an error code (3 no such rule); kRuleKeyDiffers when the
  // key found differs from the text given.
  [[nodiscard]] virtual int32_t SetRuleSource(const CPoolString& ruleKey,
                                              const CPoolString& text) = 0;
  virtual CPoolString GetRuleRulesetName(const CPoolString& ruleKey) = 0;
  [[nodiscard]] virtual int32_t UnlockRule(const CPoolString& ruleKey) = 0;
  [[nodiscard]] virtual int32_t LockRule(const CPoolString& ruleKey) = 0;
  // The first rule of the ruleset in key order (any rule for an empty name).
  virtual CPoolString FindFirstRule(const CPoolString& name) = 0;
  virtual CPoolString FindNextRule(const CPoolString& name, const CPoolString& after) = 0;
  [[nodiscard]] virtual int32_t AddRule(const CPoolString& name, const CPoolString& ruleKey,
                                        const CPoolString& text, int32_t kind) = 0;
  // AddRule, then LockRule.
  [[nodiscard]] virtual int32_t AddRuleLocked(const CPoolString& name, const CPoolString& ruleKey,
                                              const CPoolString& text, int32_t kind) = 0;
  [[nodiscard]] virtual int32_t DeleteRule(const CPoolString& ruleKey) = 0;
  // 0 done, kCompileRefused, else an error code.
  [[nodiscard]] virtual int32_t CompileRule(const CPoolString& ruleKey, bool listing) = 0;
  [[nodiscard]] virtual int32_t CompileRuleText(const CPoolString& ruleKey, const CPoolString& text,
                                                bool listing) = 0;
  // Text and line of the last compile error (empty and 0 after a good one).
  virtual CPoolString GetCompileMessage() = 0;
  virtual int32_t GetCompileLine() = 0;
  // kImageCodePlain or kImageCodeListing; kImageCodeNone without an image;
  // kImageCodeUnusable when the image file cannot be used.
  virtual int32_t GetImageCode(const CPoolString& ruleKey) = 0;
  [[nodiscard]] virtual int32_t DeleteImage(const CPoolString& ruleKey) = 0;
  // Whether every rule has an image.
  virtual bool AllRulesCompiled() = 0;
  // The compiled image; empty when none.
  virtual CBlockDyn GetImage(const CPoolString& ruleKey) = 0;
  // The kind, or kNoRuleKind.
  virtual int32_t GetRuleKind(const CPoolString& ruleKey) = 0;
  [[nodiscard]] virtual int32_t SetRuleKind(const CPoolString& ruleKey, int32_t kind) = 0;
  // As SetRuleSource, setting the kind as well; the first text is not used.
  [[nodiscard]] virtual int32_t SetRuleSourceAndKind(const CPoolString& unused,
                                                     const CPoolString& ruleKey,
                                                     const CPoolString& text, int32_t kind) = 0;

  // --- Keyed lists ---
  virtual CPoolString FirstListKey() = 0;
  virtual CPoolString NextListKey(const CPoolString& after) = 0;
  // The first list (in key order) holding a rule of the ruleset.
  virtual CPoolString FindFirstListWithRuleset(const CPoolString& name) = 0;
  virtual CPoolString FindNextListWithRuleset(const CPoolString& name,
                                              const CPoolString& after) = 0;
  // The first list holding the rule.
  virtual CPoolString FindFirstListWithRule(const CPoolString& ruleKey) = 0;
  virtual CPoolString FindNextListWithRule(const CPoolString& ruleKey,
                                           const CPoolString& after) = 0;
  // The rule key of the list's first entry.
  virtual CPoolString FirstListEntry(const CPoolString& listKey) = 0;
  // The rule key of the entry behind the first entry equal to after.
  virtual CPoolString NextListEntry(const CPoolString& listKey, const CPoolString& after) = 0;
  // The whole list; empty when there is none.
  virtual CKeyedRuleList GetKeyedRules(const CPoolString& listKey) = 0;
  // The stage of the first entry of the rule; kNoListStage when none.
  virtual uint32_t GetListEntryStage(const CPoolString& ruleKey, const CPoolString& listKey) = 0;
  // Appends the entry (creating the list).
  [[nodiscard]] virtual int32_t AddListEntry(const CPoolString& ruleKey, const CPoolString& listKey,
                                             uint32_t stage) = 0;
  // Removes every entry of the rule; a list left empty is deleted.
  [[nodiscard]] virtual int32_t RemoveListEntry(const CPoolString& ruleKey,
                                                const CPoolString& listKey) = 0;
  // Removes the rule from every list.
  [[nodiscard]] virtual int32_t RemoveRuleFromLists(const CPoolString& ruleKey) = 0;
  // A rule key not yet used as a list key.
  virtual CPoolString MakeFreshKey() = 0;

  virtual bool IsOpen() = 0;
  virtual bool IsModifiable() = 0;
  // Takes ownership of a member store: 0, or an error code. A plain store
  // takes no members: -1, and it changes nothing.
  [[nodiscard]] virtual int32_t AddMember(CRuleStore* store);

protected:
  int32_t m_sourceLanguage;
  int32_t m_targetLanguage;
  int32_t m_error = 0;
};

// A new store for the direction, owned by the caller, or null when the
// rule set cannot be opened (or memory fails). The rule set of the
// direction (ESGEN for English to Spanish, SEGEN for Spanish to English)
// stands alone when it may be changed, and is the one member of a
// composite store when its header marks it read-only.
CRuleStore* OpenRuleStore(int32_t sourceLanguage, int32_t targetLanguage);
