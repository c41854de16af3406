// The lexicon's memory of the entry lists that its word look-ups found: at
// most 200 answers, the least recently used giving way, so that a word met
// again is answered without asking the dictionaries.
//
// An item is a copy of the entry-list handle, which shares the list with
// the look-up that found it; a later change of either side unshares it
// first, so neither changes the other. The key is the word exactly as given
// (no folding of case or accents) followed by one character per look-up
// option: '0' when it is set, '1' when it is not.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/StringCache.h"

class CLexEntryRef;

inline constexpr uint32_t kWordLookupCacheSize = 200;

class CWordLookupCache {
public:
  // At most capacity answers (below 65,535).
  explicit CWordLookupCache(uint32_t capacity = kWordLookupCacheSize);
  ~CWordLookupCache();
  CWordLookupCache(const CWordLookupCache&) = delete;
  CWordLookupCache& operator=(const CWordLookupCache&) = delete;

  // On a hit the entries share the cached list, the item becomes the most
  // recently used and the answer is true; otherwise false and the entries
  // stay as they were.
  // The mark stored with the list (see Add) comes back through mark when
  // it is given.
  bool Find(const CPoolString& word, bool optionA, bool optionB, CLexEntryRef& entries,
            uint8_t* mark = nullptr);
  // Stores a copy of the handle under the key: a new key in a free place or
  // in that of the least recently used item; a cached key takes the new
  // handle. False when memory fails.
  // The mark is a byte the look-up keeps with its answer (the lexicon's
  // clitic mark), given back by Find.
  bool Add(const CPoolString& word, bool optionA, bool optionB, const CLexEntryRef& entries,
           uint8_t mark = 0);
  // Drops every item; the cache stays usable.
  void Clear();

  // Empties the cache when the change count of the dictionaries it answers
  // for, or the store's write generation, differs from the one it last saw,
  // and remembers the new ones. The lexicon calls it before Find, so that no
  // answer outlives a change of the dictionary set or order, nor a write to
  // a dictionary that reached a member without passing the list.
  void MatchChangeCount(uint32_t changeCount, uint32_t writeGeneration = 0);

  uint32_t GetUsedCount() const { return m_cache.GetUsedCount(); }

  // The key of a look-up.
  static CPoolString MakeKey(const CPoolString& word, bool optionA, bool optionB);

private:
  CStringCache m_cache;
  bool m_haveChangeCount = false;
  uint32_t m_changeCount = 0;
  uint32_t m_writeGeneration = 0;
};
