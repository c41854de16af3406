// The journal of a record dictionary: before a store replaces the entries
// of a key, or a delete removes them, the entries the key held are written
// as one record into the keyed record files "<P>.CJS" (superfile), "<P>.CJD"
// and "<P>.CJI", which carry no header fields and are made by the first
// write. The engine never reads the journal back.
//
// A journal record holds the entries in the entry-record layout of a file
// without version text, under the journal key: the first 29 characters of
// the entries' key followed by a stamp of 10 characters, the decimal number
// right-justified with blanks. The stamp is the current time in seconds
// since 1970; when a record of that key is there already, the next number
// whose key is free. No journal record is ever replaced.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/EntryRecord.h"

class CIsamRecordFile;
class CLexEntryRef;

// An entry record filed under a key that the owner sets.
class CJournalRecord : public CEntryRecord {
public:
  CJournalRecord(int32_t sourceLanguage, int32_t targetLanguage);
  ~CJournalRecord() override;
  CPoolString GetKey() override;
  void SetKey(const CPoolString& key) override;

private:
  CPoolString m_journalKey;
};

class CDictionaryJournal : public CEngineObject {
public:
  // Opens the journal files of the dictionary path; absent files are no
  // error. Any other failure leaves the error word set.
  CDictionaryJournal(const CPoolString& path, int32_t sourceLanguage, int32_t targetLanguage);
  ~CDictionaryJournal();
  CDictionaryJournal(const CDictionaryJournal&) = delete;
  CDictionaryJournal& operator=(const CDictionaryJournal&) = delete;

  // Writes one record holding the entries; false with the record file's
  // error word when the files cannot be made or the record not stored.
  bool AddEntry(const CLexEntryRef& entries);

  // The key a record of the entries gets when the clock reads `stamp`.
  static CPoolString MakeKey(const CLexEntryRef& entries, uint32_t stamp);

  // The clock of the stamps; tests may replace it (null restores it).
  using Clock = uint32_t (*)();
  static void SetClock(Clock clock);

  int32_t GetError() const { return m_error; }
  int32_t TakeError() {
    const int32_t error = m_error;
    m_error = 0;
    return error;
  }
  CIsamRecordFile* GetRecordFile() const { return m_file; }

private:
  int32_t m_error = 0;
  CIsamRecordFile* m_file = nullptr;
  CJournalRecord m_record;
  CPoolString m_path;
};
