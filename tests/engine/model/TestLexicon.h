// A small lexicon for tests: a fixed list of dictionary items (head word,
// part of speech, translation, attribute bits, named values) behind the
// lexicon interface, with the plain grammar of its language. It records the
// head-word look-ups and class guesses it answers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/Lexicon.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/Reading.h"
#include "engine/model/WordAlternatives.h"

struct STestEntry {
  const char* headword;
  uint8_t partOfSpeech;
  const char* translation;
  uint32_t attributes = 0;
  const char* namedValues = "";  // "+name=a,b+other"
};

class CTestLexicon : public CLexicon {
public:
  struct SHeadwordCall {
    std::string word;
    bool formsAllowed;
  };

  static constexpr uint8_t kGuessedClass = 42;

  CTestLexicon(int32_t language, int32_t otherLanguage, std::vector<STestEntry> entries)
      : CLexicon(language, otherLanguage),
        m_entries(std::move(entries)),
        m_grammar(NewObject<CLanguageGrammar>(language)) {}

  // A dictionary item as the dictionaries deliver it: headword as first and
  // base text, translation as second text.
  static CDictEntryRef MakeEntry(const STestEntry& item) {
    CDictEntryRef entry;
    const CPoolString headword(item.headword);
    entry.CreateWith(headword, item.partOfSpeech, 0, CFeatureSet(0), CAttrBitSet(item.attributes),
                     headword, CPoolString(), CPoolString());
    entry.EditSecondText() = CPoolString(item.translation);
    entry.EditValueList().FromText(CPoolString(item.namedValues));
    return entry;
  }

  bool LookupEntries(const CPoolString& word, bool, uint8_t partOfSpeech) override {
    for (const STestEntry& item : m_entries) {
      if (word.Compare(item.headword, 0) == 3 &&
          (partOfSpeech == 0 || item.partOfSpeech == partOfSpeech))
        return true;
    }
    return false;
  }

  // One pair reading per item of the word: the source record taken from the
  // item, the target record holding the translation text.
  CWordRef LookupWord(const CPoolString& word, bool, CDefEntryListRef*) override {
    CWordRef result;
    for (const STestEntry& item : m_entries) {
      if (word.Compare(item.headword, 0) != 3)
        continue;
      CLiteralEntryRef source;
      source.TakeFromRecord(CPoolString(), MakeEntry(item), true, m_language);
      CLiteralEntryRef target;
      target.SetLiteral(CPoolString(item.translation), item.partOfSpeech, false, m_otherLanguage);
      result.AddReading(CReadingRef(source, target));
    }
    return result;
  }

  // The parts of a split word (see SplitWord), each looked up; else the
  // word itself when an item has it as its head word; else nothing.
  CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart,
                                  CDefEntryListRef* definitions) override {
    CGrowArray<CWordRef> words;
    for (const auto& [whole, parts] : m_splits) {
      if (whole != text.GetText())
        continue;
      for (const std::string& part : parts)
        words.Append(LookupWord(CPoolString(part.c_str()), atSentenceStart, definitions));
      return words;
    }
    if (LookupEntries(text, atSentenceStart, 0))
      words.Append(LookupWord(text, atSentenceStart, definitions));
    return words;
  }

  // LookupText gives the parts for the whole word.
  void SplitWord(const char* whole, std::vector<std::string> parts) {
    m_splits.emplace_back(whole, std::move(parts));
  }

  bool LookupHeadword(const CPoolString& word, CLexEntryRef& entries, bool formsAllowed) override {
    m_headwordCalls.push_back({word.GetText(), formsAllowed});
    bool found = false;
    for (const STestEntry& item : m_entries) {
      if (word.Compare(item.headword, 0) == 3) {
        entries.AddEntry(MakeEntry(item));
        found = true;
      }
    }
    return found;
  }

  uint8_t GuessWordClass(const CPoolString& word, uint8_t, int32_t) override {
    m_guesses.push_back(word.GetText());
    return kGuessedClass;
  }

  const CLanguageGrammarRef& GetGrammar() const override { return m_grammar; }

  std::vector<SHeadwordCall> m_headwordCalls;
  std::vector<std::string> m_guesses;

private:
  std::vector<STestEntry> m_entries;
  std::vector<std::pair<std::string, std::vector<std::string>>> m_splits;
  CLanguageGrammarRef m_grammar;
};

// A handle to a new test lexicon, and the lexicon itself for inspection.
inline CLexiconRef MakeTestLexicon(int32_t language, int32_t otherLanguage,
                                   std::vector<STestEntry> entries,
                                   CTestLexicon** lexicon = nullptr) {
  CTestLexicon* body = NewObject<CTestLexicon>(language, otherLanguage, std::move(entries));
  if (lexicon != nullptr)
    *lexicon = body;
  return CLexiconRef(body);
}
