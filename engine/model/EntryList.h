// Entry lists: what a dictionary look-up found for a word or phrase, an
// ordered list of dictionary entries (record handles of translation items)
// with the two language numbers of the direction.
//
// CLexEntryList is the interface of every list; each of its operations has
// a default, so that every list kind answers every call. CEntryList is the
// plain list on which the others are built; CDictEntryList is the list the
// dictionaries fill. Lists are reached through the copy-on-write handles of
// EntryListRef.h.
//
// Terms: an entry is a phrase entry when its label is not empty; its
// phrase-aware part of speech is 11 (Phrase) for a phrase entry and its
// own otherwise; it is marked when its mark byte is not 0 (an entry whose
// handle holds no record counts as marked); it is a link entry when its
// base text begins with '@'. Unless said otherwise an operation on entry i
// first clamps i: an index at or past the end addresses entry 0.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PoolString.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/PosTable.h"

// A position record of a keyed list: eight 32-bit words, all zero when new.
struct CEntryPosition {
  int32_t words[8] = {};
};
static_assert(sizeof(CEntryPosition) == 32);

inline constexpr uint8_t kPhrasePos = kPosPhrase;
inline constexpr uint32_t kNoEntry = 255;  // FindPos, FindFirstNonPhrase: none

class CLexEntryList : public CEngineObject {
public:
  CLexEntryList() = default;
  CLexEntryList(const CLexEntryList& other) : m_error(other.m_error) {}
  CLexEntryList& operator=(const CLexEntryList&) = delete;

  virtual ~CLexEntryList();
  virtual CLexEntryList* Clone() const;  // none by default; null when memory fails

  // The operations of the interface (EntryListOps.def), each with its
  // default.
#define ENTRY_LIST_OTHER CLexEntryList
#define ENTRY_LIST_OP(result, Name, params, args, kind, fallback) \
  virtual result Name params ENTRY_LIST_CONST(kind);
#define ENTRY_LIST_OP_REQUIRED(result, Name, params, args, kind) \
  virtual result Name params ENTRY_LIST_CONST(kind) = 0;
#include "engine/model/EntryListOps.def"

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 1;

protected:
  int32_t m_error = 0;
};

// clang-format off
inline constexpr uint32_t kEntryListOpCount = 0
#define ENTRY_LIST_OTHER CLexEntryList
#define ENTRY_LIST_OP(result, Name, params, args, kind, fallback) +1
#define ENTRY_LIST_OP_REQUIRED(result, Name, params, args, kind) +1
#include "engine/model/EntryListOps.def"
    ;
// clang-format on
static_assert(kEntryListOpCount == 72, "the entry-list interface has 72 operations");

class CEntryList : public CLexEntryList {
public:
  CEntryList() = default;
  CEntryList(int32_t sourceLanguage, int32_t targetLanguage);
  CEntryList(const CEntryList& other) = default;

  ~CEntryList() override;
  CLexEntryList* Clone() const override;
  void Prepare() const override;
  uint32_t ResetBadIndex(uint32_t& index) const override;
  void ClampIndex(uint32_t& index) const override;
  void Reset() override;
  bool HasLinkEntry() const override;
  bool IsLinkEntry(uint32_t i) const override;
  bool HasEntryOfPos(uint8_t partOfSpeech) const override;
  bool IsEnglish() const override;
  int32_t GetLanguage() const override { return m_sourceLanguage; }
  int32_t GetTargetLanguage() const override { return m_targetLanguage; }
  bool RemoveMarkedEntries() override;
  bool KeepPos(uint8_t partOfSpeech) override;
  bool KeepPosWithAttrs(uint8_t partOfSpeech, const CAttrBitSet& attributes) override;
  bool MergeFrom(const CLexEntryList& other) override;
  bool MergeUnlessPresent(const CLexEntryList& other) override;
  void SetSingleEntry(const CPoolString& text) override;
  bool AddEntry(const CDictEntryRef& entry) override;
  bool SetEntry(uint32_t i, const CDictEntryRef& entry) override;
  bool SetEntryFrom(uint32_t i, const CLexEntryList& other, uint32_t j) override;
  bool EnsureCount(uint32_t n) override;
  uint32_t GetCount() const override;
  CPoolString GetFirstEntryText() const override;
  CPoolString GetFirstEntryKey() const override;
  CPoolString GetEntryText(uint32_t i, bool flag) const override;
  uint32_t FindPos(uint8_t partOfSpeech) const override;
  uint32_t FindFirstNonPhrase() const override;
  const CDictEntryRef& GetEntry(uint32_t i) const override;
  void SetEntryText(uint32_t i, const CPoolString& text) override;
  void SetEntryPos(uint32_t i, uint8_t partOfSpeech) override;
  void SetEntryFlag(uint32_t i, uint8_t flag) override;
  void SetEntryFeatures(uint32_t i, const CFeatureSet& features) override;
  void SetEntryFeature(uint32_t i, uint32_t k, uint8_t value) override;
  void SetEntryAttributes(uint32_t i, const CAttrBitSet& attributes) override;
  void SetEntryBaseText(uint32_t i, const CPoolString& text) override;
  void SetEntryMark(uint32_t i, uint8_t mark) override;
  uint8_t GetEntryPos(uint32_t i, bool phraseAware) const override;
  uint8_t GetEntryFlag(uint32_t i) const override;
  CFeatureSet GetEntryFeatures(uint32_t i) const override;
  uint8_t GetEntryFeature(uint32_t i, uint32_t k) const override;
  CAttrBitSet GetEntryAttributes(uint32_t i) const override;
  CPoolString GetEntryBaseText(uint32_t i) const override;
  uint8_t GetEntryMark(uint32_t i) const override;
  bool IsPhraseEntry(uint32_t i) const override;
  bool EntryHasAnyAttr(uint32_t i, const CAttrBitSet& attributes) const override;

  // The entries array, for the list kinds built on this one.
  const CGrowArray<CDictEntryRef>& GetEntries() const { return m_entries; }
  // The entries become copies of the given handles (records shared).
  void AssignEntries(const CGrowArray<CDictEntryRef>& entries) { m_entries = entries; }
  // True when a copy made from `source` lost entries for lack of memory.
  bool CopyFailed(const CEntryList& source) const;

protected:
  // Entry i after clamping; the array's empty element when the list is empty.
  const CDictEntryRef& ClampedEntry(uint32_t i) const;
  // Entry i after clamping for a change; null when the list has no entry.
  CDictEntryRef* WritableEntry(uint32_t i);
  // Phrase-aware part of speech of entry i (no clamping).
  uint8_t PhraseAwarePos(uint32_t i) const;
  bool IsMarked(uint32_t i) const { return m_entries.At(i).GetMarkByte() != 0; }
  bool IsPhrase(uint32_t i) const { return !m_entries.At(i).GetLabel().IsEmpty(); }
  // Whether some entry that is no phrase entry has the part of speech.
  bool HasNonPhraseOfPos(uint8_t partOfSpeech) const;

  CGrowArray<CDictEntryRef> m_entries;
  int32_t m_sourceLanguage = kLanguageNone;
  int32_t m_targetLanguage = kLanguageNone;
};

class CDictEntryList : public CEntryList {
public:
  CDictEntryList() = default;
  CDictEntryList(int32_t sourceLanguage, int32_t targetLanguage);
  CDictEntryList(const CDictEntryList& other) = default;

  ~CDictEntryList() override;
  CLexEntryList* Clone() const override;
  void ClearEntries() override;
  void CopyEntriesFrom(const CLexEntryList& other) override;
  void CopyEntriesTo(CLexEntryList& other) const override;
  uint32_t RemoveEntry(uint32_t i) override;
  void ResetEntry(uint32_t i) override;
};
