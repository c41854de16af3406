// The rule store's memory of its keyed-list look-ups: the list a key gave
// (none for an absent key) with the error word the look-up left, so that a
// key the rule machine asks for in every sentence is answered without
// reading the store. At most capacity keys; when it is full, the next new
// key empties it first.
//
// The store empties it whenever its own generation or the write
// generation of the record files has moved since it last looked, so that
// no answer outlives a change of a list, whichever store made it.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/rules/KeyedRuleEntry.h"

class CStringIntHash;

inline constexpr uint32_t kKeyedListCacheSize = 4000;

class CKeyedListCache {
public:
  // At most capacity keys (below 65,535).
  explicit CKeyedListCache(uint32_t capacity = kKeyedListCacheSize);
  ~CKeyedListCache();
  CKeyedListCache(const CKeyedListCache&) = delete;
  CKeyedListCache& operator=(const CKeyedListCache&) = delete;

  // Empties the cache when either generation differs from the ones it last
  // saw, and remembers them.
  void MatchGenerations(uint32_t generation, uint32_t writeGeneration);
  // The cached answer of the key: true with the list and the error word.
  bool Find(const CPoolString& key, CKeyedRuleList& list, int32_t& error) const;
  // Keeps the answer of the key; nothing when memory fails.
  void Add(const CPoolString& key, const CKeyedRuleList& list, int32_t error);
  void Clear();

  uint32_t GetUsedCount() const { return m_lists.GetCount(); }

private:
  uint32_t m_capacity;
  CStringIntHash* m_table = nullptr;
  CGrowArray<CKeyedRuleList> m_lists;
  CGrowArray<int32_t> m_errors;
  bool m_haveGenerations = false;
  uint32_t m_generation = 0;
  uint32_t m_writeGeneration = 0;
};
