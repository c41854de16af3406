#include "engine/lexicon/DictionaryIndexMember.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictReader.h"

CDictionaryIndexMember::CDictionaryIndexMember(const CPoolString& fileName, int32_t language)
    : m_language(language) {
  m_reader = NewObject<CCompressedDictReader>(fileName, &m_record,
                                              CCompressedDictReader::kPlainMode);
  if (m_reader != nullptr)
    m_reader->ClearError();  // an index that does not open finds nothing
}

CDictionaryIndexMember::~CDictionaryIndexMember() {
  DeleteObject(m_reader);
}

bool CDictionaryIndexMember::FindWordForms(CPoolString& word, CTextItemArray& items) {
  m_error = 0;
  if (m_reader == nullptr)
    return false;
  CPoolString key = word;
  if (m_language == kLanguageEnglish && key.GetLength() > 1 && key.CharFromEnd(0) == '\'')
    key.DropRight(1);
  const bool present = m_reader->Contains(key);
  m_error = m_reader->TakeError();
  if (!present || m_error != 0)
    return false;
  const bool read = m_reader->Seek(key);
  m_error = m_reader->TakeError();
  if (!read || m_error != 0)
    return false;
  m_record.GetKeyAndItems(word, items);
  return true;
}
