#include "engine/rules/LookupList.h"

#include <cstdint>
#include <new>

#include "engine/base/Errors.h"

// --- CLookupListRef ---

CLookupListRef::CLookupListRef(CLookupList* list) : m_list(list) {
  if (m_list != nullptr)
    m_list->AddReference();
  else
    m_error = kerr::kOutOfMemory;
}

CLookupListRef::CLookupListRef(const CLookupListRef& other)
    : m_error(other.m_error), m_list(other.m_list) {
  if (m_list != nullptr)
    m_list->AddReference();
}

CLookupListRef& CLookupListRef::operator=(const CLookupListRef& other) {
  if (this != &other) {
    if (other.m_list != nullptr)
      other.m_list->AddReference();
    Release();
    m_list = other.m_list;
    m_error = other.m_error;
  }
  return *this;
}

void CLookupListRef::Release() {
  if (m_list != nullptr && m_list->DropReference() == 0)
    DeleteObject(m_list);
  m_list = nullptr;
}

// --- CScannedLookupList ---

CScannedLookupList::CScannedLookupList(const CDefEntryListRef& definitions) {
  const uint32_t count = definitions.GetCount();
  if (count == 0)
    return;
  void* block =
      count <= SIZE_MAX / sizeof(CRecord) ? EngineAllocBytes(count * sizeof(CRecord)) : nullptr;
  if (block == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_records = static_cast<CRecord*>(block);
  for (uint32_t i = 0; i < count; ++i)
    ::new (static_cast<void*>(m_records + i)) CRecord(definitions.At(i));
  m_count = count;
}

CScannedLookupList::~CScannedLookupList() {
  for (uint32_t i = 0; i < m_count; ++i)
    m_records[i].~CRecord();
  EngineFreeBytes(m_records);
}

CLookupRecord* CScannedLookupList::GetRecord(uint32_t index) {
  return index < m_count ? m_records + index : nullptr;
}

bool CScannedLookupList::CRecord::Next() {
  const CPhraseScan* scan = m_definition.GetScan();
  if (scan == nullptr || m_next >= scan->GetItemCount())
    return false;
  ++m_next;
  return true;
}

CPoolString CScannedLookupList::CRecord::GetItem() const {
  const CPhraseScan* scan = m_definition.GetScan();
  return scan != nullptr && m_next != 0 ? scan->GetItem(m_next - 1) : CPoolString();
}

bool CScannedLookupList::CRecord::IsItemMarked() const {
  const CPhraseScan* scan = m_definition.GetScan();
  return scan != nullptr && m_next != 0 && scan->IsItemMarked(m_next - 1);
}
