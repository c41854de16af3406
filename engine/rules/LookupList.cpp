#include "engine/rules/LookupList.h"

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
  for (uint32_t i = 0; i < definitions.GetCount(); ++i) {
    CRecord* record = NewObject<CRecord>(definitions.At(i));
    if (record == nullptr || !m_records.AppendGrowing(record)) {
      DeleteObject(record);
      m_error = kerr::kOutOfMemory;
    }
  }
}

CScannedLookupList::~CScannedLookupList() {
  for (uint32_t i = 0; i < m_records.GetCount(); ++i)
    DeleteObject(m_records.At(i));
}

CLookupRecord* CScannedLookupList::GetRecord(uint32_t index) {
  return index < m_records.GetCount() ? m_records.At(index) : nullptr;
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
