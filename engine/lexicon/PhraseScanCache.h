// The lexicon's memory of the phrase entries it scanned: the scan of a
// phrase entry's text by the entry's headword, part of speech, flag byte,
// label and base text, so that a phrase entry met again (common words
// carry hundreds of them, and come back in every sentence) is not scanned
// again. At most capacity scans; when it is full, the next new one empties
// it first.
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
class CStringIntHash;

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
  uint32_t m_capacity;
  CStringIntHash* m_table = nullptr;
  CGrowArray<CPhraseScan*> m_scans;
  bool m_haveChangeCount = false;
  uint32_t m_changeCount = 0;
  uint32_t m_writeGeneration = 0;
};
