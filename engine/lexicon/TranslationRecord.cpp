#include "engine/lexicon/TranslationRecord.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/model/CountedBody.h"
#include "engine/model/EntryRef.h"

CTranslationRecord::CTranslationRecord(const CTranslationRecord& other)
    : CEngineObject(other),
      m_leading(other.m_leading),
      m_first(other.m_first),
      m_byte1(other.m_byte1),
      m_byte2(other.m_byte2),
      m_namedValues(other.m_namedValues),
      m_second(other.m_second),
      m_third(other.m_third),
      m_fourth(other.m_fourth),
      m_marker(other.m_marker),
      m_fifth(other.m_fifth),
      m_number(other.m_number) {}

CTranslationRecord& CTranslationRecord::operator=(const CTranslationRecord& other) {
  if (this == &other)
    return *this;
  m_leading = other.m_leading;
  m_first = other.m_first;
  m_byte1 = other.m_byte1;
  m_byte2 = other.m_byte2;
  m_namedValues = other.m_namedValues;
  m_second = other.m_second;
  m_third = other.m_third;
  m_fourth = other.m_fourth;
  m_marker = other.m_marker;
  m_fifth = other.m_fifth;
  m_number = other.m_number;
  return *this;
}

void CTranslationRecord::Clear() {
  m_first.Clear();
  m_second.Clear();
  m_third.Clear();
  m_fourth.Clear();
  m_fifth.Clear();
  m_namedValues = CNamedValuesList();
  m_byte1 = 0;
  m_byte2 = 0;
  m_number = 0;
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
  ShareBody(m_record);
}

CTranslationRecordRef& CTranslationRecordRef::operator=(const CTranslationRecordRef& other) {
  if (m_record == other.m_record)
    return *this;
  m_error = other.m_error;
  AssignBody(m_record, other.m_record);
  return *this;
}

void CTranslationRecordRef::Release() {
  DropBody(m_record);
}

void CTranslationRecordRef::Detach() {
  if (!UnshareBody<CTranslationRecord>(m_record))
    m_error = kerr::kOutOfMemory;
}

void CTranslationRecordRef::SetHeadword(const CPoolString& text) {
  Detach();
  if (m_record != nullptr)
    m_record->SetHeadword(text);
}

void CTranslationRecordRef::SetValueLists(const CNamedValuesList& values) {
  Detach();
  if (m_record != nullptr)
    m_record->SetValueLists(values);
}

void CTranslationRecordRef::SetTranslation(const CPoolString& text) {
  Detach();
  if (m_record != nullptr)
    m_record->SetTranslation(text);
}

void CTranslationRecordRef::SetComment(const CPoolString& text) {
  Detach();
  if (m_record != nullptr)
    m_record->SetComment(text);
}

void CTranslationRecordRef::SetExtraTextA(const CPoolString& text) {
  Detach();
  if (m_record != nullptr)
    m_record->SetExtraTextA(text);
}

void CTranslationRecordRef::SetExtraTextB(const CPoolString& text) {
  Detach();
  if (m_record != nullptr)
    m_record->SetExtraTextB(text);
}

void CTranslationRecordRef::SetFromEntry(const CEntryRef& entry) {
  Detach();
  if (m_record == nullptr)
    return;
  m_record->Clear();
  SetHeadword(entry.GetSecondText());
  m_record->m_byte1 = entry.GetPartOfSpeech();
  m_record->m_byte2 = entry.GetFirstFlag();
  SetValueLists(entry.GetNamedValues());
  SetTranslation(entry.GetBaseText());
  SetComment(entry.GetNote());
  SetExtraTextA(entry.GetLabel());
  m_record->m_marker = entry.GetSenseChar1();
  SetExtraTextB(entry.GetSenseText());
  m_record->m_number = entry.GetSenseNumber2();
}
