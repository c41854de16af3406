// The lexicon of one language looked at towards another: the engine's view
// of the ordered dictionaries of a direction. It turns a word into the
// dictionary entries the direction's dictionary list holds for it (with
// spelling variants, reference entries, inflected forms, enclitic pronouns
// and compound splitting), those entries into the readings of a word, and
// a piece of sentence text into words.
//
// It owns the grammar of its language (made by the grammar factory; the
// grammar also holds the inflection guesser and the morphology, which the
// lexicon reaches only through it), one entry list that every look-up
// rewrites, and a cache of 200 recent look-ups, each kept with its clitic
// mark. It uses, without owning them, the direction's dictionary list and
// the data-file set.
//
// Two more caches keep what is asked again and again: the words that word
// look-ups did not find (2,000, with the list and clitic mark they left),
// and the answers of headword look-ups (4,000, found or not).
//
// A fourth keeps the scans of phrase entries' texts (see CPhraseScanCache).
//
// The caches empty themselves whenever the dictionary list's change count
// has moved since the last look-up, so a reordered or edited list never
// answers from before the change.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/PhraseScanCache.h"
#include "engine/lexicon/WordLookupCache.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/Lexicon.h"

class CLexiconDataFiles;
class CDefEntryListRef;
class CDictionaryList;

inline constexpr uint32_t kHeadwordCacheSize = 4000;
inline constexpr uint32_t kAbsentWordCacheSize = 2000;

class CDirectionLexicon : public CLexicon {
public:
  // Releases what the handle holds and points it at a new lexicon; the
  // handle's error word is 0, or 3000 (and no lexicon) when memory fails.
  static void Create(CLexiconRef& handle, CLexiconDataFiles* files, int32_t language,
                     int32_t otherLanguage, CDictionaryList* dictionaries);

  CDirectionLexicon(CLexiconDataFiles* files, int32_t language, int32_t otherLanguage,
                    CDictionaryList* dictionaries);
  ~CDirectionLexicon() override;

  // --- The lexicon interface ---
  // The cached word look-up into the lexicon's entry list; with a part of
  // speech other than 0, true only when an entry has it (phrase entries
  // counting as Phrase), and the cache is left alone.
  bool LookupEntries(const CPoolString& word, bool atSentenceStart, uint8_t partOfSpeech) override;
  CWordRef LookupWord(const CPoolString& word, bool atSentenceStart,
                      CDefEntryListRef* definitions) override;
  CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart,
                                  CDefEntryListRef* definitions) override;
  // Answered from the headword cache when the word was asked before.
  bool LookupHeadword(const CPoolString& word, CLexEntryRef& entries, bool allowForms) override;
  // Gender kinds: 1 Masculine, 2 Feminine, 3 Neuter, 4 BothGenders.
  uint8_t GuessWordClass(const CPoolString& word, uint8_t partOfSpeech,
                         int32_t genderKind) override;
  const CLanguageGrammarRef& GetGrammar() const override { return m_grammar; }
  bool LookupWordForm(CLangString& word, CLexEntryRef& entries) override;
  bool ContainsWord(const CPoolString& word) override;

  // --- Word look-up steps ---
  // Replaces the reference entries ("@headword[, form]") by the entries
  // they refer to; a reference that cannot be confirmed, or whose entries
  // all fail the filter, is dropped.
  bool SelectEntries(CLexEntryRef& entries);
  bool LookupLongestPrefix(const CPoolString& text, uint32_t& length, CLexEntryRef& entries);
  bool SplitOffClitics(CLangString& word, CLangString& rest, CLexEntryRef& entries);
  bool SelectContentEntry(CLexEntryRef& entries, bool suffixPosition, bool prefixPosition);
  bool MakeHyphenPartEntry(const CLangString& word, const CLangString& part, uint32_t& length,
                           CLexEntryRef& entries);
  bool LookupWithVariants(CLangString& word, CLexEntryRef& entries);
  bool BuildCompoundEntries(bool atSentenceStart, CLangString& word, CLexEntryRef& entries);
  bool FindInDictionaries(const CPoolString& word, CLexEntryRef& entries);
  bool FindPrefixInDictionaries(const CPoolString& text, uint32_t& length, CLexEntryRef& entries);
  // Whether some entry has a part of speech a compound part may have: the
  // last part (wholeRest) Noun, Adjective, Verb, Adverb, Suffix or
  // Quantifier; the first part Prefix instead of Suffix; a middle part both.
  bool HasUsablePartOfSpeech(const CLexEntryRef& entries, bool wholeRest, bool firstPart) const;

  // --- Readings ---
  CWordRef BuildWordReadings(CDefEntryListRef* definitions);
  CGrowArray<CWordRef> BuildPhraseReadings(const CPoolString& text, bool atSentenceStart,
                                           CDefEntryListRef* definitions);

  // --- State ---
  CWordEntryListRef& GetEntries() { return m_entries; }
  CWordLookupCache& GetCache() { return m_cache; }
  CPhraseScanCache& GetPhraseScans() { return m_phraseScans; }
  CDictionaryList* GetDictionaries() const { return m_dictionaries; }
  CLexiconDataFiles* GetFiles() const { return m_files; }
  uint32_t GetSplitLength() const { return m_splitLength; }
  void SetSplitLength(uint32_t length) { m_splitLength = length; }
  // Replaces the grammar (for languages the factory makes none for).
  void SetGrammar(const CLanguageGrammarRef& grammar) { m_grammar = grammar; }

private:
  // The headword look-up itself.
  bool LookupHeadwordUncached(const CPoolString& word, CLexEntryRef& entries, bool allowForms);
  // The words of the entries now in the list, by the chosen builder.
  void BuildWords(bool phraseBuilder, const CPoolString& text, bool atSentenceStart,
                  CDefEntryListRef* definitions, CGrowArray<CWordRef>& words);
  // The headword case check of a sentence-initial capitalised word.
  void CheckHeadwordCase(bool& capitalised, bool& allCaps) const;
  void AddTrailingWords(bool phraseBuilder, bool allCaps, CDefEntryListRef* definitions,
                        CGrowArray<CWordRef>& result);
  // The pair reading of entry i, both records made with text.
  CReadingRef MakePairReading(uint32_t i, const CPoolString& text) const;
  bool IsUsable(uint32_t i) const;

  CWordEntryListRef m_entries;
  CLanguageGrammarRef m_grammar;
  CDictionaryList* m_dictionaries;
  CLexiconDataFiles* m_files;
  CWordLookupCache m_cache;
  CWordLookupCache m_absentCache{kAbsentWordCacheSize};
  CWordLookupCache m_headwordCache{kHeadwordCacheSize};
  CPhraseScanCache m_phraseScans;
  uint32_t m_splitLength = 0;
};

// One attempt to split a word no dictionary holds into known parts
// (German compounds, hyphenated words of any language); the parts and
// their entries are left in entries. It reads the lexicon's split length as
// the greatest length of a first part and may lower it.
bool SplitCompoundWord(CDirectionLexicon& lexicon, const CLangString& word, CLexEntryRef& entries);
