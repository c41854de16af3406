// The small caches of dictionary-query results that let the element calls
// of a count-then-elements enumeration answer from the record that the
// count call built: attribute lists of a part of speech, inflection codes
// of a headword, and generated word forms of a lemma.
//
// A cache record is a growable array of elements with its key fields,
// shared by counted handles: the cache's own handle and those of callers
// that built it or got it from Find. A record pushed out of a full cache
// lives on until its last handle is released.
//
// A cache holds at most its maximum of handles, the oldest first. Find
// walks from the newest to the oldest and moves a hit to the newest end;
// Add drops the oldest when the cache is full and appends. Add does not look
// for an equal record: callers add only after a failed Find.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/FormEntry.h"
#include "engine/model/AttrNameEntry.h"
#include "engine/model/CountedBody.h"

// Number of records each of the engine's query caches keeps.
inline constexpr uint32_t kQueryCacheEntries = 20;

// The element array, error word and reference count of a cache record.
// Out-of-memory errors of the array reach the record's error word.
template <typename Element>
class TCacheRecord : public CEngineObject {
public:
  TCacheRecord() { m_elements.SetExternalError(&m_error); }
  TCacheRecord(const TCacheRecord&) = delete;
  TCacheRecord& operator=(const TCacheRecord&) = delete;

  bool Append(const Element& element) { return m_elements.Append(element); }
  uint32_t GetCount() const { return m_elements.GetCount(); }
  // The array's zero element past the end.
  const Element& At(uint32_t index) const { return m_elements.At(index); }

  int32_t m_error = 0;
  int32_t m_refCount = 0;
  CGrowArray<Element> m_elements;

protected:
  // Copies the elements and then the error word of `other`; false when
  // the copy runs out of memory.
  bool CopyElementsFrom(const TCacheRecord& other) {
    m_elements = other.m_elements;
    if (m_elements.GetCount() != other.m_elements.GetCount())
      return false;
    m_error = other.m_error;
    return true;
  }
};

// Counted handle of a cache record. Copies share the record; the last
// release destroys it. A record that cannot be made leaves the handle empty
// with error word 0.
template <typename Record>
class TCacheRecordRef {
public:
  TCacheRecordRef() = default;
  TCacheRecordRef(const TCacheRecordRef& other) : m_error(other.m_error), m_record(other.m_record) {
    ShareBody(m_record);
  }
  TCacheRecordRef& operator=(const TCacheRecordRef& other) {
    if (m_record == other.m_record)
      return *this;
    m_error = other.m_error;
    AssignBody(m_record, other.m_record);
    return *this;
  }
  ~TCacheRecordRef() { Release(); }

  void Release() { DropBody(m_record); }
  bool IsEmpty() const { return m_record == nullptr; }
  Record* GetRecord() const { return m_record; }
  // 0 through an empty handle.
  uint32_t GetCount() const { return m_record != nullptr ? m_record->GetCount() : 0; }

  int32_t m_error = 0;

protected:
  // Holds the new record (count 1) in place of the old one; a null record
  // leaves the handle empty.
  void Adopt(Record* record) {
    Release();
    if (record != nullptr) {
      record->m_refCount = 1;
      m_record = record;
    }
  }

  Record* m_record = nullptr;
};

// The bounded, oldest-first array of handles that every query cache is.
template <typename Ref>
class TQueryCache {
public:
  explicit TQueryCache(uint32_t maxEntries = kQueryCacheEntries) : m_maxEntries(maxEntries) {}
  TQueryCache(const TQueryCache&) = delete;
  TQueryCache& operator=(const TQueryCache&) = delete;

  // Drops the oldest handle when the cache is full and appends this one.
  // False, and nothing stored, for an empty handle, a cache of no room, or
  // when memory fails.
  bool Add(const Ref& handle) {
    if (handle.IsEmpty() || m_maxEntries == 0)
      return false;
    while (m_entries.GetCount() >= m_maxEntries)
      m_entries.RemoveAt(0);
    if (m_entries.Append(handle))
      return true;
    m_entries.ClearError();  // the cache is emptied, but stays usable
    return false;
  }

  uint32_t GetCount() const { return m_entries.GetCount(); }
  uint32_t GetMaxEntries() const { return m_maxEntries; }
  // The handle at index (0 the oldest); an empty handle past the end.
  const Ref& At(uint32_t index) const { return m_entries.At(index); }

protected:
  // The newest handle whose record satisfies `matches` goes to `out` and
  // becomes the newest; false, and `out` untouched, when none does.
  template <typename Matches>
  bool FindWhere(Matches matches, Ref& out) {
    for (uint32_t i = m_entries.GetCount(); i-- > 0;) {
      const Ref& entry = m_entries.At(i);
      if (entry.IsEmpty() || !matches(*entry.GetRecord()))
        continue;
      const Ref hit = entry;
      out = hit;
      m_entries.RemoveAt(i);
      m_entries.Append(hit);  // the removal left the slot free
      return true;
    }
    return false;
  }

private:
  uint32_t m_maxEntries;
  CGrowArray<Ref> m_entries;
};

// ---------------------------------------------------------------------------
// Attribute lists of a part of speech

class CPosAttrList : public TCacheRecord<CAttrNameEntry> {
public:
  CPosAttrList() = default;
  CPosAttrList(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
               uint32_t interfaceLanguage);
  // A new record with the elements, key and error word; null when memory
  // fails.
  CPosAttrList* Clone() const;
  // The part of speech against the low byte of the asked one; the three
  // languages exactly.
  bool Matches(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
               uint32_t interfaceLanguage) const;

  uint32_t m_partOfSpeech = 0;  // holds a byte
  int32_t m_sourceLanguage = 0;
  int32_t m_targetLanguage = 0;
  uint32_t m_interfaceLanguage = 0;  // Windows language id
};

class CPosAttrListRef : public TCacheRecordRef<CPosAttrList> {
public:
  CPosAttrListRef() = default;
  // A new empty list with that key.
  CPosAttrListRef(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                  uint32_t interfaceLanguage);
  // A new empty list with a zero key.
  void Create();
};

class CPosAttrListCache : public TQueryCache<CPosAttrListRef> {
public:
  using TQueryCache::TQueryCache;
  bool Find(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
            uint32_t interfaceLanguage, CPosAttrListRef& out);
};

// ---------------------------------------------------------------------------
// Inflection codes of a headword

// Gender kinds of an inflection query; any other value means none.
inline constexpr int32_t kGenderMasculine = 1;
inline constexpr int32_t kGenderFeminine = 2;
inline constexpr int32_t kGenderNeuter = 3;
inline constexpr int32_t kGenderBoth = 4;

class CInflectionCacheEntry : public TCacheRecord<CFormEntry> {
public:
  CInflectionCacheEntry() = default;
  CInflectionCacheEntry(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind,
                        int32_t sourceLanguage, uint32_t interfaceLanguage);
  CInflectionCacheEntry* Clone() const;
  // The word byte for byte, the rest exactly.
  bool Matches(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind,
               int32_t sourceLanguage, uint32_t interfaceLanguage) const;

  CPoolString m_word;
  uint8_t m_partOfSpeech = 0;
  int32_t m_genderKind = kGenderNeuter;
  int32_t m_sourceLanguage = 0;
  uint32_t m_interfaceLanguage = 0;
};

class CInflectionCacheEntryRef : public TCacheRecordRef<CInflectionCacheEntry> {
public:
  CInflectionCacheEntryRef() = default;
  // Holds a new empty record with that key (none when memory fails).
  void Create(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind,
              int32_t sourceLanguage, uint32_t interfaceLanguage);
};

class CInflectionCache : public TQueryCache<CInflectionCacheEntryRef> {
public:
  using TQueryCache::TQueryCache;
  bool Find(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind,
            int32_t sourceLanguage, uint32_t interfaceLanguage, CInflectionCacheEntryRef& out);
};

// ---------------------------------------------------------------------------
// Generated word forms of a lemma

class CWordFormCacheEntry : public TCacheRecord<CPoolString> {
public:
  CWordFormCacheEntry() = default;
  CWordFormCacheEntry(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
                      const CNamedValuesList& attributeNames, int32_t language);
  CWordFormCacheEntry* Clone() const;
  // The word byte for byte, the attribute names entry by entry in their
  // order, the rest exactly.
  bool Matches(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
               const CNamedValuesList& attributeNames, int32_t language) const;

  CPoolString m_word;
  uint8_t m_partOfSpeech = 0;
  uint8_t m_class = 0;
  int32_t m_language = 0;
  CNamedValuesList m_attributeNames;
};

class CWordFormCacheEntryRef : public TCacheRecordRef<CWordFormCacheEntry> {
public:
  CWordFormCacheEntryRef() = default;
  // Holds a new empty record with that key (none when memory fails,
  // including a copy of the names that cannot be had).
  void Create(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
              const CNamedValuesList& attributeNames, int32_t language);
};

class CWordFormCache : public TQueryCache<CWordFormCacheEntryRef> {
public:
  using TQueryCache::TQueryCache;
  bool Find(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
            const CNamedValuesList& attributeNames, int32_t language, CWordFormCacheEntryRef& out);
};
