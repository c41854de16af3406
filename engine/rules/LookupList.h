// The sentence's look-up list as the lexical phrase stage reads it: one
// record per multi-word dictionary entry that the source look-up found in
// the sentence.
//
// The sentence text fills a definition list while its words are looked up
// (CLexiconRef::LookupText) and keeps a CScannedLookupList made from it;
// the rules pass hands that list to the rule machine
// (CRuleMachine::SetLookupList). Tests give lists of their own.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/TranslationTextScanner.h"
#include "engine/model/WordAlternatives.h"

// A record is a scanner over the entry's translation text: Restart puts it
// before the first item, Next reads the next item (false past the last).
class CLookupRecord {
public:
  virtual ~CLookupRecord() = default;

  // Number of words of the phrase.
  virtual uint8_t GetWordCount() const = 0;
  virtual void Restart() = 0;
  virtual bool Next() = 0;
  // Text of the item the scanner stands on, and whether it is marked.
  virtual CPoolString GetItem() const = 0;
  virtual bool IsItemMarked() const = 0;
  // The entry's word with its readings.
  virtual CWordRef GetWord() const = 0;
  // The items from a restart, kept once, when the record has them (the
  // phrase stage then reads them there); null otherwise.
  virtual const CPhraseScan* GetScan() const { return nullptr; }
};

// A list of records, shared through CLookupListRef (the last handle
// destroys it).
class CLookupList : public CEngineObject {
public:
  CLookupList() = default;
  CLookupList(const CLookupList&) = delete;
  CLookupList& operator=(const CLookupList&) = delete;
  virtual ~CLookupList() = default;

  virtual uint32_t GetCount() const = 0;
  // Null past the count.
  virtual CLookupRecord* GetRecord(uint32_t index) = 0;

  uint32_t AddReference() { return ++m_references; }
  uint32_t DropReference() { return --m_references; }

private:
  uint32_t m_references = 0;
};

// Counted handle of a look-up list; copies share the list.
class CLookupListRef {
public:
  CLookupListRef() = default;
  // Takes a list fresh from NewObject; null leaves the handle empty with
  // error kerr::kOutOfMemory.
  explicit CLookupListRef(CLookupList* list);
  CLookupListRef(const CLookupListRef& other);
  CLookupListRef& operator=(const CLookupListRef& other);
  ~CLookupListRef() { Release(); }

  void Release();
  bool IsEmpty() const { return m_list == nullptr; }
  CLookupList* Get() const { return m_list; }
  // Records of the list; 0 without one.
  uint32_t GetCount() const { return m_list != nullptr ? m_list->GetCount() : 0; }

  int32_t GetError() const { return m_error; }

private:
  int32_t m_error = 0;
  CLookupList* m_list = nullptr;
};

// The records of a definition list, each reading its definition's scan:
// the items the definition's scanner gives from a restart, kept once for
// every definition of the entry. The phrase's word count is the scanner's
// source item count; Next is false past the items read.
class CScannedLookupList : public CLookupList {
public:
  // Copies the definitions; without memory for them the list has no
  // records and its error word becomes kerr::kOutOfMemory.
  explicit CScannedLookupList(const CDefEntryListRef& definitions);
  ~CScannedLookupList() override;
  CScannedLookupList(const CScannedLookupList&) = delete;
  CScannedLookupList& operator=(const CScannedLookupList&) = delete;

  uint32_t GetCount() const override { return m_count; }
  CLookupRecord* GetRecord(uint32_t index) override;
  int32_t GetError() const { return m_error; }

private:
  class CRecord : public CLookupRecord, public CEngineObject {
  public:
    explicit CRecord(const CPhraseDefinition& definition) : m_definition(definition) {}
    uint8_t GetWordCount() const override { return m_definition.GetSourceCount(); }
    void Restart() override { m_next = 0; }
    bool Next() override;
    CPoolString GetItem() const override;
    bool IsItemMarked() const override;
    CWordRef GetWord() const override { return m_definition.GetWord(); }
    const CPhraseScan* GetScan() const override { return m_definition.GetScan(); }

  private:
    CPhraseDefinition m_definition;
    uint32_t m_next = 0;
  };

  // The records, made in one block.
  CRecord* m_records = nullptr;
  uint32_t m_count = 0;
  int32_t m_error = 0;
};
