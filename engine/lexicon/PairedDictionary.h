// A main dictionary and a user dictionary answering as one member of a
// dictionary list. For one word the user dictionary answers first and hides
// the main one (a key the user dictionary holds hides every main entry of
// that key); for neighbours and prefixes the answer nearest the word wins,
// the user's on a tie; existence questions accept either. Every write goes
// to the user dictionary.
//
// The members are not owned and must outlive the paired dictionary. Their
// errors are moved into the paired dictionary where an operation stops on
// them; HasError and GetError also report errors still held by a member,
// and TakeError takes all of them, answering the first of own, main, user.
//
// Headwords of the two members are compared in headword order: by key,
// then by CollateDictionaryText.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/model/EntryListRef.h"

class CPairedDictionary : public CDictionary {
public:
  // Which member gave the last answer of Lookup, Seek or FindLongestPrefix.
  enum Member : uint32_t { kNone = 0, kMain = 1, kUser = 2 };

  CPairedDictionary(CDictionary* mainMember, CDictionary* userMember);
  ~CPairedDictionary() override;

  bool HasError() const override;
  int32_t TakeError() override;
  int32_t GetError() const override;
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
  bool CollectInfo(CDictionaryInfoArray& infos) const override;
  bool HasExactHeadword(int32_t member, CPoolString word) override;
  // Origin 3 main only, 2 a user key over a main key, 1 user only.
  CLookupPosition GetTranslations(int32_t member, CPoolString word) override;
  // The same; a user key's record stays locked. A main-only word gives the
  // main records and locks nothing.
  CLookupPosition GetTranslationsLocked(int32_t member, CPoolString word) override;
  int32_t UpdateWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                          const CTextPairItemArray& forms) override;
  // Before the user dictionary takes the position, a main-only key adds
  // the main records of its other written forms (those sorting before the
  // word in front), which a user entry of the key would otherwise hide.
  int32_t AddWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                       const CTextPairItemArray& newForms,
                       const CTextPairItemArray& oldForms) override;
  int32_t ReplaceWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                           const CTextPairItemArray& newForms,
                           const CTextPairItemArray& oldForms) override;
  int32_t RemoveWordForms(int32_t member, CPoolString word,
                          const CTextPairItemArray& oldForms) override;
  int32_t RemoveWord(int32_t member, CPoolString word) override;
  // The nearer of the members' answers for the word, the user's on a tie.
  CPoolString GetNextHeadword(int32_t member, CPoolString word) override;
  CPoolString GetPreviousHeadword(int32_t member, CPoolString word) override;
  CPoolString GetNextHeadwordAll(CPoolString word) override;
  CPoolString GetPreviousHeadwordAll(CPoolString word) override;
  bool ContainsKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString FindKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetNextKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetPreviousKey(CPoolString word, uint8_t& mainKey) override;

  CDictionary* GetMainMember() const override { return m_main; }
  CDictionary* GetSeparateMember() const override { return m_user; }
  uint32_t GetAnsweringMember() const { return m_answering; }

private:
  // The own set: the main member's strings, then the user member's.
  void RebuildAbbreviations();
  // Moves the member's error word into the own one when it has one.
  void MoveError(CDictionary* member);
  CTranslationRef NewList() const;
  // Main records of the key's other written forms, for AddWordForms and
  // ReplaceWordForms.
  void AddMainRecords(const CPoolString& word, CLookupPosition& position);
  // GetTranslations or GetTranslationsLocked, the member's answer read
  // with `read`.
  using TranslationsReader = CLookupPosition (CDictionary::*)(int32_t, CPoolString);
  CLookupPosition AnswerTranslations(TranslationsReader read, int32_t member,
                                     const CPoolString& word);
  // The nearer answer: the smaller (`next`) or greater, the user's on a tie.
  static CPoolString Nearer(const CPoolString& mainAnswer, const CPoolString& userAnswer, bool next,
                            int32_t language);

  CDictionary* m_main;
  CDictionary* m_user;
  uint32_t m_answering = kNone;
};

// Walks the keys of both members as one sequence: each key once, a key of
// both from the user member.
class CPairedDictionaryCursor : public CDictionaryCursor {
public:
  // Error 1 when a member cursor cannot be made.
  explicit CPairedDictionaryCursor(CPairedDictionary* dictionary);
  ~CPairedDictionaryCursor() override;

  bool Seek(CLexEntryRef& entries, CPoolString word) override;
  bool Next(CLexEntryRef& entries) override;
  bool Previous(CLexEntryRef& entries) override;
  bool ReadCurrent(CLexEntryRef& entries) override;
  // The next (previous) key that the user member holds.
  bool Forward(CLexEntryRef& entries) override;
  bool Backward(CLexEntryRef& entries) override;
  // 0 on a main entry, 2 on a user key that a main key shares, 1 on a user
  // key of its own.
  int32_t GetOrigin() const override;

private:
  // Steps one member cursor, recording its key (empty past its ends); false
  // on an error, which is moved into the cursor.
  bool StepMember(bool user, bool forward, CLexEntryRef& entries);
  bool SeekMember(bool user, CLexEntryRef& entries, const CPoolString& word);
  void Compare(const CPoolString& word);
  bool StepUserOnly(bool forward, CLexEntryRef& entries);
  // Next (forward) or Previous: steps past the current key in both members.
  bool StepBoth(bool forward, CLexEntryRef& entries);

  CPairedDictionary* m_dictionary = nullptr;
  uint32_t m_current = CPairedDictionary::kNone;
  CDictionaryCursor* m_mainCursor = nullptr;
  CPoolString m_mainKey;
  CDictionaryCursor* m_userCursor = nullptr;
  CPoolString m_userKey;
  int m_wordMain = 0;
  int m_wordUser = 0;
  int m_mainUser = 0;
};
