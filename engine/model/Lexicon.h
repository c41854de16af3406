// The lexicon of one language of a direction, as the data model and the
// rule machine use it: the word look-ups, the head-word look-up behind the
// disambiguation of readings, the inflection-class guess, and the grammar of
// the lexicon's language.
//
// CLexicon is reached only through the counted handle CLexiconRef. The
// look-ups are virtual operations; a lexicon over the direction's
// dictionaries implements them.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PoolString.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/WordAlternatives.h"

class CLexEntryRef;
class CLexiconRef;
class CDefEntryListRef;
class CNodeRef;

class CLexicon : public CEngineObject {
public:
  CLexicon(int32_t language, int32_t otherLanguage)
      : m_language(language), m_otherLanguage(otherLanguage) {}
  virtual ~CLexicon() = default;
  CLexicon(const CLexicon&) = delete;
  CLexicon& operator=(const CLexicon&) = delete;

  // Whether the dictionaries hold entries for the word; with a part of
  // speech other than 0, whether one of them has that part of speech.
  virtual bool LookupEntries(const CPoolString& word, bool atSentenceStart, uint8_t partOfSpeech);
  // The word with every reading that the dictionaries give for the text.
  virtual CWordRef LookupWord(const CPoolString& word, bool atSentenceStart,
                              CDefEntryListRef* definitions);
  // The words of a piece of sentence text, in text order; none here.
  virtual CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart,
                                          CDefEntryListRef* definitions);
  // Adds the entries of a head word to the list: with forms allowed the full
  // look-up, otherwise only entries whose headword is the word exactly.
  // True when the list received entries.
  virtual bool LookupHeadword(const CPoolString& word, CLexEntryRef& entries, bool formsAllowed);
  // The inflection class that the lexicon's guesser gives a head word of
  // the part of speech.
  virtual uint8_t GuessWordClass(const CPoolString& word, uint8_t partOfSpeech, int32_t genderKind);
  // The dictionary search of one normalised word confirmed by the form
  // analysis of the grammar; false here.
  virtual bool LookupWordForm(CLangString& word, CLexEntryRef& entries);
  // Whether an enabled dictionary holds the word as a key; false here.
  virtual bool ContainsWord(const CPoolString& word);
  // The mark of the last word look-up: 14 (PPro) when it split enclitic
  // pronouns off its word, else 0. The clitic splitter writes it.
  void SetCliticPartOfSpeech(uint8_t partOfSpeech) { m_cliticPartOfSpeech = partOfSpeech; }
  uint8_t GetCliticPartOfSpeech() const { return m_cliticPartOfSpeech; }
  // The target grammar inflects the word node in place.
  virtual void InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* target,
                           CLexiconRef* source);

  // The grammar of the lexicon's language; an empty handle when it has none.
  virtual const CLanguageGrammarRef& GetGrammar() const;

  // Clears the list's error word and looks the head word up through the
  // lexicon of the handle; false without lexicon.
  static bool LookupHeadword(const CLexiconRef& lexicon, const CPoolString& word,
                             CLexEntryRef& entries, bool formsAllowed);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;
  int32_t m_language;
  int32_t m_otherLanguage;

protected:
  int32_t m_error = 0;
  uint8_t m_cliticPartOfSpeech = 0;
};

// Counted handle of a lexicon. Copies share the lexicon; the last release
// destroys it.
class CLexiconRef {
public:
  CLexiconRef() = default;
  // Takes a lexicon made with NewObject; the handle holds its first
  // reference. A null lexicon leaves the handle empty.
  explicit CLexiconRef(CLexicon* lexicon);
  CLexiconRef(const CLexiconRef& other);
  CLexiconRef& operator=(const CLexiconRef& other);
  ~CLexiconRef() { Release(); }

  void Release();
  bool IsEmpty() const { return m_lexicon == nullptr; }
  CLexicon* GetLexicon() const { return m_lexicon; }

  // 999 when the handle holds no lexicon.
  int32_t GetLanguage() const {
    return m_lexicon != nullptr ? m_lexicon->m_language : kLanguageNone;
  }
  int32_t GetOtherLanguage() const {
    return m_lexicon != nullptr ? m_lexicon->m_otherLanguage : kLanguageNone;
  }

  // Clears the lexicon's error word and looks the word up; an empty word
  // without lexicon. A look-up-active flag is raised for the duration.
  CWordRef LookupWord(const CPoolString& word, bool atSentenceStart = false,
                      CDefEntryListRef* definitions = nullptr) const;
  // Clears the lexicon's error word; false without lexicon.
  bool FindEntries(const CPoolString& word, bool atSentenceStart = false,
                   uint8_t partOfSpeech = 0) const;
  // Clears the lexicon's error word; an empty array without lexicon.
  CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart = false,
                                  CDefEntryListRef* definitions = nullptr) const;
  // Called on the target lexicon's handle.
  void InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* source);
  // The grammar of the lexicon; the static empty grammar handle without one.
  const CLanguageGrammarRef& GetGrammar() const;
  // The grammar's reflexive stripping; false without lexicon or grammar.
  bool StripReflexive(CPoolString& headword) const { return GetGrammar().StripReflexive(headword); }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CLexicon* m_lexicon = nullptr;
};

// Whether a word look-up through some lexicon handle is running.
bool IsLookupActive();

// The inflection class that the handle's lexicon guesses for the word; 0
// without lexicon. The lexicon's error word is cleared first.
uint8_t GuessWordClass(const CLexiconRef& lexicon, const CPoolString& word, uint8_t partOfSpeech,
                       int32_t genderKind);
