// The word-form index of a dictionary: records that map a form key to its
// index items (the lemma in key form, a value, form and sub-form codes).
// This is the read-only kind over a compressed "IID" file.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/IndexRecord.h"

class CCompressedDictReader;

class CDictionaryIndexMember : public CEngineObject {
public:
  // Reads the compressed file (engine file area 0) in plain mode. A file
  // that does not open is no error: the member then finds nothing.
  CDictionaryIndexMember(const CPoolString& fileName, int32_t language);
  virtual ~CDictionaryIndexMember();
  CDictionaryIndexMember(const CDictionaryIndexMember&) = delete;
  CDictionaryIndexMember& operator=(const CDictionaryIndexMember&) = delete;

  // The items of the word's record, which replace the items given; the word
  // becomes the key found. An English word ending in an apostrophe is
  // looked up without it. False when the word is not indexed (error 0) or
  // the file failed (its error word taken here).
  bool FindWordForms(CPoolString& word, CTextItemArray& items);

  // The reader, null when it could not be made.
  CCompressedDictReader* GetReader() const { return m_reader; }
  int32_t GetError() const { return m_error; }
  int32_t TakeError() {
    int32_t error = m_error;
    m_error = 0;
    return error;
  }

private:
  int32_t m_error = 0;
  CCompressedDictReader* m_reader = nullptr;
  CIndexRecord m_record;
  int32_t m_language;
};
