// Sets of texts over the string hash.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/StringIntHash.h"
#include "engine/base/TextItem.h"

// A counted, copy-on-write handle to a CStringIntHash of 4001 buckets.
// Copies share the table; a change first makes the handle's table its own
// (creating it when absent, cloning it when shared); the last handle frees
// the table. A table that cannot be had leaves the handle without one and
// its error word kerr::kOutOfMemory; reads then answer as for an empty table.
class CStringSetBody {
public:
  static constexpr uint32_t kBuckets = 4001;

  CStringSetBody() = default;
  CStringSetBody(const CStringSetBody& other);
  CStringSetBody& operator=(const CStringSetBody& other);
  ~CStringSetBody() { Release(); }

  // Replaces the table by a fresh, empty one with one reference.
  bool Create();
  // Drops this handle's reference; the handle is left without a table.
  void Release();

  bool Add(const CPoolString& key, uint32_t value);
  bool Remove(const CPoolString& key);
  // Empties the table.
  void Reset();
  // The value of the key, or kNone16.
  uint32_t Find(const CPoolString& key) const;
  bool Contains(const CPoolString& key) const { return Find(key) != kNone16; }

  // Keys by slot (free slots hold empty texts); empty without a table.
  const CPoolStringArray& GetKeys() const;
  const CStringIntHash* GetTable() const { return m_table; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }

private:
  bool Detach();
  void TakeTableError();

  int32_t m_error = kerr::kNone;
  CStringIntHash* m_table = nullptr;
};

// A set of texts, compared exactly. The capacity is recorded only (dictionary
// code passes a language number); the table always has 4001 buckets.
class CStringSet {
public:
  explicit CStringSet(uint32_t capacity);
  virtual ~CStringSet() = default;
  CStringSet(const CStringSet&) = default;
  CStringSet& operator=(const CStringSet&) = default;

  virtual bool Contains(const CPoolString& key) const;
  // Adds the key unless the set holds it; false for an empty key or when out
  // of memory.
  bool Add(const CPoolString& key);
  bool Remove(const CPoolString& key);
  void Clear();
  // Cuts the text at every '|', trims blanks from both ends of each piece and
  // adds every piece that is not empty.
  void AddList(const CPoolString& text);
  // The members in the order they took their slots, separated by '|'.
  CPoolString Join() const;

  // The members by slot; a removed member leaves an empty text.
  const CPoolStringArray& GetMembers() const { return m_body.GetKeys(); }
  uint32_t GetCapacity() const { return m_capacity; }
  // kerr::kOutOfMemory after a failed change.
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }

private:
  void TakeBodyError();

  int32_t m_error = kerr::kNone;
  uint32_t m_capacity;
  CStringSetBody m_body;
};

// The set, built with capacity 999 when the library loads, that stands in
// where a dictionary brings no set of its own. It is meant to stay empty.
CStringSet& GetSharedStringSet();
