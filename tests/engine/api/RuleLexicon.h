// A small lexicon for running the translation rules: a list of word forms,
// each with its lemma, part of speech, inflection class, form flags,
// translation, attribute bits and named values, behind the lexicon
// interface, with a grammar the test gives (the inflecting grammar of the
// language over real tables). As the source lexicon it answers the forms of
// a sentence; as the target lexicon it answers the head words that the
// disambiguation and the inflection look up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/Lexicon.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/Reading.h"
#include "engine/model/WordAlternatives.h"

struct SRuleWord {
  const char* form;         // the text as it stands in a sentence
  const char* lemma;        // the headword
  uint8_t partOfSpeech;
  uint8_t inflectionClass;  // the paradigm's class in the language's tables
  uint8_t formFlags;        // the form's flag byte (byte 1 unless told)
  const char* translation;
  uint32_t attributes = 0;
  const char* namedValues = "";
  uint8_t formByte = 1;     // the flag byte of the form: the verb tense
};

class CRuleLexicon : public CLexicon {
public:
  CRuleLexicon(int32_t language, int32_t otherLanguage, std::vector<SRuleWord> words,
               const CLanguageGrammarRef& grammar)
      : CLexicon(language, otherLanguage), m_words(std::move(words)), m_grammar(grammar) {}

  // The dictionary entry of a form as the dictionaries give it: the text
  // as first text, the lemma as second text, the translation as base text
  // (the raw target text of a reading), the form's flags as feature set.
  static CDictEntryRef MakeEntry(const SRuleWord& word, const char* text) {
    CDictEntryRef entry;
    CFeatureSet features;
    features.Set(word.formByte, word.formFlags);
    entry.CreateWith(CPoolString(text), word.partOfSpeech, word.inflectionClass, features,
                     CAttrBitSet(word.attributes), CPoolString(word.translation), CPoolString(),
                     CPoolString());
    entry.EditSecondText() = CPoolString(word.lemma);
    entry.EditValueList().FromText(CPoolString(word.namedValues));
    return entry;
  }

  bool LookupEntries(const CPoolString& word, bool, uint8_t partOfSpeech) override {
    for (const SRuleWord& item : m_words) {
      if (word.Compare(item.form, 0) == 3 &&
          (partOfSpeech == 0 || item.partOfSpeech == partOfSpeech))
        return true;
    }
    return false;
  }

  // One pair reading per entry of the form, in list order: the source
  // record from the entry, the target record holding the translation text
  // (as the direction lexicon makes them).
  CWordRef LookupWord(const CPoolString& word, bool, CDefEntryListRef*) override {
    CWordRef result;
    for (const SRuleWord& item : m_words) {
      if (word.Compare(item.form, 0) != 3)
        continue;
      CDictEntryRef entry = MakeEntry(item, item.form);
      CLiteralEntryRef source;
      source.TakeFromRecord(word, entry, true, m_language);
      CLiteralEntryRef target;
      target.TakeFromRecord(word, entry, false, m_otherLanguage);
      result.AddReading(CReadingRef(source, target));
    }
    return result;
  }

  // The entries whose lemma is the word (a lemma listed under several
  // forms is given once per part of speech).
  bool LookupHeadword(const CPoolString& word, CLexEntryRef& entries, bool) override {
    bool found = false;
    std::vector<std::string> given;
    for (const SRuleWord& item : m_words) {
      if (word.Compare(item.lemma, 0) != 3)
        continue;
      const std::string key = std::string(item.lemma) + "/" + std::to_string(item.partOfSpeech) +
                              "/" + item.translation;
      bool seen = false;
      for (const std::string& g : given)
        seen = seen || g == key;
      if (seen)
        continue;
      given.push_back(key);
      entries.AddEntry(MakeEntry(item, item.lemma));
      found = true;
    }
    return found;
  }

  uint8_t GuessWordClass(const CPoolString&, uint8_t, int32_t) override { return 0; }

  const CLanguageGrammarRef& GetGrammar() const override { return m_grammar; }

private:
  std::vector<SRuleWord> m_words;
  CLanguageGrammarRef m_grammar;
};

inline CLexiconRef MakeRuleLexicon(int32_t language, int32_t otherLanguage,
                                   std::vector<SRuleWord> words,
                                   const CLanguageGrammarRef& grammar) {
  return CLexiconRef(
      NewObject<CRuleLexicon>(language, otherLanguage, std::move(words), grammar));
}
