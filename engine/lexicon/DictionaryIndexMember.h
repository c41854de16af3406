// The word-form index of a dictionary: records that map a form key to its
// index items (the lemma in key form, a value, form and sub-form codes).
//
// Two kinds: a keyed record file (data ".CID", index ".CII", standing alone
// or members of the dictionary's superfile), which a record dictionary
// keeps and may create, and the read-only compressed "IID" file of a block
// dictionary.
//
// Every operation sets the error word to 0 first; a failure of the record
// file or reader is taken into it (and cleared there). A word that is not
// indexed is no error: the answer is false with error 0.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/IndexRecord.h"

class CCompressedDictReader;
class CIsamRecordFile;

class CDictionaryIndexMember : public CEngineObject {
public:
  enum class Kind { kRecordFile, kCompressed };

  // kRecordFile: the record files "<name>.CID" and "<name>.CII", standing
  // alone or in the superfile "<name>.CDS"; absent files are no error (25
  // becomes 0) and the member then finds nothing.
  // kCompressed: the compressed file `name` (engine file area 0), read in
  // plain mode; a file that does not open is no error either.
  CDictionaryIndexMember(Kind kind, const CPoolString& name, int32_t language);
  // The members "<name>.CID" and "<name>.CII" of the superfile open under
  // the number (name holds the superfile, "!" and the member's name); when
  // they are absent and `create` is set they are made. Error 25 when absent
  // and not made. The superfile stays its opener's to close.
  CDictionaryIndexMember(int32_t superfileNumber, const CPoolString& name, int32_t language,
                         bool create);
  virtual ~CDictionaryIndexMember();
  CDictionaryIndexMember(const CDictionaryIndexMember&) = delete;
  CDictionaryIndexMember& operator=(const CDictionaryIndexMember&) = delete;

  // The items of the word's record, which replace the items given; the word
  // becomes the key found, without surrounding blanks. An English word that
  // ends in an apostrophe is looked up without it. Lookup asks the record
  // file, FindWordForms the compressed file.
  bool Lookup(CPoolString& word, CTextItemArray& items);
  bool FindWordForms(CPoolString& word, CTextItemArray& items);
  // The first key of the record file greater than the word.
  bool NextKey(const CPoolString& word, CPoolString& next);
  // Record-file kind: the key's record becomes the items (stored whole, or
  // deleted when there are none); false with the error word.
  bool StoreItems(const CPoolString& key, const CTextItemArray& items);

  // The sources, null for the other kind or when they could not be made.
  CCompressedDictReader* GetReader() const { return m_reader; }
  CIsamRecordFile* GetRecordFile() const { return m_file; }
  int32_t GetError() const { return m_error; }
  int32_t TakeError() {
    int32_t error = m_error;
    m_error = 0;
    return error;
  }

private:
  CPoolString LookupKey(const CPoolString& word) const;
  void TakeFileError();

  int32_t m_error = 0;
  CIsamRecordFile* m_file = nullptr;
  CCompressedDictReader* m_reader = nullptr;
  CIndexRecord m_record;
  int32_t m_language;
};
