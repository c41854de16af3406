#include "engine/morphology/InflectionCodeTable.h"

#include <utility>

#include "engine/base/EngineAlloc.h"
#include "engine/model/CountedBody.h"

int32_t CInflectionCodeTable::FindMatchingCodes(CPoolString, int32_t, CAttrBitSet,
                                                CFormEntryArray& result) {
  return static_cast<int32_t>(result.GetCount());
}

CInflectionCodeTableRef::CInflectionCodeTableRef(CInflectionCodeTable* table) : m_table(table) {
  if (m_table != nullptr)
    m_table->m_refCount = 1;
}

CInflectionCodeTableRef::CInflectionCodeTableRef(const CInflectionCodeTableRef& other)
    : m_error(other.m_error), m_table(other.m_table) {
  ShareBody(m_table);
}

CInflectionCodeTableRef& CInflectionCodeTableRef::operator=(const CInflectionCodeTableRef& other) {
  if (this == &other)
    return *this;
  // Take the reference first: releasing may free a table that both hold.
  CInflectionCodeTable* table = other.m_table;
  if (table != nullptr)
    ++table->m_refCount;
  m_error = other.m_error;
  Release();
  m_table = table;
  return *this;
}

void CInflectionCodeTableRef::Release() {
  if (m_table == nullptr)
    return;
  if (--m_table->m_refCount == 0) {
    m_table->FreeRecords();
    DeleteObject(m_table);
  }
  m_table = nullptr;
}

int32_t CInflectionCodeTableRef::FindMatchingCodes(CPoolString word, int32_t value,
                                                   CAttrBitSet attributes,
                                                   CFormEntryArray& result) const {
  if (m_table == nullptr)
    return 0;
  return m_table->FindMatchingCodes(std::move(word), value, std::move(attributes), result);
}
