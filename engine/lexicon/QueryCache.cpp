#include "engine/lexicon/QueryCache.h"

namespace {

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

// The same entries in the same order.
bool SameNamesInOrder(const CNamedValuesList& a, const CNamedValuesList& b) {
  if (a.GetCount() != b.GetCount())
    return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i)
    if (!CNamedValues::Equals(a.At(i), b.At(i)))
      return false;
  return true;
}

// Deletes a clone whose elements could not be copied.
template <typename Record>
Record* KeepIfCopied(Record* copy, bool copied) {
  if (copy != nullptr && !copied) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// Attribute lists

CPosAttrList::CPosAttrList(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                           uint32_t interfaceLanguage)
    : m_partOfSpeech(partOfSpeech),
      m_sourceLanguage(sourceLanguage),
      m_targetLanguage(targetLanguage),
      m_interfaceLanguage(interfaceLanguage) {}

CPosAttrList* CPosAttrList::Clone() const {
  CPosAttrList* copy = NewObject<CPosAttrList>(m_partOfSpeech, m_sourceLanguage, m_targetLanguage,
                                               m_interfaceLanguage);
  return KeepIfCopied(copy, copy != nullptr && copy->CopyElementsFrom(*this));
}

bool CPosAttrList::Matches(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                           uint32_t interfaceLanguage) const {
  return m_partOfSpeech == (partOfSpeech & 0xFFu) && m_sourceLanguage == sourceLanguage &&
         m_targetLanguage == targetLanguage && m_interfaceLanguage == interfaceLanguage;
}

CPosAttrListRef::CPosAttrListRef(uint32_t partOfSpeech, int32_t sourceLanguage,
                                 int32_t targetLanguage, uint32_t interfaceLanguage) {
  Adopt(NewObject<CPosAttrList>(partOfSpeech, sourceLanguage, targetLanguage, interfaceLanguage));
}

void CPosAttrListRef::Create() {
  Adopt(NewObject<CPosAttrList>());
}

bool CPosAttrListCache::Find(uint32_t partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                             uint32_t interfaceLanguage, CPosAttrListRef& out) {
  return FindWhere(
      [&](const CPosAttrList& record) {
        return record.Matches(partOfSpeech, sourceLanguage, targetLanguage, interfaceLanguage);
      },
      out);
}

// ---------------------------------------------------------------------------
// Inflection codes

CInflectionCacheEntry::CInflectionCacheEntry(const CPoolString& word, uint8_t partOfSpeech,
                                             int32_t genderKind, int32_t sourceLanguage,
                                             uint32_t interfaceLanguage)
    : m_word(word),
      m_partOfSpeech(partOfSpeech),
      m_genderKind(genderKind),
      m_sourceLanguage(sourceLanguage),
      m_interfaceLanguage(interfaceLanguage) {}

CInflectionCacheEntry* CInflectionCacheEntry::Clone() const {
  CInflectionCacheEntry* copy = NewObject<CInflectionCacheEntry>(
      m_word, m_partOfSpeech, m_genderKind, m_sourceLanguage, m_interfaceLanguage);
  return KeepIfCopied(copy, copy != nullptr && copy->CopyElementsFrom(*this));
}

bool CInflectionCacheEntry::Matches(const CPoolString& word, uint8_t partOfSpeech,
                                    int32_t genderKind, int32_t sourceLanguage,
                                    uint32_t interfaceLanguage) const {
  return m_partOfSpeech == partOfSpeech && SameText(m_word, word) && m_genderKind == genderKind &&
         m_sourceLanguage == sourceLanguage && m_interfaceLanguage == interfaceLanguage;
}

void CInflectionCacheEntryRef::Create(const CPoolString& word, uint8_t partOfSpeech,
                                      int32_t genderKind, int32_t sourceLanguage,
                                      uint32_t interfaceLanguage) {
  Adopt(NewObject<CInflectionCacheEntry>(word, partOfSpeech, genderKind, sourceLanguage,
                                         interfaceLanguage));
}

bool CInflectionCache::Find(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind,
                            int32_t sourceLanguage, uint32_t interfaceLanguage,
                            CInflectionCacheEntryRef& out) {
  return FindWhere(
      [&](const CInflectionCacheEntry& record) {
        return record.Matches(word, partOfSpeech, genderKind, sourceLanguage, interfaceLanguage);
      },
      out);
}

// ---------------------------------------------------------------------------
// Word forms

CWordFormCacheEntry::CWordFormCacheEntry(const CPoolString& word, uint8_t partOfSpeech,
                                         uint8_t wordClass, const CNamedValuesList& attributeNames,
                                         int32_t language)
    : m_word(word),
      m_partOfSpeech(partOfSpeech),
      m_class(wordClass),
      m_language(language),
      m_attributeNames(attributeNames) {}

CWordFormCacheEntry* CWordFormCacheEntry::Clone() const {
  CWordFormCacheEntry* copy =
      NewObject<CWordFormCacheEntry>(m_word, m_partOfSpeech, m_class, m_attributeNames, m_language);
  const bool namesCopied =
      copy != nullptr && copy->m_attributeNames.GetCount() == m_attributeNames.GetCount();
  return KeepIfCopied(copy, namesCopied && copy->CopyElementsFrom(*this));
}

bool CWordFormCacheEntry::Matches(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
                                  const CNamedValuesList& attributeNames, int32_t language) const {
  return m_partOfSpeech == partOfSpeech && SameText(m_word, word) && m_class == wordClass &&
         m_language == language && SameNamesInOrder(m_attributeNames, attributeNames);
}

void CWordFormCacheEntryRef::Create(const CPoolString& word, uint8_t partOfSpeech,
                                    uint8_t wordClass, const CNamedValuesList& attributeNames,
                                    int32_t language) {
  CWordFormCacheEntry* record =
      NewObject<CWordFormCacheEntry>(word, partOfSpeech, wordClass, attributeNames, language);
  if (record != nullptr && record->m_attributeNames.GetCount() != attributeNames.GetCount()) {
    DeleteObject(record);
    record = nullptr;
  }
  Adopt(record);
}

bool CWordFormCache::Find(const CPoolString& word, uint8_t partOfSpeech, uint8_t wordClass,
                          const CNamedValuesList& attributeNames, int32_t language,
                          CWordFormCacheEntryRef& out) {
  return FindWhere(
      [&](const CWordFormCacheEntry& record) {
        return record.Matches(word, partOfSpeech, wordClass, attributeNames, language);
      },
      out);
}
