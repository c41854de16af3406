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

// Windows-1252 of UTF-8 text of Latin-1 letters.
inline std::string RuleLexiconAnsi(const char* utf8) {
  std::string out;
  for (const char* p = utf8; *p != 0; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if ((byte & 0xE0) == 0xC0 && p[1] != 0) {
      out += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

class CRuleLexicon : public CLexicon {
public:
  // The words' texts are UTF-8; the lexicon keeps them in the engine's
  // Windows-1252.
  CRuleLexicon(int32_t language, int32_t otherLanguage, const std::vector<SRuleWord>& words,
               const CLanguageGrammarRef& grammar)
      : CLexicon(language, otherLanguage), m_grammar(grammar) {
    m_texts.reserve(3 * words.size());
    for (const SRuleWord& word : words) {
      m_texts.push_back(RuleLexiconAnsi(word.form));
      m_texts.push_back(RuleLexiconAnsi(word.lemma));
      m_texts.push_back(RuleLexiconAnsi(word.translation));
    }
    for (size_t i = 0; i < words.size(); ++i) {
      SRuleWord word = words[i];
      word.form = m_texts[3 * i].c_str();
      word.lemma = m_texts[3 * i + 1].c_str();
      word.translation = m_texts[3 * i + 2].c_str();
      m_words.push_back(word);
    }
  }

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

  // The word itself, when it is one of the forms; else nothing.
  CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart,
                                  CDefEntryListRef* definitions) override {
    CGrowArray<CWordRef> words;
    if (LookupEntries(text, atSentenceStart, 0))
      words.Append(LookupWord(text, atSentenceStart, definitions));
    return words;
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
  std::vector<std::string> m_texts;
  std::vector<SRuleWord> m_words;
  CLanguageGrammarRef m_grammar;
};

inline CLexiconRef MakeRuleLexicon(int32_t language, int32_t otherLanguage,
                                   const std::vector<SRuleWord>& words,
                                   const CLanguageGrammarRef& grammar) {
  return CLexiconRef(NewObject<CRuleLexicon>(language, otherLanguage, words, grammar));
}
