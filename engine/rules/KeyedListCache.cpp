#include "engine/rules/KeyedListCache.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/StringIntHash.h"
#include "engine/base/TextItem.h"

namespace {

constexpr uint32_t kBuckets = 4001;

}  // namespace

CKeyedListCache::CKeyedListCache(uint32_t capacity)
    : m_capacity(capacity < kNone16 ? capacity : kNone16 - 1) {}

CKeyedListCache::~CKeyedListCache() {
  DeleteObject(m_table);
}

void CKeyedListCache::Clear() {
  m_lists.Clear();
  m_errors.Clear();
  if (m_table != nullptr)
    m_table->Reset();
}

void CKeyedListCache::MatchGenerations(uint32_t generation, uint32_t writeGeneration) {
  if (m_haveGenerations && generation == m_generation && writeGeneration == m_writeGeneration)
    return;
  Clear();
  m_haveGenerations = true;
  m_generation = generation;
  m_writeGeneration = writeGeneration;
}

bool CKeyedListCache::Find(const CPoolString& key, CKeyedRuleList& list, int32_t& error) const {
  if (m_table == nullptr || key.IsEmpty())
    return false;
  const uint32_t slot = m_table->Find(key);
  if (slot == kNone16 || slot >= m_lists.GetCount() || slot >= m_errors.GetCount())
    return false;
  list = m_lists.At(slot);
  if (list.GetError() != 0)
    return false;
  error = m_errors.At(slot);
  return true;
}

void CKeyedListCache::Add(const CPoolString& key, const CKeyedRuleList& list, int32_t error) {
  if (m_capacity == 0 || key.IsEmpty() || list.GetError() != 0)
    return;
  if (m_table == nullptr) {
    m_table = NewObject<CStringIntHash>(kBuckets);
    if (m_table == nullptr)
      return;
  }
  if (m_table->Find(key) != kNone16)
    return;
  if (m_lists.GetCount() >= m_capacity)
    Clear();
  const uint32_t slot = m_lists.GetCount();
  if (!m_lists.AppendGrowing(list) || !m_errors.AppendGrowing(error) ||
      m_lists.At(slot).GetCount() != list.GetCount() || !m_table->Add(key, slot)) {
    m_table->ClearError();
    Clear();
  }
}
