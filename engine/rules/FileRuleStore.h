// The rule store over the rule files of one direction.
//
// Files (D the direction word "engspa" or "spaeng", N the rule-set name,
// both completed with the data folder; the member names use the bare N):
//   superfile       D ".RUL"
//   ruleset names   N ".RGD"/".RGI", a member of the superfile (opened as
//                   files of their own when they exist so; the store is then
//                   not open, since the other members live only in the
//                   superfile)
//   rule sources    D ".RUL!" N ".RSD"/".RSI"
//   rule images     D ".RUL!" N ".RBD"/".RBI"
//   keyed lists     D ".RUL!" N ".RKD"/".RKI"
// The names file carries the header fields "version" and "modifiable"; a
// set whose "modifiable" is exactly "0" is read-only, and the store then
// refuses every change with kerr::kRuleSetReadOnly.
//
// A store constructed where no set exists is not open; its first
// AddRulesetName creates the whole set under the names above, so that it
// opens again later. A superfile that holds the names file but lacks
// members gets them the same way. Until then, an operation that needs a
// file that is missing or not open fails with kerr::kRuleStoreNotOpen
// rather than answering as if the file were empty.
//
// Every operation that adds, replaces or deletes a record adds 1 to the
// generation just before the file is asked to write or delete.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/rules/KeyedListCache.h"
#include "engine/rules/RuleFileRecord.h"
#include "engine/rules/RuleStore.h"

// The version text of every rule file.
inline constexpr char kRuleFileVersion[] = "Dravenlok Linguistic Rules Version CT1.02";

class CFileRuleStore : public CRuleStore {
public:
  // Opens the set of that bare name (ESGEN, SEGEN) in the data folder.
  CFileRuleStore(const CPoolString& setName, int32_t sourceLanguage, int32_t targetLanguage);
  // Destroys the names, keyed, source and image files, which closes them.
  ~CFileRuleStore() override;

  uint32_t GetGeneration() override { return m_generation; }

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
  // "_key#" and the decimal text of a random number n, or of n + 1, n + 2,
  // ... (wrapping from 2147483647 to -2147483648) while that key names a
  // list already.
  CPoolString MakeFreshKey() override;

  // All four files exist and are open.
  bool IsOpen() override;
  // False exactly when the header field "modifiable" is "0".
  bool IsModifiable() override;

  // The source of the random numbers fresh keys start from (by default a
  // generator seeded from the clock); answers the one it replaces.
  using RandomSource = int32_t (*)();
  static RandomSource SetRandomSource(RandomSource source);

  // The set name completed with the data folder.
  const CPoolString& GetSetName() const { return m_setName; }

private:
  enum class EScan { kRuleset, kRule };

  // Ends the access bracket of a file that Begin opened.
  class CAccess {
  public:
    CAccess(CRecordFile* file, bool open) : m_file(file), m_open(open) {}
    CAccess(const CAccess&) = delete;
    CAccess& operator=(const CAccess&) = delete;
    ~CAccess() {
      if (m_open)
        m_file->EndUpdate();
    }
    explicit operator bool() const { return m_open; }

  private:
    CRecordFile* m_file;
    bool m_open;
  };

  // --- Access to a file, with the error word ---
  // Keeps the code as the operation's first failure.
  void Fail(int32_t code);
  // Takes the file's error word (and sets it to 0); answers it.
  int32_t Take(CRecordFile* file);
  // Opens the access bracket; false (with the error) when the file is
  // missing or refuses.
  bool Begin(CRecordFile* file);
  // Clears a code 2 or 3 that ended a look-up normally.
  void ClearMiss();
  // False, with kerr::kRuleSetReadOnly, for a read-only set.
  bool MayChange();

  // Finds the key; false with the file's code when it is absent.
  bool FindKey(CRecordFile* file, const CPoolString& key);
  // FindKey, and the key found must be the text exactly; a different one
  // answers false with `differs` set (and no error).
  bool FindExact(CRecordFile* file, const CPoolString& key, bool& differs);
  // Reads the current record into the file's buffer.
  bool ReadCurrent(CRecordFile* file);
  // Makes current the first key greater than after (false at the end).
  bool StepAfter(CRecordFile* file, const CPoolString& after);
  // Finds the rule exactly and reads its source record.
  bool ReadRule(const CPoolString& ruleKey, bool& differs);
  // From the current source record on (when `more`), the first rule of
  // the ruleset (of any for an empty name).
  CPoolString ScanRules(const CPoolString& name, bool more);
  // ReadRule, where a key that differs is not found (error 3).
  bool LookUpRule(const CPoolString& ruleKey);
  // Whether the file holds the key; an absent key is no error.
  bool HasKey(CRecordFile* file, const CPoolString& key);
  // Deletes the record of the key from the file (its buffer `record`) when
  // the key is there; the error word tells of a failure.
  void DeleteKeyed(CRecordFile* file, CRuleFileRecord& record, const CPoolString& key);

  // --- Set-up ---
  CPoolString MemberName(const char* extension) const;
  // Opens the three members inside the names file's superfile.
  void OpenMembers();
  // Creates the whole set; false with the error of the failing step.
  bool CreateSet();
  // Creates the members that are not open inside the names file's
  // superfile.
  bool CreateMissingMembers();
  void DeleteMembers();

  // --- Steps shared by operations ---
  int32_t SetRule(const CPoolString& ruleKey, const CPoolString* text, const int32_t* kind);
  int32_t StoreRule(const CPoolString& name, const CPoolString& ruleKey, const CPoolString& text,
                    int32_t kind, bool lock);
  // DeleteImage whose result counts only when it is neither 0 nor 3 and
  // nothing failed before.
  void DropImage(const CPoolString& ruleKey);
  int32_t Compile(const CPoolString& ruleKey, const CPoolString& text, int32_t kind,
                  const CPoolString& rulesetName, bool listing);
  bool StoreImage(const CPoolString& ruleKey, const CBlockDyn& image,
                  const CPoolString& rulesetName, int32_t kind, int32_t code);
  void Lock(const CPoolString& ruleKey);

  // --- Keyed lists ---
  // The keyed list of the key as the file holds it.
  CKeyedRuleList ReadKeyedRules(const CPoolString& listKey);
  // Reads the list unless the keyed record holds it already (`useBuffer`).
  bool ReadList(const CPoolString& listKey, bool useBuffer);
  // Reads the current list into the keyed record.
  bool ReadCurrentList();
  // Stores the keyed record, or deletes it when its list is empty.
  void WriteList();
  // The ruleset name of an existing rule (empty for a rule without source
  // text); false when the rule cannot be read. Leaves the error word alone.
  bool RulesetOfRule(const CPoolString& ruleKey, CPoolString& name);
  bool ListMatches(EScan scan, const CPoolString& value);
  // Scans the lists from the first (after empty and `first`) or from the
  // one behind after.
  CPoolString ScanLists(EScan scan, const CPoolString& value, bool first, const CPoolString& after);

  CIsamRecordFile* m_names = nullptr;
  CIsamRecordFile* m_sources = nullptr;
  CIsamRecordFile* m_images = nullptr;
  CIsamRecordFile* m_lists = nullptr;
  CRuleNameRecord m_nameRecord;
  CRuleSourceRecord m_sourceRecord;
  CRuleImageRecord m_imageRecord;
  CKeyedRuleRecord m_listRecord;
  // The keyed record holds the stored list of its key (after a good read or
  // write); the look-ups marked so may then answer from it.
  bool m_listRecordValid = false;
  CHeaderFieldList m_fields;
  CPoolString m_bareName;
  CPoolString m_setName;
  CPoolString m_directionWord;
  CPoolString m_compileMessage;
  int32_t m_compileLine = 0;
  uint32_t m_generation = 0;
  // The answers of GetKeyedRules, which the rule machine asks for every
  // key of every sentence.
  CKeyedListCache m_listCache;
};
