// The dictionary interface: every dictionary of the engine (the record and
// block dictionaries, the paired dictionary, the dictionary list of a
// direction) is reached through CDictionary, and every dictionary that can
// be browsed hands out a CDictionaryCursor.
//
// The virtual operations stand in a fixed order. Every one has a neutral
// default (false, 0, -1, null, an empty text or record) except the four
// that each concrete dictionary supplies: Seek, FindLongestPrefix, Contains
// and GetNeighbour; the defaults never set the error word.
//
// Error words: a false or empty answer with a zero error word means that
// the thing asked for is absent; a pending error word means failure. The
// word is sticky until TakeError (or ClearError) takes it.
//
// Keys: a word is filed under its key, the word with its accents folded for
// the source language and then upper-cased (see DictionaryText.h). The
// browse and edit operations (GetNextHeadword and on) find the key that way
// and compare headwords exactly as passed.
//
// Member indexes: the operations that take a member index address one
// member of a dictionary list; a single dictionary ignores the index.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/StringSet.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/DictionaryInfo.h"
#include "engine/lexicon/LookupPosition.h"

class CLexEntryRef;
class CDictionaryCursor;

// One place of a dictionary list's visiting order: the member asked there
// and whether it is asked.
struct CDictionaryState {
  uint32_t memberIndex = 0;
  uint8_t enabled = 0;
};

using CDictionaryStateArray = CGrowArray<CDictionaryState>;

class CDictionary : public CEngineObject {
public:
  // Error word 0, writable, no entries, not in the shared folder, enabled,
  // the two engine language numbers, an empty abbreviation set (made for
  // the source language).
  CDictionary(int32_t sourceLanguage, int32_t targetLanguage);
  CDictionary(const CDictionary&) = delete;
  CDictionary& operator=(const CDictionary&) = delete;

  // --- The virtual operations, in their fixed order ---
  virtual ~CDictionary();
  virtual void SetError(int32_t code);
  virtual bool HasError() const;
  // Answers the error word and clears it.
  virtual int32_t TakeError();
  virtual int32_t GetError() const;
  // The writable flag.
  virtual bool IsWritable() const;
  // Whether new entries can be added; true.
  virtual bool AcceptsNewEntries() const;
  // The entries filed under exactly this key: empties the entries and sets
  // their key text, answers false unless Contains, then true only when Seek
  // succeeds and the found key equals the word byte for byte. After a false
  // at that last step the entries keep what Seek gave.
  virtual bool Lookup(CPoolString word, CLexEntryRef& entries);
  // Positions on the word's key or, when it is absent, on the nearest
  // following key, and gives that key's entries.
  virtual bool Seek(CPoolString word, CLexEntryRef& entries) = 0;
  // The longest key that begins the text: its length in characters and its
  // entries; false when no key begins it.
  virtual bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) = 0;
  virtual bool Contains(const CPoolString& word) = 0;
  // Replaces the entries by those of the next key after (step > 0) or
  // before (step <= 0) their own key; with a filter other than 0 only keys
  // whose first entry has that part of speech count; false at either end.
  virtual bool GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) = 0;
  // The word forms the form index records for the word; false and the
  // forms untouched by default.
  virtual bool GetWordForms(CPoolString word, CTextItemArray& forms);
  virtual bool HasFormIndex() const;
  // The visiting order of a dictionary list; true and nothing changes by
  // default.
  virtual bool SetOrder(const CDictionaryStateArray& order);
  // Members not owned by the caller; null by default.
  virtual CDictionary* GetMainMember() const;
  virtual CDictionary* GetSeparateMember() const;
  virtual void NotifySeparateMember();
  // Writes the entries as the record of their key; false by default.
  virtual bool StoreEntry(CLexEntryRef& entries);
  virtual bool DeleteEntry(const CPoolString& key);
  // A new cursor that the caller owns, or null (the default).
  virtual CDictionaryCursor* NewCursor();
  // By default the library's shared set, which stays empty; a dictionary
  // that declares abbreviations answers its own set.
  virtual const CStringSet& GetAbbreviations() const;
  virtual uint32_t GetEntryCount() const;
  virtual uint32_t GetCurrentPosition() const;
  virtual CPoolString GetKeyAtPosition(uint32_t position) const;
  virtual uint8_t GetMemberCount() const;
  // -1 by default.
  virtual int32_t FindMember(CPoolString name) const;
  virtual CPoolString GetMemberName(int32_t index) const;
  // An empty description by default.
  virtual CDictionaryInfo GetInfo() const;
  // Appends this dictionary's description; false and nothing appended by
  // default.
  virtual bool CollectInfo(CDictionaryInfoArray& infos) const;
  // Browse and edit family: the member index first.
  virtual bool HasExactHeadword(int32_t member, CPoolString word);
  virtual CLookupPosition GetTranslations(int32_t member, CPoolString word);
  virtual CLookupPosition GetTranslationsLocked(int32_t member, CPoolString word);
  // Form-index updates: 0 is success. The position holds the word's new
  // translation records and may receive records of the dictionary's own.
  virtual int32_t UpdateWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                                  const CTextPairItemArray& forms);
  virtual int32_t AddWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                               const CTextPairItemArray& newForms,
                               const CTextPairItemArray& oldForms);
  virtual int32_t ReplaceWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                                   const CTextPairItemArray& newForms,
                                   const CTextPairItemArray& oldForms);
  virtual int32_t RemoveWordForms(int32_t member, CPoolString word,
                                  const CTextPairItemArray& oldForms);
  virtual int32_t RemoveWord(int32_t member, CPoolString word);
  // The headword after (before) the word: within its key first, then in
  // the next (previous) key.
  virtual CPoolString GetNextHeadword(int32_t member, CPoolString word);
  virtual CPoolString GetPreviousHeadword(int32_t member, CPoolString word);
  virtual CPoolString GetNextHeadwordAll(CPoolString word);
  virtual CPoolString GetPreviousHeadwordAll(CPoolString word);
  // Key queries over the main key file and the form index; mainKey tells
  // which one gave the key (1 the main key file, 0 the form index) and is
  // left untouched by the defaults.
  virtual bool ContainsKey(CPoolString word, uint8_t& mainKey);
  virtual CPoolString FindKey(CPoolString word, uint8_t& mainKey);
  virtual CPoolString GetNextKey(CPoolString word, uint8_t& mainKey);
  virtual CPoolString GetPreviousKey(CPoolString word, uint8_t& mainKey);

  // --- Plain fields ---
  void ClearError() { TakeError(); }
  void SetInSharedFolder(uint8_t flag) { m_inSharedFolder = flag; }
  uint8_t IsInSharedFolder() const { return m_inSharedFolder; }
  void SetEntryCount(uint32_t count) { m_entryCount = count; }
  void SetEnabled(uint8_t flag) { m_enabled = flag; }
  uint8_t IsEnabled() const { return m_enabled; }
  int32_t GetSourceLanguage() const { return m_sourceLanguage; }
  int32_t GetTargetLanguage() const { return m_targetLanguage; }

protected:
  // The dictionary's own set, which its declarations fill.
  CStringSet& OwnAbbreviations() { return m_abbreviations; }
  const CStringSet& OwnAbbreviations() const { return m_abbreviations; }

  int32_t m_error = 0;
  uint8_t m_writable = 1;

private:
  uint32_t m_entryCount = 0;
  uint8_t m_inSharedFolder = 0;
  uint8_t m_enabled = 1;
  int32_t m_sourceLanguage;
  int32_t m_targetLanguage;
  CStringSet m_abbreviations;
};

// The browsing object of a dictionary. It browses the dictionary that made
// it and must not outlive it.
class CDictionaryCursor : public CEngineObject {
public:
  CDictionaryCursor() = default;
  CDictionaryCursor(const CDictionaryCursor&) = delete;
  CDictionaryCursor& operator=(const CDictionaryCursor&) = delete;

  // --- The virtual operations, in their fixed order ---
  virtual ~CDictionaryCursor();
  // Positions on the word's key, or the nearest following key, and reads
  // its entries.
  virtual bool Seek(CLexEntryRef& entries, CPoolString word) = 0;
  virtual bool Next(CLexEntryRef& entries) = 0;
  virtual bool Previous(CLexEntryRef& entries) = 0;
  virtual bool ReadCurrent(CLexEntryRef& entries) = 0;
  // Seek, then true only when the found key equals the word byte for byte;
  // otherwise the entries are emptied.
  virtual bool SeekExact(CLexEntryRef& entries, CPoolString word);
  virtual bool Forward(CLexEntryRef& entries);
  virtual bool Backward(CLexEntryRef& entries);
  // Reads the entries of their key again; true and nothing read by default.
  virtual bool Refresh(CLexEntryRef& entries);
  // Ends what Refresh began.
  virtual void Release();
  // Which store the current entries come from; 0 by default.
  virtual int32_t GetOrigin() const;

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

protected:
  // Not 0 when the cursor is unusable; NewCursor then answers null.
  int32_t m_error = 0;
};
