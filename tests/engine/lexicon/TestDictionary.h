// In-test dictionaries: a sorted set of headwords filed under their keys,
// behind the four operations every dictionary supplies, with counters of
// the calls they answer and fixed answers for the other queries that the
// dictionary list joins.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

inline CDictEntryRef MakeTestEntry(const std::string& headword, uint8_t partOfSpeech = 1) {
  CDictEntryRef entry;
  entry.CreateWith(CPoolString(headword.c_str()), partOfSpeech, 0, CFeatureSet(0), CAttrBitSet(),
                   CPoolString(headword.c_str()), CPoolString(), CPoolString());
  return entry;
}

// The headwords of a list's entries, in order.
inline std::vector<std::string> HeadwordsOf(const CLexEntryRef& entries) {
  std::vector<std::string> words;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    words.push_back(entries.GetEntry(i).GetSecondText().GetText());
  return words;
}

// The dictionary numbers of a list's entries, in order.
inline std::vector<int32_t> TagsOf(const CLexEntryRef& entries) {
  std::vector<int32_t> tags;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    tags.push_back(entries.GetEntry(i).GetSourceIndex());
  return tags;
}

// Overrides only the four operations without default. Seek finds the key
// form of the word, Contains the word itself as a key.
class CPureDictionary : public CDictionary {
public:
  explicit CPureDictionary(std::vector<std::string> headwords, int32_t language = kLanguageEnglish)
      : CDictionary(language, kLanguageSpanish) {
    for (const std::string& word : headwords)
      m_keys[MakeDictionaryKey(CPoolString(word.c_str()), language).GetText()].push_back(word);
  }

  bool Seek(CPoolString word, CLexEntryRef& entries) override {
    ++seekCalls;
    auto at = m_keys.lower_bound(MakeDictionaryKey(word, GetSourceLanguage()).GetText());
    if (at == m_keys.end())
      return false;
    Fill(at, entries);
    return true;
  }

  bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) override {
    const std::string whole = text.GetText();
    auto best = m_keys.end();
    for (auto at = m_keys.begin(); at != m_keys.end(); ++at)
      if (whole.compare(0, at->first.size(), at->first) == 0 &&
          (best == m_keys.end() || at->first.size() > best->first.size()))
        best = at;
    if (best == m_keys.end())
      return false;
    length = static_cast<uint32_t>(best->first.size());
    Fill(best, entries);
    return true;
  }

  bool Contains(const CPoolString& word) override {
    ++containsCalls;
    return containsEverything || m_keys.count(word.GetText()) != 0;
  }

  bool GetNeighbour(int32_t step, uint8_t, CLexEntryRef& entries) override {
    auto at = m_keys.find(entries.GetFirstEntryKey().GetText());
    if (at == m_keys.end())
      return false;
    if (step > 0) {
      if (++at == m_keys.end())
        return false;
    } else {
      if (at == m_keys.begin())
        return false;
      --at;
    }
    Fill(at, entries);
    return true;
  }

  // Lets the test reach the dictionary's own set.
  CStringSet& Abbreviations() { return OwnAbbreviations(); }

  bool containsEverything = false;
  int containsCalls = 0;
  int seekCalls = 0;

protected:
  using CKeys = std::map<std::string, std::vector<std::string>>;

  void Fill(CKeys::const_iterator at, CLexEntryRef& entries) const {
    entries.Reset();
    for (const std::string& word : at->second)
      entries.AddEntry(MakeTestEntry(word));
  }

  CKeys m_keys;
};

// A cursor that overrides only its four operations without default, over a
// pure dictionary.
class CPureCursor : public CDictionaryCursor {
public:
  explicit CPureCursor(CPureDictionary& dictionary) : m_dictionary(dictionary) {}
  bool Seek(CLexEntryRef& entries, CPoolString word) override {
    return m_dictionary.Seek(word, entries);
  }
  bool Next(CLexEntryRef& entries) override { return m_dictionary.GetNeighbour(1, 0, entries); }
  bool Previous(CLexEntryRef& entries) override {
    return m_dictionary.GetNeighbour(-1, 0, entries);
  }
  bool ReadCurrent(CLexEntryRef&) override { return false; }

private:
  CPureDictionary& m_dictionary;
};

// A member for dictionary-list tests: its own abbreviations, word forms,
// writable flag and fixed answers for the key queries and member edits.
class CMemberDictionary : public CPureDictionary {
public:
  explicit CMemberDictionary(std::vector<std::string> headwords = {})
      : CPureDictionary(std::move(headwords)) {}

  bool Lookup(CPoolString word, CLexEntryRef& entries) override {
    ++lookupCalls;
    return CDictionary::Lookup(word, entries);
  }
  bool GetWordForms(CPoolString, CTextItemArray& forms) override {
    if (wordForms.empty())
      return false;
    for (const std::string& form : wordForms) {
      CTextItem item;
      item.text = CPoolString(form.c_str());
      forms.Append(item);
    }
    return true;
  }
  bool HasFormIndex() const override { return hasFormIndex; }
  const CStringSet& GetAbbreviations() const override { return OwnAbbreviations(); }
  CPoolString GetNextHeadwordAll(CPoolString) override { return CPoolString(nextAnswer.c_str()); }
  CPoolString GetPreviousHeadwordAll(CPoolString) override {
    return CPoolString(nextAnswer.c_str());
  }
  CPoolString GetNextKey(CPoolString, uint8_t& mainKey) override {
    if (!nextAnswer.empty())
      mainKey = keyFlag;
    return CPoolString(nextAnswer.c_str());
  }
  CPoolString GetPreviousKey(CPoolString, uint8_t& mainKey) override {
    if (!nextAnswer.empty())
      mainKey = keyFlag;
    return CPoolString(nextAnswer.c_str());
  }
  int32_t RemoveWord(int32_t member, CPoolString) override {
    lastMember = member;
    return editStatus;
  }
  int32_t RemoveWordForms(int32_t member, CPoolString, const CTextPairItemArray&) override {
    lastMember = member;
    return editStatus;
  }
  bool CollectInfo(CDictionaryInfoArray& infos) const override {
    infos.Append(
        CDictionaryInfo(CPoolString(name.c_str()), CPoolString(), 9, 10, 1, 0, 0, IsEnabled()));
    return true;
  }
  void SetWritable(bool writable) { m_writable = writable ? 1 : 0; }

  std::vector<std::string> wordForms;
  bool hasFormIndex = true;
  std::string nextAnswer;
  uint8_t keyFlag = 1;
  int32_t editStatus = 0;
  int32_t lastMember = -1;
  int lookupCalls = 0;
  std::string name;
};
