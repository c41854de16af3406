// A dictionary for the morphology tests and benchmarks: headwords filed
// under their keys, with a full-form index that answers only when asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

class CHeadwordDictionary : public CDictionary {
public:
  explicit CHeadwordDictionary(int32_t language)
      : CDictionary(language, language == kLanguageEnglish ? kLanguageSpanish : kLanguageEnglish) {}

  void Add(const std::string& text, uint8_t partOfSpeech, uint8_t inflectionClass,
           const std::string& formNames = "") {
    m_keys[Key(text)].push_back(SHeadword{text, partOfSpeech, inflectionClass, formNames});
  }
  // Files the word in the full-form index as that form of the lemma.
  void AddForm(const std::string& word, uint8_t form, uint8_t subForm, const std::string& lemma) {
    m_forms[Key(word)].push_back(CTextItem{0, form, subForm, CPoolString(lemma.c_str())});
  }

  bool Seek(CPoolString word, CLexEntryRef& entries) override {
    auto at = m_keys.lower_bound(word.GetText());
    if (at == m_keys.end())
      return false;
    entries.Reset();
    for (const SHeadword& headword : at->second) {
      CDictEntryRef entry;
      const CPoolString text(headword.text.c_str());
      entry.CreateWith(text, headword.partOfSpeech, headword.inflectionClass, CFeatureSet(0),
                       CAttrBitSet(), text, CPoolString(), CPoolString(headword.formNames.c_str()));
      entries.AddEntry(entry);
    }
    return true;
  }
  bool FindLongestPrefix(CPoolString, uint32_t&, CLexEntryRef&) override { return false; }
  bool Contains(const CPoolString& word) override { return m_keys.count(word.GetText()) != 0; }
  bool GetNeighbour(int32_t, uint8_t, CLexEntryRef&) override { return false; }
  bool GetWordForms(CPoolString word, CTextItemArray& forms) override {
    auto at = m_forms.find(word.GetText());
    if (!withIndex || at == m_forms.end())
      return false;
    for (const CTextItem& item : at->second)
      forms.Append(item);
    return true;
  }
  bool HasFormIndex() const override { return withIndex; }

  bool withIndex = false;

private:
  struct SHeadword {
    std::string text;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    std::string formNames;
  };

  std::string Key(const std::string& text) const {
    return MakeDictionaryKey(CPoolString(text.c_str()), GetSourceLanguage()).GetText();
  }
  std::map<std::string, std::vector<SHeadword>> m_keys;
  std::map<std::string, std::vector<CTextItem>> m_forms;
};
