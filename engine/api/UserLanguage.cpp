#include "engine/api/UserLanguage.h"

#include "engine/api/EngineIdentity.h"
#include "platform/Locale.h"

namespace {

uint16_t PrimaryId(int32_t langId) {
  return static_cast<uint16_t>(langId & 0x3FF);
}

}  // namespace

CUserLanguage::CUserLanguage(CEngineIdentityBase* identity)
    : m_userLanguage(PrimaryId(GetUserDefaultLangID())), m_identity(identity) {}

void CUserLanguage::Release() {
  if (m_identity != nullptr)
    m_identity->Release();
  DeleteObject(this);
}

int32_t CUserLanguage::SetUserLanguage(int32_t langId) {
  m_userLanguage = PrimaryId(langId);
  m_listedCount = 0;
  return m_userLanguage;
}

int32_t CUserLanguage::SetSourceFilter(int32_t langId) {
  m_sourceFilter = PrimaryId(langId);
  m_listedCount = 0;
  return m_sourceFilter;
}

int32_t CUserLanguage::SetTargetFilter(int32_t langId) {
  m_targetFilter = PrimaryId(langId);
  m_listedCount = 0;
  return m_targetFilter;
}

void CUserLanguage::SetMinimumVersion(int32_t version) {
  m_minimumVersion = version;
  m_listedCount = 0;
}

void CUserLanguage::ResetFilters() {
  m_sourceFilter = 0;
  m_targetFilter = 0;
  m_minimumVersion = 1;
  m_listedCount = 0;
}

// Filters compare primary ids, whatever sub-language the engine's ids carry.
void CUserLanguage::RebuildList() {
  if (m_listedCount != 0 || m_identity == nullptr)
    return;
  int32_t count = m_identity->GetDirectionCount();
  bool versionPasses = m_identity->GetVersionNumber() >= m_minimumVersion;
  for (int32_t i = 0; i < count && versionPasses && m_listedCount < kMaxListedDirections; ++i) {
    if (m_sourceFilter != 0 && PrimaryId(m_identity->GetDirectionSource(i)) != m_sourceFilter)
      continue;
    if (m_targetFilter != 0 && PrimaryId(m_identity->GetDirectionTarget(i)) != m_targetFilter)
      continue;
    m_listed[m_listedCount++] = i;
  }
}

int32_t CUserLanguage::ListedDirection(int32_t index) {
  RebuildList();
  return index >= 0 && index < m_listedCount ? m_listed[index] : -1;
}

bool CUserLanguage::HasDirections() {
  RebuildList();
  return m_listedCount > 0;
}

CWideString CUserLanguage::GetEngineName() {
  RebuildList();
  return m_identity != nullptr ? m_identity->GetEngineName(m_userLanguage) : CWideString();
}

CWideString CUserLanguage::GetVersionText() {
  RebuildList();
  return m_identity != nullptr ? m_identity->GetVersionText() : CWideString();
}

CWideString CUserLanguage::GetLegalNotice() {
  RebuildList();
  return m_identity != nullptr ? m_identity->GetLegalNotice(m_userLanguage) : CWideString();
}

int32_t CUserLanguage::GetVersionNumber() {
  RebuildList();
  return m_identity != nullptr ? m_identity->GetVersionNumber() : 0;
}

int32_t CUserLanguage::GetDirectionCount() {
  RebuildList();
  return m_listedCount;
}

CMTEngine* CUserLanguage::GetEngine() {
  return GetSharedEngine(CWideString());
}

int32_t CUserLanguage::GetDirectionSource(int32_t index) {
  int32_t direction = ListedDirection(index);
  return direction >= 0 ? m_identity->GetDirectionSource(direction) : -1;
}

int32_t CUserLanguage::GetDirectionTarget(int32_t index) {
  int32_t direction = ListedDirection(index);
  return direction >= 0 ? m_identity->GetDirectionTarget(direction) : -1;
}

CWideString CUserLanguage::GetDirectionTitle(int32_t index) {
  int32_t direction = ListedDirection(index);
  return direction >= 0 ? m_identity->GetDirectionTitle(direction, m_userLanguage) : CWideString();
}

CUserLanguage* CreateUserLanguage() {
  if (GetSharedEngine(CWideString()) == nullptr)
    return nullptr;
  return NewObject<CUserLanguage>(GetEngineIdentity());
}
