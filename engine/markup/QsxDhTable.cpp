#include "engine/markup/QsxDhTable.h"

#include "engine/markup/MarkupErrors.h"

void CQsxDhRecord::Clear() {
  m_first.Clear();
  m_second.Clear();
  m_third.Clear();
}

bool CQsxDhRecord::operator==(const CQsxDhRecord& other) const {
  return m_number == other.m_number && m_first.Compare(other.m_first) == kCompareEqual &&
         m_second.Compare(other.m_second) == kCompareEqual &&
         m_third.Compare(other.m_third) == kCompareEqual;
}

CQsxCode QsxDhCode(int16_t number, const CQsxDhRecord& record) {
  return CQsxCode("dh0", CQsxParam(kQsxNumber, number), CQsxParam(kQsxString, record.m_first),
                  CQsxParam(kQsxString, record.m_second),
                  CQsxParam(kQsxNumber, static_cast<int32_t>(record.m_number)),
                  CQsxParam(kQsxString, record.m_third));
}

CQsxDhTable& CQsxDhTable::operator=(const CQsxDhTable& other) {
  if (&other == this)
    return *this;
  Clear();
  for (const CQsxDhNode* node = other.m_head; node != nullptr; node = node->m_next)
    Set(node->m_recordNumber, node->m_record);
  return *this;
}

void CQsxDhTable::Clear() {
  while (m_head != nullptr) {
    CQsxDhNode* next = m_head->m_next;
    DeleteObject(m_head);
    m_head = next;
  }
  m_count = 0;
}

const CQsxDhNode* CQsxDhTable::NodeAt(uint16_t position) const {
  const CQsxDhNode* node = m_head;
  for (uint16_t i = 0; node != nullptr && i < position; ++i)
    node = node->m_next;
  return node;
}

CQsxDhNode* CQsxDhTable::NodeOf(int16_t number) const {
  for (CQsxDhNode* node = m_head; node != nullptr; node = node->m_next)
    if (node->m_recordNumber == number)
      return node;
  return nullptr;
}

int16_t CQsxDhTable::GetNumberAt(uint16_t position) const {
  const CQsxDhNode* node = NodeAt(position);
  return node != nullptr ? node->m_recordNumber : 0;
}

CQsxDhRecord CQsxDhTable::GetRecordAt(uint16_t position) const {
  const CQsxDhNode* node = NodeAt(position);
  return node != nullptr ? node->m_record : CQsxDhRecord();
}

CQsxDhRecord CQsxDhTable::GetRecord(int16_t number) const {
  const CQsxDhNode* node = NodeOf(number);
  return node != nullptr ? node->m_record : CQsxDhRecord();
}

CQsxCode CQsxDhTable::GetCodeAt(uint16_t position) const {
  const CQsxDhNode* node = NodeAt(position);
  return node != nullptr ? QsxDhCode(node->m_recordNumber, node->m_record) : CQsxCode();
}

bool CQsxDhTable::Set(int16_t number, const CQsxDhRecord& record) {
  if (static_cast<uint16_t>(number) >= m_nextNumber)
    m_nextNumber = static_cast<uint16_t>(number) == 0xFFFF
                       ? 0xFFFF
                       : static_cast<uint16_t>(static_cast<uint16_t>(number) + 1);
  CQsxDhNode* node = NodeOf(number);
  if (node != nullptr) {
    node->m_record = record;
    return true;
  }
  if (m_count == 0xFFFF) {
    m_error = kmarkup::kMarkupRange;
    return false;
  }
  node = NewObject<CQsxDhNode>();
  if (node == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  node->m_record = record;
  node->m_recordNumber = number;
  node->m_next = m_head;
  m_head = node;
  ++m_count;
  return true;
}

void CQsxDhTable::SetTexts(int16_t number, const CPoolString& first, const CPoolString& second) {
  CQsxDhNode* node = NodeOf(number);
  if (node == nullptr)
    return;
  node->m_record.m_first = first;
  node->m_record.m_second = second;
}

int16_t CQsxDhTable::GetNumberOf(const CQsxDhRecord& record) {
  for (const CQsxDhNode* node = m_head; node != nullptr; node = node->m_next)
    if (node->m_record == record)
      return node->m_recordNumber;
  // After the number 65535 no number stays above all: a new record would
  // take the place of one stored.
  if (NodeOf(static_cast<int16_t>(m_nextNumber)) != nullptr) {
    m_error = kmarkup::kMarkupRange;
    return 0;
  }
  int16_t number = static_cast<int16_t>(m_nextNumber);
  return Set(number, record) ? number : 0;
}
