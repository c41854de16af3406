#include "engine/base/StringIntHash.h"

namespace {

// Cells and key slots are numbered below kNone16.
constexpr uint32_t kSlotLimit = kNone16;

// Stores value at slot, growing the array by half again when it must grow, so
// that a large table is not copied every few additions.
template <typename T>
bool StoreAt(CGrowArray<T>& array, uint32_t slot, const T& value) {
  if (slot >= array.GetCapacity() && !array.Reserve(slot + slot / 2))
    return false;
  return array.SetAt(slot, value);
}

}  // namespace

CStringIntHash::CStringIntHash(uint32_t buckets)
    : m_buckets(buckets == 0 ? 1 : (buckets < kSlotLimit ? buckets : kSlotLimit - 1)) {
  m_keys.SetExternalError(&m_error);
  m_values.SetExternalError(&m_error);
  m_cellKey.SetExternalError(&m_error);
  m_cellNext.SetExternalError(&m_error);
  Reset();
}

void CStringIntHash::Reset() {
  m_keys.Clear();
  m_values.Clear();
  m_cellKey.Clear();
  m_cellNext.Clear();
  m_cellKey.SetSize(m_buckets);
  m_cellNext.SetSize(m_buckets);
  // A refused block is reported in the table's own word. Cells past the
  // arrays' count read as empty, so a table whose bucket cells could not be
  // allocated still works, growing them on demand.
  m_keys.ClearError();
  m_values.ClearError();
  m_cellKey.ClearError();
  m_cellNext.ClearError();
  m_freeCellHead = kNone16;
  m_freeKeyHead = kNone16;
}

bool CStringIntHash::Failed() {
  m_error = kerr::kOutOfMemory;
  Reset();
  return false;
}

uint32_t CStringIntHash::GetCellCount() const {
  return m_cellNext.GetCount() > m_buckets ? m_cellNext.GetCount() : m_buckets;
}

uint32_t CStringIntHash::Hash(const CPoolString& key) const {
  const char* text = key.GetText();
  const uint32_t length = key.GetLength();
  uint32_t h = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const int32_t c = static_cast<int8_t>(text[i]);
    h = (h << 4) + static_cast<uint32_t>(c);
    const uint32_t g = h & 0xF0000000u;
    if (g != 0)
      h = h ^ g ^ (g >> 24);
  }
  return h % m_buckets;
}

uint32_t CStringIntHash::FindCell(const CPoolString& key, uint32_t& previous) const {
  previous = kNone16;
  uint32_t cell = Hash(key);
  if (m_cellNext.At(cell) == 0)
    return kNone16;
  for (;;) {
    if (m_keys.At(m_cellKey.At(cell)).Compare(key, kCompareExact) == kCompareEqual)
      return cell;
    const uint32_t next = m_cellNext.At(cell);
    if (next == kNone16)
      return kNone16;
    previous = cell;
    cell = next;
  }
}

uint32_t CStringIntHash::Find(const CPoolString& key) const {
  uint32_t previous;
  const uint32_t cell = FindCell(key, previous);
  return cell == kNone16 ? kNone16 : m_values.At(m_cellKey.At(cell));
}

uint32_t CStringIntHash::TakeKeySlot(const CPoolString& key, uint32_t value) {
  uint32_t slot = m_keys.GetCount();
  if (m_freeKeyHead != kNone16) {
    slot = m_freeKeyHead;
    m_freeKeyHead = m_values.At(slot);
  }
  if (!StoreAt(m_keys, slot, key) || !StoreAt(m_values, slot, value)) {
    Failed();
    return kNone16;
  }
  return slot;
}

bool CStringIntHash::Add(const CPoolString& key, uint32_t value) {
  if (key.IsEmpty())
    return false;
  const uint32_t bucket = Hash(key);
  if (m_freeKeyHead == kNone16 && m_keys.GetCount() >= kSlotLimit) {
    m_error = kerr::kListTooLarge;
    return false;
  }
  if (m_cellNext.At(bucket) == 0) {
    const uint32_t slot = TakeKeySlot(key, value);
    if (slot == kNone16)
      return false;
    if (!StoreAt(m_cellKey, bucket, slot) || !StoreAt(m_cellNext, bucket, kNone16))
      return Failed();
    return true;
  }

  uint32_t last = bucket;
  for (;;) {
    if (m_keys.At(m_cellKey.At(last)).Compare(key, kCompareExact) == kCompareEqual)
      return true;
    const uint32_t next = m_cellNext.At(last);
    if (next == kNone16)
      break;
    last = next;
  }

  uint32_t cell = m_freeCellHead;
  if (cell == kNone16) {
    cell = GetCellCount();
    if (cell >= kSlotLimit) {
      m_error = kerr::kListTooLarge;
      return false;
    }
  }
  const uint32_t slot = TakeKeySlot(key, value);
  if (slot == kNone16)
    return false;
  if (cell == m_freeCellHead)
    m_freeCellHead = m_cellNext.At(cell);
  if (!StoreAt(m_cellNext, cell, kNone16) || !StoreAt(m_cellKey, cell, slot))
    return Failed();
  m_cellNext.SetAt(last, cell);
  return true;
}

void CStringIntHash::FreeCell(uint32_t cell) {
  m_cellNext.SetAt(cell, 0);
  m_cellKey.SetAt(cell, 0);
  if (cell >= m_buckets) {
    m_cellNext.SetAt(cell, m_freeCellHead);
    m_freeCellHead = cell;
  }
}

bool CStringIntHash::Remove(const CPoolString& key) {
  uint32_t previous;
  const uint32_t cell = FindCell(key, previous);
  if (cell == kNone16)
    return false;
  // Every slot and cell touched here exists, so nothing below allocates.
  const uint32_t slot = m_cellKey.At(cell);
  m_keys.SetAt(slot, CPoolString());
  m_values.SetAt(slot, m_freeKeyHead);
  m_freeKeyHead = slot;

  const uint32_t next = m_cellNext.At(cell);
  if (next == kNone16) {
    if (previous != kNone16)
      m_cellNext.SetAt(previous, kNone16);
    FreeCell(cell);
  } else {
    // The following cell moves into this one, so a bucket head stays in place.
    m_cellNext.SetAt(cell, m_cellNext.At(next));
    m_cellKey.SetAt(cell, m_cellKey.At(next));
    FreeCell(next);
  }
  return true;
}

CStringIntHash* CStringIntHash::Clone() const {
  CStringIntHash* copy = NewObject<CStringIntHash>(m_buckets);
  if (copy == nullptr)
    return nullptr;
  for (uint32_t slot = 0; slot < m_keys.GetCount() && copy->m_error == kerr::kNone; ++slot) {
    const CPoolString& key = m_keys.At(slot);
    if (!key.IsEmpty())
      copy->Add(key, m_values.At(slot));
  }
  if (copy->m_error != kerr::kNone) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  return copy;
}
