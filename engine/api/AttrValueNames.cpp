#include "engine/api/AttrValueNames.h"

namespace {

constexpr const char* kMissingText = "***";

}  // namespace

CAttrValueNames::~CAttrValueNames() { Reset(); }

CAttrValueNames& CAttrValueNames::Instance() {
  static CAttrValueNames names;
  return names;
}

void CAttrValueNames::Reset() {
  m_file = nullptr;
  m_fileName.Clear();
  m_directory.Clear();
  m_currentSection = 0;
  m_textsPerSection = 0;
  m_cacheKeys.Clear();
  m_cacheTexts.Clear();
}

bool CAttrValueNames::Load(const CPoolString& fileName) {
  m_fileName = fileName;
  return false;
}

CPoolString CAttrValueNames::Lookup(int32_t /*index*/, int32_t /*section*/) {
  return CPoolString(kMissingText);
}

CPoolString LookupAttrValueName(int32_t index, int32_t section) {
  return CAttrValueNames::Instance().Lookup(index, section);
}
