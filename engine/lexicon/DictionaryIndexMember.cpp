#include "engine/lexicon/DictionaryIndexMember.h"

#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictReader.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordFile.h"

CDictionaryIndexMember::CDictionaryIndexMember(Kind kind, const CPoolString& name, int32_t language)
    : m_language(language) {
  if (kind == Kind::kCompressed) {
    m_reader = NewObject<CCompressedDictReader>(name, &m_record, CCompressedDictReader::kPlainMode);
    if (m_reader == nullptr) {
      m_error = kerr::kOutOfMemory;
      return;
    }
    // An index that does not open finds nothing; one that could not be
    // read for lack of memory is an error.
    if (m_reader->GetError() == kerr::kOutOfMemory)
      m_error = kerr::kOutOfMemory;
    m_reader->ClearError();
    return;
  }
  m_file = NewObject<CIsamRecordFile>(name + ".CDS", name + ".CID", name + ".CII", &m_record,
                                      EmptyHeaderFieldList());
  if (m_file == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_error = m_file->GetError() == krf::kFileAbsent ? 0 : m_file->GetError();
  m_file->ClearError();
}

CDictionaryIndexMember::CDictionaryIndexMember(int32_t superfileNumber, const CPoolString& name,
                                               int32_t language, bool create)
    : m_language(language) {
  const CPoolString data = name + ".CID";
  const CPoolString index = name + ".CII";
  m_file =
      NewObject<CIsamRecordFile>(superfileNumber, data, index, &m_record, EmptyHeaderFieldList());
  if (m_file == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  if (!m_file->IsOpen() && create) {
    DeleteObject(m_file);
    m_file = NewObject<CIsamRecordFile>(&m_record, EmptyHeaderFieldList());
    if (m_file == nullptr) {
      m_error = kerr::kOutOfMemory;
      return;
    }
    if (!m_file->CreateMember(superfileNumber, data, index, 1) && m_file->GetError() == 0)
      m_file->SetError(krf::kCreateFailed);
  }
  m_error = m_file->GetError();
  m_file->ClearError();
}

CDictionaryIndexMember::~CDictionaryIndexMember() {
  DeleteObject(m_reader);
  DeleteObject(m_file);
}

CPoolString CDictionaryIndexMember::LookupKey(const CPoolString& word) const {
  CPoolString key = word;
  if (m_language == kLanguageEnglish && key.GetLength() > 1 && key.CharFromEnd(0) == '\'')
    key.DropRight(1);
  return key;
}

void CDictionaryIndexMember::TakeFileError() {
  m_error = m_file->GetError();
  m_file->ClearError();
}

bool CDictionaryIndexMember::Lookup(CPoolString& word, CTextItemArray& items) {
  m_error = 0;
  if (m_file == nullptr || !m_file->IsOpen())
    return false;
  const CPoolString key = LookupKey(word);
  if (!m_file->BeginUpdate()) {
    TakeFileError();
    return false;
  }
  m_file->Find(key);
  if (m_file->GetError() != 0) {
    m_file->ClearError();
    m_file->EndUpdate();
    return false;
  }
  m_file->ReadRecord();
  m_file->EndUpdate();
  TakeFileError();
  if (m_error != 0)
    return false;
  m_record.GetKeyAndItems(word, items);
  return true;
}

bool CDictionaryIndexMember::FindWordForms(CPoolString& word, CTextItemArray& items) {
  m_error = 0;
  if (m_reader == nullptr)
    return false;
  const CPoolString key = LookupKey(word);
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

bool CDictionaryIndexMember::NextKey(const CPoolString& word, CPoolString& next) {
  m_error = 0;
  if (m_file == nullptr || !m_file->IsOpen())
    return false;
  if (!m_file->BeginUpdate()) {
    TakeFileError();
    return false;
  }
  m_file->Find(word);  // leaves the word in the key buffer, found or not
  m_file->ClearError();
  m_file->Next();
  if (m_file->GetError() != 0) {
    m_file->EndUpdate();
    TakeFileError();
    return false;
  }
  m_file->ReadRecord();
  m_file->EndUpdate();
  TakeFileError();
  if (m_error != 0)
    return false;
  CTextItemArray items;
  m_record.GetKeyAndItems(next, items);
  return true;
}

bool CDictionaryIndexMember::StoreItems(const CPoolString& key, const CTextItemArray& items) {
  m_error = 0;
  if (m_file == nullptr || !m_file->IsOpen()) {
    m_error = krf::kKeyAbsent;
    return false;
  }
  m_record.SetKeyAndItems(key, items);
  if (items.GetCount() != 0) {
    m_file->StoreRecord();
  } else {
    m_file->Find(key);
    if (m_file->GetError() == krf::kKeyAbsent) {
      m_file->ClearError();
      return true;
    }
    if (m_file->GetError() == 0)
      m_file->DeleteRecord();
  }
  TakeFileError();
  return m_error == 0;
}
