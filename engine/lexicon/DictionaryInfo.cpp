#include "engine/lexicon/DictionaryInfo.h"

CDictionaryInfo::CDictionaryInfo(const CPoolString& name, const CPoolString& description,
                                 int32_t sourceLangId, int32_t targetLangId, uint8_t writable,
                                 uint8_t journal, uint8_t shared, uint8_t enabled)
    : m_name(name),
      m_shared(shared),
      m_description(description),
      m_sourceLangId(sourceLangId),
      m_targetLangId(targetLangId),
      m_writable(writable),
      m_journal(journal),
      m_enabled(enabled) {}

void CDictionaryInfo::Reset() {
  m_name.Clear();
  m_description.Clear();
  m_shared = 0;
  m_writable = 0;
  m_journal = 0;
  m_enabled = 0;
}
