// The read-only main dictionary of a direction: "<name>.IDD" holds one
// entry record per key (nibble-coded block records), "<name>.IID" the
// word-form index. Both are read through a CCompressedDictReader; a missing
// ".IID" file is no error, the dictionary then has no word forms.
//
// Keys are stored in key form (MakeDictionaryKey). Seek and
// FindLongestPrefix take the text exactly as passed; Contains, the browse
// operations and the key queries make the key form themselves. Every
// operation positions the reader itself; only GetCurrentPosition reports
// what the last reader operation left.
//
// Writing is refused: IsWritable is false, StoreEntry and DeleteEntry
// answer false, the form-index updates -1, RemoveWord 0.
//
// Errors: after construction and after Contains, Seek, FindLongestPrefix
// (and the look-ups built on them) the reader's error word moves into the
// dictionary's; other operations leave a reader error for the next of
// those to pick up.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/CompressedDictReader.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/EntryRecord.h"

class CDictionaryIndexMember;

// The block record of a compressed dictionary, which is read only when its
// length field equals the length the file decoded: a record read under
// another layout than it was written in fails (error 17) instead of giving
// entries made of other fields' bytes.
class CCheckedBlockRecord : public CBlockEntryRecord {
public:
  using CBlockEntryRecord::CBlockEntryRecord;
  void Read() override;
};

class CBlockDictionary : public CDictionary {
public:
  // Opens "<path>.IDD" and "<path>.IID" (the path's extension replaced).
  CBlockDictionary(int32_t sourceLanguage, int32_t targetLanguage, const CPoolString& path);
  ~CBlockDictionary() override;

  bool Seek(CPoolString word, CLexEntryRef& entries) override;
  bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) override;
  bool Contains(const CPoolString& word) override;
  bool GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) override;
  bool GetWordForms(CPoolString word, CTextItemArray& forms) override;
  bool HasFormIndex() const override;
  CDictionaryCursor* NewCursor() override;
  const CStringSet& GetAbbreviations() const override;
  uint32_t GetEntryCount() const override;
  uint32_t GetCurrentPosition() const override;
  CPoolString GetKeyAtPosition(uint32_t position) const override;
  CDictionaryInfo GetInfo() const override;
  bool CollectInfo(CDictionaryInfoArray& infos) const override;
  bool HasExactHeadword(int32_t member, CPoolString word) override;
  CLookupPosition GetTranslations(int32_t member, CPoolString word) override;
  CLookupPosition GetTranslationsLocked(int32_t member, CPoolString word) override;
  int32_t UpdateWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                          const CTextPairItemArray& forms) override;
  int32_t AddWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                       const CTextPairItemArray& newForms,
                       const CTextPairItemArray& oldForms) override;
  int32_t ReplaceWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                           const CTextPairItemArray& newForms,
                           const CTextPairItemArray& oldForms) override;
  int32_t RemoveWordForms(int32_t member, CPoolString word,
                          const CTextPairItemArray& oldForms) override;
  int32_t RemoveWord(int32_t member, CPoolString word) override;
  CPoolString GetNextHeadword(int32_t member, CPoolString word) override;
  CPoolString GetPreviousHeadword(int32_t member, CPoolString word) override;
  CPoolString GetNextHeadwordAll(CPoolString word) override;
  CPoolString GetPreviousHeadwordAll(CPoolString word) override;
  bool ContainsKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString FindKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetNextKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetPreviousKey(CPoolString word, uint8_t& mainKey) override;

  // For the cursors, which share the reader: the reader (null when it
  // could not be made) and the entries of the record it read last.
  CCompressedDictReader* GetReader() const { return m_reader; }
  void CopyRecordEntries(CLexEntryRef& entries) { m_record.GetEntries(entries); }
  const CPoolString& GetPath() const { return m_path; }

private:
  // The reader of the ".IID" file, null without one.
  CCompressedDictReader* FormReader() const;
  // Moves the reader's error word into the dictionary's, 0 included.
  void TakeReaderError();
  // The next (step 1) or previous written form after the word.
  CPoolString StepHeadword(int32_t step, const CPoolString& word);

  CCheckedBlockRecord m_record;
  CCompressedDictReader* m_reader = nullptr;
  CDictionaryIndexMember* m_index = nullptr;
  CPoolString m_path;
};

// A cursor over a block dictionary: it keeps its own reader position and
// restores it before every step, so the dictionary and its cursors can be
// used by turns.
class CBlockDictionaryCursor : public CDictionaryCursor {
public:
  // Error 1 without a dictionary.
  explicit CBlockDictionaryCursor(CBlockDictionary* dictionary);
  ~CBlockDictionaryCursor() override;

  bool Seek(CLexEntryRef& entries, CPoolString word) override;
  bool Next(CLexEntryRef& entries) override;
  bool Previous(CLexEntryRef& entries) override;
  bool ReadCurrent(CLexEntryRef& entries) override;

private:
  bool Step(CLexEntryRef& entries, bool forward);
  // Takes the reader's, else the dictionary's, else the entries' error.
  void TakeFailure(CLexEntryRef& entries);

  CReaderPosition m_position;
  CBlockDictionary* m_dictionary;
};
