// The editable dictionary: one keyed record file of entry records (one
// record per key, holding every entry filed under it), in the superfile
// "<P>.CDS" with the members "<P>.CDD" and "<P>.CDI", beside a word-form
// index member in the same superfile, an optional journal (header field
// "journal" = "1") and a cache of frequent words read from "<P>.frq".
//
// Header fields of the entry file: "version" (required; set to
// "Dravenlok Dictionary Ver. CT1.02" when the file is made), "journal",
// "abbr" (the abbreviations, '|'-separated: every stored key that ends in
// '.') and "desc" (the description).
//
// Open modes of the constructor:
//   0      absent files are looked for again under the file name in the
//          data folder; absent there too: error 25
//   2      absent files are no error: the dictionary is closed until its
//          first StoreEntry makes the files
//   3      the files are made; error 37 when they exist
//   other  as 0 without the second look: error 25
//
// Lookup, Seek, FindLongestPrefix and Contains take key forms as they are.
// The browse and edit operations make the key of their word (fold accents
// for the source language, then upper-case) and compare headwords exactly.
//
// A store replaces the record of a key whole or not at all. With the
// journal on, the entries a store replaces, or a delete removes, are read
// from the file and journaled first; a store or delete whose journal write
// fails is refused with the journal's error word and changes nothing.
//
// The frequent-word cache answers its words before the file; a store or
// delete of a cached key updates or drops it.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/model/EntryListRef.h"

class CDictionaryIndexMember;
class CDictionaryJournal;
class CIsamRecordFile;
class CStringIntHash;

// The version text a new record dictionary is made with.
inline constexpr char kRecordDictionaryVersion[] = "Dravenlok Dictionary Ver. CT1.02";

class CRecordDictionary : public CDictionary {
public:
  enum OpenMode : int32_t { kOpenOrDataFolder = 0, kOpenOrLater = 2, kCreate = 3 };

  CRecordDictionary(int32_t sourceLanguage, int32_t targetLanguage, const CPoolString& path,
                    int32_t openMode, const CPoolString& description);
  ~CRecordDictionary() override;

  bool IsWritable() const override;
  bool Lookup(CPoolString word, CLexEntryRef& entries) override;
  bool Seek(CPoolString word, CLexEntryRef& entries) override;
  bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) override;
  bool Contains(const CPoolString& word) override;
  bool GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) override;
  bool GetWordForms(CPoolString word, CTextItemArray& forms) override;
  bool HasFormIndex() const override;
  bool StoreEntry(CLexEntryRef& entries) override;
  bool DeleteEntry(const CPoolString& key) override;
  CDictionaryCursor* NewCursor() override;
  const CStringSet& GetAbbreviations() const override;
  uint32_t GetEntryCount() const override;
  uint32_t GetCurrentPosition() const override;
  CPoolString GetKeyAtPosition(uint32_t position) const override;
  CDictionaryInfo GetInfo() const override;
  bool CollectInfo(CDictionaryInfoArray& infos) const override;
  bool HasExactHeadword(int32_t member, CPoolString word) override;
  CLookupPosition GetTranslations(int32_t member, CPoolString word) override;
  // As GetTranslations, and the key's record stays locked against other
  // users of the files until a StoreEntry or ReleaseRecordLock. A key
  // without records of the word leaves no lock.
  CLookupPosition GetTranslationsLocked(int32_t member, CPoolString word) override;
  // The form-index updates: the headword's items under the form keys of
  // the old forms are removed and the new forms' items added (slot 39
  // takes its forms as new forms). 0 when done, else the error word.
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
  // Removes the entries written exactly as the word from its key (the
  // record when none remain); 0 when done (3 when there are none).
  int32_t RemoveWord(int32_t member, CPoolString word) override;
  CPoolString GetNextHeadword(int32_t member, CPoolString word) override;
  CPoolString GetPreviousHeadword(int32_t member, CPoolString word) override;
  CPoolString GetNextHeadwordAll(CPoolString word) override;
  CPoolString GetPreviousHeadwordAll(CPoolString word) override;
  bool ContainsKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString FindKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetNextKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetPreviousKey(CPoolString word, uint8_t& mainKey) override;

  // --- The record operations of the dictionary and its cursors ---
  // The first index-member key greater than the word.
  bool QueryIndexMember(const CPoolString& word, CPoolString& next);
  // The records after (before) the current one, skipping empty records.
  bool ReadNextRecord(CLexEntryRef& entries);
  bool ReadPreviousRecord(CLexEntryRef& entries);
  // The first key >= the word, else the last key, with its entries.
  bool SeekRecord(const CPoolString& word, CLexEntryRef& entries);
  // The entries of the record read last.
  bool ParseRecord(CLexEntryRef& entries);
  // Reads the record of the entries' key again and locks it.
  bool ReadRecordOf(CLexEntryRef& entries);
  void ReleaseRecordLock();
  // Lookup without the cache, locking the record read.
  bool LookupLocked(const CPoolString& word, CLexEntryRef& entries);
  // The key after (step >= 1) or before the word's key, with its entries.
  CPoolString NeighbourKey(int32_t step, const CPoolString& word, CLexEntryRef& entries);

  bool IsOpen() const;
  const CPoolString& GetPath() const { return m_path; }
  CIsamRecordFile* GetRecordFile() const { return m_file; }
  CDictionaryIndexMember* GetIndexMember() const { return m_index; }
  bool HasJournal() const { return m_journal != nullptr; }
  uint32_t GetFrequentCount() const { return m_frequent.GetCount(); }

private:
  bool Open(const CPoolString& path);
  // Destroys the record file, the index member and the journal.
  void CloseFiles();
  // The index member of the open record file; `create` makes its files.
  bool OpenIndexMember(bool create);
  CPoolString KeyOf(const CPoolString& word) const;
  void ReadFrequentWords();
  // The cached list of the key, or -1.
  int32_t FindFrequent(const CPoolString& key) const;
  // After a store (entries) or a delete (none) of the key.
  void UpdateFrequent(const CPoolString& key, const CLexEntryRef* entries);
  // The record of the key read from the file into a new list: true and
  // the entries when it is there, true and no entries when it is absent,
  // false with the error word on a failure.
  bool ReadStoredEntries(const CPoolString& key, CTranslationRef& entries);
  // Journals the entries; false (error word set) when the write failed.
  bool Journal(const CLexEntryRef& entries);
  // Writes the abbreviation set into "abbr"; false (error word set) on a
  // failure.
  bool RewriteAbbreviations();
  // The key a record file stores for the text: its first 40 characters
  // without blanks at either end.
  static CPoolString StoredKeyOf(const CPoolString& key);
  // Adds or removes the abbreviation in memory and in the header; false
  // (the error kept, memory as before) when the header refuses.
  bool ChangeAbbreviation(const CPoolString& key, bool add);
  // ChangeAbbreviation after a failed record change; the failure's error
  // stays.
  void UndoAbbreviation(const CPoolString& key, bool add);
  // Takes the record file's error word into the dictionary's, clearing the
  // `cleared` word (0 for none); answers the word left.
  int32_t TakeFileError(int32_t cleared = 0, int32_t alsoCleared = 0);
  // The entries of the record read last: true when there are any, else
  // false with the list's error word moved into the dictionary's.
  bool TakeParsedRecord(CLexEntryRef& entries);
  // ReadNextRecord (forward) or ReadPreviousRecord.
  bool ReadSteppedRecord(bool forward, CLexEntryRef& entries);
  CPoolString StepHeadword(int32_t step, const CPoolString& word);
  // Replaces the items of the headword key under each form key of the
  // old forms and the new forms.
  int32_t ReplaceFormItems(const CPoolString& word, const CTextPairItemArray& newForms,
                           const CTextPairItemArray& oldForms);
  CTranslationRef NewList() const;

  CIsamRecordFile* m_file = nullptr;
  CDictionaryIndexMember* m_index = nullptr;
  CDictionaryJournal* m_journal = nullptr;
  CPoolString m_path;
  CGrowArray<CTranslationRef> m_frequent;
  CStringIntHash* m_frequentIndex = nullptr;
  CTranslationRef m_scratch;
  CEntryRecord m_record;
  CPoolString m_description;
};

// A cursor over a record dictionary's keys in key order. It moves the
// dictionary's own position, so one cursor is used at a time.
class CRecordDictionaryCursor : public CDictionaryCursor {
public:
  // Error 1 without a dictionary.
  explicit CRecordDictionaryCursor(CRecordDictionary* dictionary);
  ~CRecordDictionaryCursor() override;

  bool Seek(CLexEntryRef& entries, CPoolString word) override;
  bool Next(CLexEntryRef& entries) override;
  bool Previous(CLexEntryRef& entries) override;
  bool ReadCurrent(CLexEntryRef& entries) override;
  bool Refresh(CLexEntryRef& entries) override;
  void Release() override;
  // 2: the entries come from the user's own store.
  int32_t GetOrigin() const override;

private:
  CRecordDictionary* m_dictionary;
};
