// A table from texts to small numbers, with separate chaining kept in
// parallel arrays.
//
// Key slots hold the keys and their values; a free key slot holds an empty
// text and, as its value, the next free key slot. Chain cells 0 to
// buckets - 1 are the bucket heads, cells from the bucket count on are
// overflow cells; a cell's next is 0 for an empty cell, kNone16 for the last
// cell of its chain, otherwise the next cell. Freed key slots and overflow
// cells are reused before new ones are taken. kNone16 stands for "none"
// throughout, so key slots and cells stay below it.
//
// Keys compare exactly. The empty text is never a key (it marks free slots).
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"

class CStringIntHash : public CEngineObject {
public:
  explicit CStringIntHash(uint32_t buckets);
  CStringIntHash(const CStringIntHash&) = delete;
  CStringIntHash& operator=(const CStringIntHash&) = delete;

  // Empties the table; the free lists become empty.
  void Reset();

  // Adds the key with the value; a key already present keeps its first value.
  // False for an empty key, when the table is full, or out of memory (the
  // table is then emptied and its error word is kerr::kOutOfMemory).
  bool Add(const CPoolString& key, uint32_t value);
  // Whether the key was present.
  bool Remove(const CPoolString& key);
  // The value stored with the key, or kNone16.
  uint32_t Find(const CPoolString& key) const;
  // Bucket number of a key.
  uint32_t Hash(const CPoolString& key) const;

  // A table of the same bucket count holding every key with its value (and
  // this table's error word), on the heap; null when out of memory.
  [[nodiscard]] CStringIntHash* Clone() const;

  uint32_t GetBucketCount() const { return m_buckets; }
  // Keys by slot; free slots hold empty texts.
  const CPoolStringArray& GetKeys() const { return m_keys; }
  uint32_t GetKeySlotCount() const { return m_keys.GetCount(); }
  // Bucket cells plus every overflow cell taken so far.
  uint32_t GetCellCount() const;

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }

  // The count of handles sharing the table (see CStringSetBody).
  int32_t GetReferenceCount() const { return m_references; }
  void AddReference() { ++m_references; }
  // Answers the count left.
  int32_t DropReference() { return --m_references; }

private:
  // The cell of the key in its chain, or kNone16; previous gets the cell
  // before it (kNone16 for the bucket head).
  uint32_t FindCell(const CPoolString& key, uint32_t& previous) const;
  uint32_t TakeKeySlot(const CPoolString& key, uint32_t value);
  void FreeCell(uint32_t cell);
  bool Failed();

  int32_t m_error = kerr::kNone;
  int32_t m_references = 0;
  uint32_t m_buckets;
  CPoolStringArray m_keys;
  CGrowArray<uint32_t> m_values;
  CGrowArray<uint32_t> m_cellKey;
  CGrowArray<uint32_t> m_cellNext;
  uint32_t m_freeCellHead = kNone16;
  uint32_t m_freeKeyHead = kNone16;
};
