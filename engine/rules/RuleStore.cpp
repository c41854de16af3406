#include "engine/rules/RuleStore.h"

#include <cstring>

#include "engine/model/LanguageTable.h"
#include "engine/rules/CompositeRuleStore.h"
#include "engine/rules/FileRuleStore.h"

int CompareRuleKeys(const CPoolString& a, const CPoolString& b) {
  const uint32_t aLength = a.GetLength();
  const uint32_t bLength = b.GetLength();
  const uint32_t common = aLength < bLength ? aLength : bLength;
  const int order = common != 0 ? std::memcmp(a.GetText(), b.GetText(), common) : 0;
  if (order != 0)
    return order;
  return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

int32_t CRuleStore::GetSourceLanguage() {
  return m_sourceLanguage;
}

int32_t CRuleStore::GetTargetLanguage() {
  return m_targetLanguage;
}

void CRuleStore::SetError(int32_t code) {
  m_error = code;
}

bool CRuleStore::HasError() {
  return m_error != 0;
}

int32_t CRuleStore::TakeError() {
  const int32_t code = m_error;
  m_error = 0;
  return code;
}

int32_t CRuleStore::GetError() {
  return m_error;
}

int32_t CRuleStore::AddMember(CRuleStore*) {
  return -1;
}

CRuleStore* OpenRuleStore(int32_t sourceLanguage, int32_t targetLanguage) {
  CPoolString setName =
      CPoolString(GetLanguageLetter(sourceLanguage)) + GetLanguageLetter(targetLanguage) + "GEN";
  CRuleStore* store = NewObject<CFileRuleStore>(setName, sourceLanguage, targetLanguage);
  if (store == nullptr)
    return nullptr;
  if (!store->IsOpen() || store->HasError()) {
    DeleteObject(store);
    return nullptr;
  }
  if (store->IsModifiable())
    return store;
  // A read-only set is answered through a composite that holds it as its
  // one member.
  CRuleStore* composite = NewObject<CCompositeRuleStore>(sourceLanguage, targetLanguage);
  if (composite == nullptr || composite->HasError() || composite->AddMember(store) != 0) {
    DeleteObject(composite);
    return store;
  }
  return composite;
}
