// Copy-on-write handles of entry lists.
//
// The look-up hands one list to the word, its readings and the rules, and
// each holder may change its own view: a handle holds a counted reference
// to a list, forwards every list operation by name, and detaches (clones)
// the list before the changing ones. Without list, a forwarding operation
// does nothing and answers the list interface's default (0, empty text,
// 999 for the languages, the library's empty entry for GetEntry). An
// operation that takes another handle treats a handle without list as an
// empty list. The kinds differ only in the list they create.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/model/EntryList.h"
#include "engine/model/KeyedEntryList.h"

class CLexEntryRef : public CEngineObject {
public:
  CLexEntryRef() = default;
  CLexEntryRef(const CLexEntryRef& other);  // shares the list, copies the error word
  CLexEntryRef& operator=(const CLexEntryRef& other);

  // The handle's own operations, in the order of the interface.
  virtual ~CLexEntryRef();
  // A new handle of the same kind (NewObject; release with DeleteObject)
  // sharing the list; null when memory fails.
  virtual CLexEntryRef* CloneHandle() const = 0;
  virtual bool IsEmpty() const;
  // Stores a new list of the kind (count 1), or none when memory fails.
  virtual void CreateList() = 0;
  virtual void Release();
  virtual void Detach();

  // The list operations. Those that change the list detach first.
  virtual void Prepare() const;
  virtual uint32_t ResetBadIndex(uint32_t& index) const;
  virtual void ClampIndex(uint32_t& index) const;
  virtual void Reset();
  virtual bool HasLinkEntry() const;
  virtual bool IsLinkEntry(uint32_t i) const;
  virtual bool HasEntryOfPos(uint8_t partOfSpeech) const;
  virtual bool IsEnglish() const;
  virtual int32_t GetLanguage() const;
  virtual int32_t GetTargetLanguage() const;
  virtual bool RemoveMarkedEntries();
  virtual bool KeepPos(uint8_t partOfSpeech);
  virtual bool KeepPosWithAttrs(uint8_t partOfSpeech, const CAttrBitSet& attributes);
  virtual bool MergeFrom(const CLexEntryRef& other);
  virtual bool MergeUnlessPresent(const CLexEntryRef& other);
  virtual void SetSingleEntry(const CPoolString& text);
  virtual bool AddEntry(const CDictEntryRef& entry);
  virtual bool SetEntry(uint32_t i, const CDictEntryRef& entry);
  virtual bool SetEntryFrom(uint32_t i, const CLexEntryRef& other, uint32_t j);
  virtual bool EnsureCount(uint32_t n);
  virtual uint32_t GetCount() const;
  virtual CPoolString GetFirstEntryText() const;
  virtual CPoolString GetFirstEntryKey() const;
  virtual CPoolString GetWordText() const;
  virtual CPoolString GetEntryText(uint32_t i, bool flag) const;
  virtual uint32_t FindPos(uint8_t partOfSpeech) const;
  virtual uint32_t FindFirstNonPhrase() const;
  // The list's own handle of entry i, for reading: copy it to change it.
  virtual const CDictEntryRef& GetEntry(uint32_t i) const;
  virtual CPoolString GetEntryKeyText(uint32_t i) const;
  virtual void SetEntryText(uint32_t i, const CPoolString& text);
  virtual void SetEntryPos(uint32_t i, uint8_t partOfSpeech);
  virtual void SetEntryFlag(uint32_t i, uint8_t flag);
  virtual void SetEntryFeatures(uint32_t i, const CFeatureSet& features);
  virtual void SetEntryFeature(uint32_t i, uint32_t k, uint8_t value);
  virtual void SetEntryAttributes(uint32_t i, const CAttrBitSet& attributes);
  virtual void SetEntryBaseText(uint32_t i, const CPoolString& text);
  virtual void SetEntryMark(uint32_t i, uint8_t mark);
  virtual uint8_t GetEntryPos(uint32_t i, bool phraseAware) const;
  virtual uint8_t GetEntryFlag(uint32_t i) const;
  virtual CFeatureSet GetEntryFeatures(uint32_t i) const;
  virtual uint8_t GetEntryFeature(uint32_t i, uint32_t k) const;
  virtual CAttrBitSet GetEntryAttributes(uint32_t i) const;
  virtual CPoolString GetEntryBaseText(uint32_t i) const;
  virtual uint8_t GetEntryMark(uint32_t i) const;
  virtual bool IsPhraseEntry(uint32_t i) const;
  virtual bool EntryHasAnyAttr(uint32_t i, const CAttrBitSet& attributes) const;
  virtual uint8_t GetWordPos() const;
  virtual CAttrBitSet GetWordAttributes() const;
  virtual CPoolString GetWordBaseText() const;
  virtual bool OthersUnclassified() const;
  virtual void SetKeyText(const CPoolString& text);
  virtual CPoolString GetKeyText() const;
  virtual void SetSecondKeyText(const CPoolString& text);
  virtual bool HasSecondKeyText() const;
  virtual CPoolString GetSecondKeyText() const;
  virtual uint32_t GetPositionCount() const;
  virtual CEntryPosition GetPosition(uint32_t i) const;
  virtual bool SetPosition(uint32_t i, const CEntryPosition& position);
  virtual bool AddPosition(const CEntryPosition& position);
  virtual bool SelectByPos(uint8_t partOfSpeech);
  virtual void SelectEntry(uint32_t i);
  virtual bool SelectByText(const CPoolString& text);
  virtual bool SelectByPosAndText(const CPoolString& text, uint8_t partOfSpeech);
  virtual CDictEntryRef GetWordRecord() const;
  virtual bool HasWordRecord() const;
  virtual int32_t ExtraQuery1() const;
  virtual void ClearEntries();
  virtual void CopyEntriesFrom(const CLexEntryRef& other);
  // Changes the other handle's list, detaching that handle first.
  virtual void CopyEntriesTo(CLexEntryRef& other) const;
  virtual uint32_t RemoveEntry(uint32_t i);
  virtual void ResetEntry(uint32_t i);
  virtual int32_t ExtraQuery2() const;

  // The list itself, or null.
  CLexEntryList* GetList() const { return m_list; }
  // Releases the own list and holds `list` (made with NewObject; its count
  // becomes 1), or none when it is null.
  void AdoptList(CLexEntryList* list);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
  // The held list, or the empty list that answers every default.
  const CLexEntryList& Read() const;
  // Detaches; the held list, or the empty list when the detach made none.
  CLexEntryList& Write();

  CLexEntryList* m_list = nullptr;
};

// Creates a CEntryList.
class CEntryListRef : public CLexEntryRef {
public:
  CEntryListRef() = default;
  CEntryListRef(int32_t sourceLanguage, int32_t targetLanguage);
  CEntryListRef(const CEntryListRef& other) = default;
  CEntryListRef& operator=(const CEntryListRef& other) = default;
  ~CEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CDictEntryList: the handle the dictionaries fill.
class CTranslationRef : public CLexEntryRef {
public:
  CTranslationRef() = default;
  // The dictionaries pass 1 as creation value; it selects nothing more.
  CTranslationRef(int32_t creationValue, int32_t sourceLanguage, int32_t targetLanguage);
  CTranslationRef(const CTranslationRef& other) = default;
  CTranslationRef& operator=(const CTranslationRef& other) = default;
  ~CTranslationRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CKeyedEntryList.
class CKeyedEntryListRef : public CLexEntryRef {
public:
  CKeyedEntryListRef() = default;
  CKeyedEntryListRef(const CKeyedEntryListRef& other) = default;
  CKeyedEntryListRef& operator=(const CKeyedEntryListRef& other) = default;
  ~CKeyedEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CWordEntryList.
class CWordEntryListRef : public CLexEntryRef {
public:
  CWordEntryListRef() = default;
  CWordEntryListRef(int32_t sourceLanguage, int32_t targetLanguage);
  CWordEntryListRef(const CWordEntryListRef& other) = default;
  CWordEntryListRef& operator=(const CWordEntryListRef& other) = default;
  ~CWordEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;

  // Whether the list has a position record; does not detach.
  virtual bool HasPositions() const;
};
