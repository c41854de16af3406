#include "engine/model/OptionSet.h"

#include "engine/model/LanguageTable.h"

COptionSet::COptionSet() : m_uiLanguage(GetDefaultLanguage()) {}

COptionSet::COptionSet(const COptionFileRef& file, int32_t language)
    : m_file(file), m_current(file.GetDefaultIndexes()), m_uiLanguage(language) {}

COptionSet::COptionSet(const COptionSet& other)
    : m_file(other.m_file), m_current(other.m_current), m_uiLanguage(other.m_uiLanguage) {}

COptionSet& COptionSet::operator=(const COptionSet& other) {
  m_file = other.m_file;
  m_current = other.m_current;
  m_uiLanguage = other.m_uiLanguage;
  return *this;
}

void COptionSet::ResetToDefaults() {
  m_current = m_file.GetDefaultIndexes();
}

bool COptionSet::InRange(int32_t optionIndex) const {
  return optionIndex >= 0 && static_cast<uint32_t>(optionIndex) < m_file.GetOptionCount();
}

int32_t COptionSet::GetCurrentIndex(int32_t optionIndex) const {
  if (!InRange(optionIndex))
    return -1;
  return m_current.At(static_cast<uint32_t>(optionIndex));
}

int32_t COptionSet::GetCurrentIndexByName(const CPoolString& name) const {
  return GetCurrentIndex(m_file.FindOption(name, m_uiLanguage));
}

CPoolString COptionSet::CurrentValueName(int32_t optionIndex, int32_t language) const {
  if (!InRange(optionIndex))
    return CPoolString();
  const int32_t current = m_current.At(static_cast<uint32_t>(optionIndex));
  // A negative index is past the end of the values: no name.
  return m_file.GetValueName(static_cast<uint32_t>(optionIndex), static_cast<uint32_t>(current),
                             language);
}

CPoolString COptionSet::GetValueTextByIndex(int32_t optionIndex) const {
  return CurrentValueName(optionIndex, m_uiLanguage);
}

CPoolString COptionSet::GetValueText(const CPoolString& name) const {
  const int32_t english = GetDefaultLanguage();
  return CurrentValueName(m_file.FindOption(name, english), english);
}

CPoolString COptionSet::GetUiValueText(const CPoolString& name) const {
  return CurrentValueName(m_file.FindOption(name, m_uiLanguage), m_uiLanguage);
}

void COptionSet::SetValueByIndex(int32_t optionIndex, int32_t valueIndex) {
  if (!InRange(optionIndex) || valueIndex < 0)
    return;
  const CPoolString name = m_file.GetOptionName(static_cast<uint32_t>(optionIndex), m_uiLanguage);
  if (static_cast<uint32_t>(valueIndex) >= m_file.GetValueCountByName(name, m_uiLanguage))
    return;
  m_current.SetAt(static_cast<uint32_t>(optionIndex), valueIndex);
}

void COptionSet::SetValueByText(const CPoolString& name, const CPoolString& valueText) {
  const int32_t option = m_file.FindOption(name, m_uiLanguage);
  if (option < 0)
    return;
  const int32_t value = m_file.FindValueIndex(name, valueText, m_uiLanguage);
  if (value < 0)
    return;
  m_current.SetAt(static_cast<uint32_t>(option), value);
}
