// Caches of what rule frames load from a rule store: compiled procedures by
// ruleset name (CRulesetCache) and keyed rule lists by list key
// (CKeyedRuleCache), each for one direction.
//
// A cache key is the name followed by the language letters of the source
// and the target language ("main" of the English-to-Spanish store is
// "mainES"). Every record belongs to the store generation the cache keeps;
// a higher generation empties the cache, so nothing is answered from rules
// that have changed since.
//
// The caches outlive the rules passes and machines that use them; the one
// thread that enters the engine uses them.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/StringSet.h"
#include "engine/rules/KeyedRuleEntry.h"
#include "engine/rules/RuleProcedure.h"

// "<name><source letter><target letter>".
CPoolString RuleCacheKey(const CPoolString& name, int32_t source, int32_t target);

class CRulesetCache : public CEngineObject {
public:
  CRulesetCache();
  CRulesetCache(const CRulesetCache&) = delete;
  CRulesetCache& operator=(const CRulesetCache&) = delete;
  ~CRulesetCache() = default;

  // Forgets every record (dropping its procedure reference); generation 0.
  void Clear();
  // Clears when g is above the cache's generation. The new generation is
  // taken by the next Add.
  void CheckGeneration(uint32_t g);

  bool Contains(const CPoolString& name, int32_t source, int32_t target) const;
  // A reference sharing the cached procedure; empty, without error, when
  // the key is absent.
  CRuleProcedureRef Get(const CPoolString& name, int32_t source, int32_t target) const;
  // Enters the procedure for generation g, clearing first when the cache
  // holds records of a lower generation. A key already present takes the
  // new procedure. Refuses (false, nothing changes) an empty reference or
  // a procedure with an error word, so a procedure that failed to load is
  // never answered from the cache. False also when memory fails: the cache
  // is then empty and the name is loaded again next time.
  bool Add(const CPoolString& name, const CRuleProcedureRef& procedure, int32_t source,
           int32_t target, uint32_t g);

  uint32_t GetGeneration() const { return m_generation; }
  uint32_t GetCount() const { return m_records.GetCount(); }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  struct SRecord {
    CRuleProcedureRef procedure;
    int32_t source = 0;
    int32_t target = 0;
  };

  int32_t m_error = 0;
  CGrowArray<SRecord> m_records;
  CStringSetBody m_index;
  uint32_t m_generation = 0;
};

class CKeyedRuleCache : public CEngineObject {
public:
  CKeyedRuleCache();
  CKeyedRuleCache(const CKeyedRuleCache&) = delete;
  CKeyedRuleCache& operator=(const CKeyedRuleCache&) = delete;
  ~CKeyedRuleCache() = default;

  void Clear();
  void CheckGeneration(uint32_t g);
  bool Contains(const CPoolString& key, int32_t source, int32_t target) const;
  // A copy of the cached list; an empty list when the key is absent.
  CKeyedRuleList Get(const CPoolString& key, int32_t source, int32_t target) const;
  // Stores a copy of the list for generation g, as CRulesetCache::Add. A
  // list holding an error word is refused.
  bool Add(const CPoolString& key, const CKeyedRuleList& list, int32_t source, int32_t target,
           uint32_t g);

  uint32_t GetGeneration() const { return m_generation; }
  uint32_t GetCount() const { return m_records.GetCount(); }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  struct SListBody;
  // A counted share of one stored list, so that records copy without
  // copying (or failing to copy) their lists.
  class CListShare {
  public:
    CListShare() = default;
    explicit CListShare(SListBody* body);
    CListShare(const CListShare& other);
    CListShare& operator=(const CListShare& other);
    ~CListShare();
    const CKeyedRuleList* List() const;

  private:
    SListBody* m_body = nullptr;
  };
  struct SRecord {
    CListShare list;
    int32_t source = 0;
    int32_t target = 0;
  };

  int32_t m_error = 0;
  CGrowArray<SRecord> m_records;
  CStringSetBody m_index;
  uint32_t m_generation = 0;
};
