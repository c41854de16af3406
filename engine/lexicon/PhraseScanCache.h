// The lexicon's memory of the phrase entries it scanned: the scan of a
// phrase entry's text by the entry's headword, part of speech, flag byte,
// label and base text, so that a phrase entry met again (common words
// carry hundreds of them, and come back in every sentence) is not scanned
// again. At most capacity scans; when it is full, the next new one empties
// it first.
//
// The key is kept field by field beside its scan and found through an
// open-addressed table of hashes over the fields, so a look-up makes no
// key text and allocates nothing.
//
// A scan follows from its key alone, so no answer can be stale; the
// lexicon still empties the cache with its other caches when the
// dictionaries change, so that scans of entries no longer there do not
// stay.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

class CPhraseScan;

inline constexpr uint32_t kPhraseScanCacheSize = 6000;

class CPhraseScanCache {
public:
  // At most capacity scans (below 65,535).
  explicit CPhraseScanCache(uint32_t capacity = kPhraseScanCacheSize);
  ~CPhraseScanCache();
  CPhraseScanCache(const CPhraseScanCache&) = delete;
  CPhraseScanCache& operator=(const CPhraseScanCache&) = delete;

  // The scan of the phrase entry: the cached one, or a new one, kept;
  // null when memory fails. The cache holds its own reference; a scan it
  // could not keep has none, so the caller takes one at once
  // (CPhraseDefinition does).
  CPhraseScan* Get(int32_t language, const CPoolString& headword, uint8_t partOfSpeech,
                   uint8_t flagByte, const CPoolString& label, const CPoolString& baseText);
  void Clear();
  // Empties the cache when the change count or write generation differs
  // from the one it last saw, and remembers the new ones.
  void MatchChangeCount(uint32_t changeCount, uint32_t writeGeneration);

  uint32_t GetUsedCount() const { return m_scans.GetCount(); }

private:
  // The slot of the scan under the key, or kNone16; where holds the table
  // cell the key is in, or the free cell it would go to.
  uint32_t Find(uint32_t hash, const CPoolString& headword, uint8_t partOfSpeech,
                uint8_t flagByte, const CPoolString& label, const CPoolString& baseText,
                uint32_t& where) const;

  uint32_t m_capacity;
  // Cells of slot + 1 (0 free), a power of two at least twice the capacity.
  CGrowArray<uint16_t> m_table;
  uint32_t m_mask = 0;
  // By slot: the scan and the fields of its key.
  CGrowArray<CPhraseScan*> m_scans;
  CGrowArray<uint32_t> m_hashes;
  CGrowArray<uint16_t> m_kinds;
  CGrowArray<CPoolString> m_headwords;
  CGrowArray<CPoolString> m_labels;
  CGrowArray<CPoolString> m_baseTexts;
  bool m_haveChangeCount = false;
  uint32_t m_changeCount = 0;
  uint32_t m_writeGeneration = 0;
};
