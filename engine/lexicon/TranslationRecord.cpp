#include "engine/lexicon/TranslationRecord.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"

void CTranslationRecord::Clear() {
  m_first.Clear();
  m_second.Clear();
  m_third.Clear();
  m_fourth.Clear();
  m_fifth.Clear();
  m_marker = '*';
}

CTranslationRecord* CTranslationRecord::Clone() const {
  CTranslationRecord* copy = NewObject<CTranslationRecord>();
  if (copy == nullptr)
    return nullptr;
  copy->m_namedValues = m_namedValues;
  if (copy->m_namedValues.GetCount() != m_namedValues.GetCount()) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_leading = m_leading;
  copy->m_first = m_first;
  copy->m_byte1 = m_byte1;
  copy->m_byte2 = m_byte2;
  copy->m_second = m_second;
  copy->m_third = m_third;
  copy->m_fourth = m_fourth;
  copy->m_marker = m_marker;
  copy->m_fifth = m_fifth;
  copy->m_number = m_number;
  return copy;
}

CTranslationRecordRef::CTranslationRecordRef(const CTranslationRecordRef& other)
    : m_error(other.m_error), m_record(other.m_record) {
  if (m_record != nullptr)
    ++m_record->m_refCount;
}

CTranslationRecordRef& CTranslationRecordRef::operator=(const CTranslationRecordRef& other) {
  if (m_record == other.m_record)
    return *this;
  Release();
  m_record = other.m_record;
  if (m_record != nullptr)
    ++m_record->m_refCount;
  m_error = other.m_error;
  return *this;
}

void CTranslationRecordRef::Release() {
  if (m_record == nullptr)
    return;
  if (--m_record->m_refCount == 0)
    DeleteObject(m_record);
  m_record = nullptr;
}

void CTranslationRecordRef::Detach() {
  if (m_record == nullptr) {
    m_record = NewObject<CTranslationRecord>();
    if (m_record == nullptr) {
      m_error = kerr::kOutOfMemory;
      return;
    }
    m_record->m_refCount = 1;
    return;
  }
  if (m_record->m_refCount == 1)
    return;
  CTranslationRecord* copy = m_record->Clone();
  --m_record->m_refCount;
  m_record = copy;
  if (copy == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  copy->m_refCount = 1;
}
