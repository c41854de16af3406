// A bounded cache of objects by text, evicting the least recently used.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/StringSet.h"
#include "engine/base/TextItem.h"

// An object the cache can hold. Objects are made with NewObject and the cache
// destroys the ones it holds with DeleteObject.
class CCachedObject : public CEngineObject {
public:
  virtual ~CCachedObject() = default;
  // The object to keep: what the cache stores for a new key, and what it hands
  // out on a hit. Usually a fresh copy, which its receiver then owns; null
  // when none can be made.
  virtual CCachedObject* ObjectToKeep() = 0;
};

// Slots are linked in use order, most recently used first. A new key takes
// the next slot never used, or, when all are in use, the least recently used
// slot, whose object is destroyed.
class CStringCache {
public:
  explicit CStringCache(uint32_t capacity);
  ~CStringCache();
  CStringCache(const CStringCache&) = delete;
  CStringCache& operator=(const CStringCache&) = delete;

  // Destroys every cached object and empties every slot.
  void Clear();

  // On a hit: object = the cached object's ObjectToKeep (owned by the caller
  // when that is a copy), the slot becomes the most recently used, true.
  // Otherwise object = null and false. A key that is cached but whose
  // ObjectToKeep fails also answers false, with the error word 3000: check
  // the error before adding an object for the key, since Add of a cached key
  // takes the object itself.
  bool Find(const CPoolString& key, CCachedObject*& object);

  // A new key stores object->ObjectToKeep(); the caller keeps object.
  // A key already cached keeps its slot and takes object itself, which the
  // cache then owns; the object it held before is destroyed unless it is the
  // same one. False for a null object, an empty key, a cache of no slots, or
  // out of memory.
  bool Add(const CPoolString& key, CCachedObject* object);

  // Makes the slot the most recently used.
  void MoveToFront(uint32_t slot);

  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetUsedCount() const { return m_used; }
  // kNone16 when the cache is empty.
  uint32_t GetMostRecentSlot() const { return m_front; }
  uint32_t GetLeastRecentSlot() const { return m_back; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }

private:
  void Unlink(uint32_t slot);
  void LinkAtFront(uint32_t slot);
  void TakeError();

  int32_t m_error = kerr::kNone;
  uint32_t m_capacity;
  CStringSetBody m_table;
  uint32_t m_front = kNone16;
  uint32_t m_back = kNone16;
  uint32_t m_used = 0;
  CGrowArray<uint32_t> m_towardFront;
  CGrowArray<uint32_t> m_towardBack;
  CGrowArray<CCachedObject*> m_objects;
  CPoolStringArray m_keys;
};
