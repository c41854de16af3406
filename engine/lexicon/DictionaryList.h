// The dictionary list of one translation direction: an ordered composite of
// up to 50 member dictionaries that is itself a dictionary, so that the
// lexicon asks one object and the list decides which members answer, in
// which order, and how their answers join.
//
// Visiting: with an empty state list every member is asked in insertion
// order when its own enabled flag is set; once SetOrder gave a state list,
// its places say which member is asked where and whether (a member may
// stand at several places or at none; the members' own flags then do not
// count). Members are never removed or reordered; a member's index is its
// insertion position. The list owns its members.
//
// Errors: Lookup and GetWordForms stop at the first member they asked that
// found nothing and holds an error, take its code over and answer false;
// the other joined queries do not consult member errors. TakeError takes
// the list's own code, or else the first member code, and clears them all.
//
// Change count: raised by every accepted AddMember, by a SetOrder that
// changes the order, and by a member-addressed edit (UpdateWordForms to
// RemoveWord) answered 0. A holder of look-up results compares it to know
// whether they still stand for the current dictionaries and order.
#pragma once

#include <cstdint>

#include "engine/lexicon/Dictionary.h"

inline constexpr uint32_t kMaxDictionaryMembers = 50;

// How AddMember files a dictionary. The main dictionary of a language pair
// comes with the load mode of the data files as its flag (0 or 1); only a
// member added with 0 is the list's main member.
inline constexpr int32_t kAddAsMain = 0;
inline constexpr int32_t kAddAsMainMode1 = 1;
inline constexpr int32_t kAddAsSeparate = 2;  // not a member: the separate dictionary
inline constexpr int32_t kAddAsFurther = 3;   // further dictionaries of the data folder

class CDictionaryList : public CDictionary {
public:
  // An empty list: no members, no separate dictionary, an empty state list
  // and an empty merged abbreviation set.
  CDictionaryList(int32_t sourceLanguage, int32_t targetLanguage);
  ~CDictionaryList() override;

  // With kAddAsSeparate: the dictionary becomes the separate dictionary (not
  // owned, not a member; the previous one is dropped, not deleted), its
  // enabled flag is cleared, true. Otherwise refused (false; the dictionary
  // stays the caller's) when the list is full, the dictionary is null or
  // holds an error; else the list owns it as its next member, named by the
  // file-name part of the path (after the last '\' or ':'), and its
  // abbreviations join the merged set.
  bool AddMember(CDictionary* dictionary, const CPoolString& path, int32_t addFlag);
  // Empties the merged set and adds the abbreviations of every enabled
  // place's member.
  void RebuildMergedSets();
  // Stores the member index in every entry of the list.
  static void TagEntries(CLexEntryRef& entries, int32_t member);

  uint32_t GetChangeCount() const { return m_changeCount; }
  const CDictionaryStateArray& GetOrder() const { return m_order; }
  // The member at the index, or null.
  CDictionary* GetMember(uint32_t index) const;
  int32_t GetAddFlag(uint32_t index) const;

  // --- The dictionary interface ---
  bool HasError() const override;
  int32_t TakeError() override;
  int32_t GetError() const override;
  // Whether some member is writable.
  bool IsWritable() const override;
  // Whether the separate dictionary is writable; false without one.
  bool AcceptsNewEntries() const override;
  // Every enabled place's entries in visiting order, each tagged with the
  // index of the member it came from.
  bool Lookup(CPoolString word, CLexEntryRef& entries) override;
  // Appends (without emptying the entries first) the entries of the members
  // whose nearest key shares the longest beginning with the word; when no
  // found key shares even its first character, those of the members whose
  // nearest key equals the key found at the first enabled place that found
  // one.
  bool Seek(CPoolString word, CLexEntryRef& entries) override;
  // The entries of the members with the longest prefix key.
  bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) override;
  bool Contains(const CPoolString& word) override;
  // Member 0 answers, whatever the order; on false the entries are emptied
  // and member 0's error taken over. False for a list without members.
  bool GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) override;
  bool GetWordForms(CPoolString word, CTextItemArray& forms) override;
  bool HasFormIndex() const override;
  // Takes a new state list unless it equals the current one: false, and
  // nothing changes, when it names a member that is not there. An empty
  // list returns to insertion order under the members' own flags.
  bool SetOrder(const CDictionaryStateArray& order) override;
  CDictionary* GetMainMember() const override;
  CDictionary* GetSeparateMember() const override;
  bool StoreEntry(CLexEntryRef& entries) override;
  CDictionaryCursor* NewCursor() override;
  const CStringSet& GetAbbreviations() const override;
  uint8_t GetMemberCount() const override;
  // The first member named exactly so; -1 also for names under 3
  // characters.
  int32_t FindMember(CPoolString name) const override;
  CPoolString GetMemberName(int32_t index) const override;
  // Every member's description, in insertion order; true.
  bool CollectInfo(CDictionaryInfoArray& infos) const override;
  // The member-addressed operations go to the member, index included; with
  // an index out of range the queries answer their neutral value and the
  // edits answer kerr::kIndexRange.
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
  // The smallest (greatest) non-empty answer of the enabled places, in
  // byte order; ties keep the earlier place.
  CPoolString GetNextHeadwordAll(CPoolString word) override;
  CPoolString GetPreviousHeadwordAll(CPoolString word) override;
  // True at the first enabled place whose member holds the key.
  bool ContainsKey(CPoolString word, uint8_t& mainKey) override;
  // The word when it is a key, else the key before it, else the key after.
  CPoolString FindKey(CPoolString word, uint8_t& mainKey) override;
  // As GetNextHeadwordAll, with the flag of the member that gave the key.
  CPoolString GetNextKey(CPoolString word, uint8_t& mainKey) override;
  CPoolString GetPreviousKey(CPoolString word, uint8_t& mainKey) override;

private:
  // Calls visit(member index, member, enabled) for every place in visiting
  // order; stops early when visit answers false.
  template <typename Visit>
  void VisitPlaces(Visit visit) const;
  // The member at a valid signed index, or null.
  CDictionary* AddressedMember(int32_t member) const;
  // After a member-addressed edit: a 0 answer is a change.
  int32_t AfterEdit(int32_t status, bool rebuild);
  // The best non-empty answer of the enabled places, with the flag of the
  // member that gave it; `wanted` is the byte-order result (kCompareBefore
  // or kCompareAfter) by which a later answer replaces the kept one.
  template <typename Ask>
  CPoolString BestKey(int wanted, uint8_t& mainKey, Ask ask) const;

  CDictionary* m_separate = nullptr;
  CDictionary* m_members[kMaxDictionaryMembers] = {};
  CPoolString m_names[kMaxDictionaryMembers];
  int32_t m_addFlags[kMaxDictionaryMembers] = {};
  uint8_t m_memberCount = 0;
  CDictionaryStateArray m_order;
  uint32_t m_changeCount = 0;
};

// The list's cursor: it browses nothing. Seek, Next and Previous answer
// false; ReadCurrent empties the entries and answers false.
class CDictionaryListCursor : public CDictionaryCursor {
public:
  CDictionaryListCursor() = default;
  ~CDictionaryListCursor() override;
  bool Seek(CLexEntryRef& entries, CPoolString word) override;
  bool Next(CLexEntryRef& entries) override;
  bool Previous(CLexEntryRef& entries) override;
  bool ReadCurrent(CLexEntryRef& entries) override;
};
