#include "engine/base/StringCache.h"

CStringCache::CStringCache(uint32_t capacity)
    : m_capacity(capacity < kNone16 ? capacity : kNone16 - 1) {
  // Every slot exists from the start, so later stores never allocate.
  const bool ready = m_table.Create() && m_towardFront.SetSize(m_capacity) &&
                     m_towardBack.SetSize(m_capacity) && m_objects.SetSize(m_capacity) &&
                     m_keys.SetSize(m_capacity);
  if (!ready) {
    m_error = kerr::kOutOfMemory;
    m_capacity = 0;
    m_towardFront.Clear();
    m_towardBack.Clear();
    m_objects.Clear();
    m_keys.Clear();
    m_table.ClearError();
  }
  for (uint32_t slot = 0; slot < m_capacity; ++slot) {
    m_towardFront.ElementAt(slot) = kNone16;
    m_towardBack.ElementAt(slot) = kNone16;
  }
}

CStringCache::~CStringCache() {
  Clear();
}

void CStringCache::Clear() {
  m_table.Reset();
  TakeError();
  for (uint32_t slot = 0; slot < m_used; ++slot) {
    CCachedObject*& object = m_objects.ElementAt(slot);
    DeleteObject(object);
    object = nullptr;
    m_keys.ElementAt(slot).Clear();
    m_towardFront.ElementAt(slot) = kNone16;
    m_towardBack.ElementAt(slot) = kNone16;
  }
  m_front = kNone16;
  m_back = kNone16;
  m_used = 0;
}

void CStringCache::TakeError() {
  kerr::TakeErrorOf(m_error, m_table);
}

void CStringCache::Unlink(uint32_t slot) {
  const uint32_t front = m_towardFront.At(slot);
  const uint32_t back = m_towardBack.At(slot);
  if (front != kNone16)
    m_towardBack.ElementAt(front) = back;
  else
    m_front = back;
  if (back != kNone16)
    m_towardFront.ElementAt(back) = front;
  else
    m_back = front;
  m_towardFront.ElementAt(slot) = kNone16;
  m_towardBack.ElementAt(slot) = kNone16;
}

void CStringCache::LinkAtFront(uint32_t slot) {
  m_towardFront.ElementAt(slot) = kNone16;
  m_towardBack.ElementAt(slot) = m_front;
  if (m_front != kNone16)
    m_towardFront.ElementAt(m_front) = slot;
  m_front = slot;
  if (m_back == kNone16)
    m_back = slot;
}

void CStringCache::MoveToFront(uint32_t slot) {
  if (slot >= m_used || slot == m_front)
    return;
  Unlink(slot);
  LinkAtFront(slot);
}

bool CStringCache::Find(const CPoolString& key, CCachedObject*& object) {
  object = nullptr;
  const uint32_t slot = m_table.Find(key);
  if (slot >= m_used)
    return false;
  CCachedObject* held = m_objects.At(slot);
  if (held == nullptr)
    return false;
  CCachedObject* handed = held->ObjectToKeep();
  if (handed == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  MoveToFront(slot);
  object = handed;
  return true;
}

bool CStringCache::Add(const CPoolString& key, CCachedObject* object) {
  if (object == nullptr || key.IsEmpty())
    return false;
  const uint32_t cached = m_table.Find(key);
  if (cached != kNone16) {
    CCachedObject*& held = m_objects.ElementAt(cached);
    if (held == nullptr)
      return false;
    // The cache holds the only reference to what it replaces.
    if (held != object) {
      DeleteObject(held);
      held = object;
    }
    return true;
  }

  if (m_capacity == 0)
    return false;
  CCachedObject* kept = object->ObjectToKeep();
  if (kept == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  uint32_t slot;
  if (m_used < m_capacity) {
    slot = m_used++;
  } else {
    slot = m_back;
    m_table.Remove(m_keys.At(slot));
    CCachedObject*& evicted = m_objects.ElementAt(slot);
    DeleteObject(evicted);
    evicted = nullptr;
    Unlink(slot);
  }
  LinkAtFront(slot);
  m_objects.ElementAt(slot) = kept;
  m_keys.ElementAt(slot) = key;
  if (!m_table.Add(key, slot)) {
    // A table that lost its keys no longer finds the slots: start afresh.
    TakeError();
    Clear();
    return false;
  }
  return true;
}
