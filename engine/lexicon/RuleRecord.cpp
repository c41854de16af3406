#include "engine/lexicon/RuleRecord.h"

#include "engine/base/EngineAlloc.h"

CRuleRecord::~CRuleRecord() {
  EngineFreeBytes(m_data);
}

uint8_t* CRuleRecord::GetData() {
  return nullptr;
}

uint8_t* CRuleRecord::Reserve(uint32_t n) {
  if (m_data != nullptr && m_capacity >= n)
    return m_data;
  EngineFreeBytes(m_data);
  m_capacity = 0;
  m_stored = 0;
  m_data = n < UINT32_MAX ? static_cast<uint8_t*>(EngineAllocBytes(static_cast<SIZE_T>(n) + 1))
                          : nullptr;
  if (m_data == nullptr) {
    m_error = kRecordNoMemory;
    return nullptr;
  }
  m_capacity = n;
  return m_data;
}

void CRuleRecord::SetEntries(const CLexEntryRef&) {}
void CRuleRecord::GetEntries(CLexEntryRef&) {}
uint32_t CRuleRecord::GetLength() {
  return 0;
}
void CRuleRecord::Clear() {}
CPoolString CRuleRecord::GetKey() {
  return CPoolString();
}
void CRuleRecord::SetKey(const CPoolString&) {}
void CRuleRecord::Read() {}
void CRuleRecord::Write() {}
