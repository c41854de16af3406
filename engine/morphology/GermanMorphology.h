// The morphology of German (language 1002). It shares the tables of every
// morphology and adds what German needs:
// - separable verb prefixes, which stand apart from finite forms and come
//   back in front of infinitives and participles;
// - the past-participle prefix ge, given or withheld by a syllable count
//   (TakesGePrefix) and by the verb's SupressGE and ForceGE attributes;
// - umlauts in noun plurals and their removal in analysis;
// - endings that a capitalised word may or may not lose.
//
// Generation (GenerateForm), in the steps of the base generation with these
// differences:
// - A lemma "zu <verb>" loses its "zu " in the caller's word; the zu comes
//   back, after the separable prefix, only when the infinitive is the lemma
//   itself (link -1): an + zu + kommen gives anzukommen.
// - A verb with the Separable attribute takes its prefix from its named
//   value "Separable", or else from the prefix lists; the prefix is taken
//   off before the rules run. Finite forms hand it back in the prefix out-
//   parameter; the infinitive, the participles (forms 1, 7 and 8) and any
//   form whose last replacement token began with G get it joined to the
//   word, and the prefix comes back empty.
// - A replacement token that begins with G puts ge (GE before a capital)
//   in front when TakesGePrefix says so; SupressGE then withholds it and
//   ForceGE, checked last, gives it. The rest of the token is rewritten as
//   usual.
// - A replacement token that begins with '"' umlauts the word (UmlautWord)
//   within the last n letters, n being the reading's named value
//   "GerNounPl" (0 or absent: the whole word).
// - A grave accent has no meaning of its own.
//
// Analysis (engine/morphology/GermanMorphologyAnalyze.cpp) works on the
// word as written: its capitals and umlauts are kept. The ending
// operations compare the table keys (folded and upper-cased) with the word
// upper-cased through the case table (umlauts stay umlauts, positions do
// not move), read the capital rule from the written first character, and
// every candidate lemma is put into the spelling of the keys before it is
// collected and looked up. Keys that begin with '"' stand for an umlaut, G
// for a participle (GE somewhere in the word), A for an adjective (a final
// E, or E and one of R N M S, goes first).
//
// The five feature sets are built and constant; no operation reads them.
#pragma once

#include <cstdint>

#include "engine/base/FeatureSet.h"
#include "engine/base/LangString.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/morphology/Morphology.h"

// Verb attribute bits that German generation reads.
inline constexpr uint32_t kGermanSeparable = 0x40;
inline constexpr uint32_t kGermanSupressGE = 0x100;
inline constexpr uint32_t kGermanForceGE = 0x200;

// The position of the last of ä ë ï ö ü Ä Ö Ü in the word;
// kNoEndingPosition when it has none.
uint16_t LastUmlautPosition(const CPoolString& word);
// The letter without its umlaut (ä a, ë e, ï i, ö o, ü u, Ä A, Ö O, Ü U);
// every other character as it is.
char RemoveUmlaut(char c);
// Umlauts the first of A a u U o O within the last n characters (n = 0,
// or n not below the length: the whole word). A word without such a
// letter stays as it is.
void UmlautWord(CLangString& word, uint32_t n);
// The separable prefix that begins the word (exact, case-sensitive) from
// the list of its first letter lower-cased (ü takes the u list): with an
// empty previous prefix the first of that list, otherwise the first after
// the entry equal to previous (none when previous is not in the list).
// Empty when none begins the word.
CPoolString FindSeparablePrefix(const CPoolString& word, const CPoolString& previous);

class CGermanMorphology : public CMorphology {
public:
  // Without tables (error 3).
  CGermanMorphology();
  CGermanMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language);

  CLangString ApplyRewrite(CLangString word, CLangString pattern,
                           CLangString replacement) override;
  void GenerateForm(CPoolString& word, const CEntryRef& reading, uint8_t form, uint8_t subForm,
                    bool& found, CPoolString& prefix) override;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
  // The base count plus one for each of BEE, EUE, AUE and EA that occurs
  // (exact), modulo 256: BEERDIGEN gives 4.
  uint8_t CountVowelGroups(const CPoolString& word) override;

  // --- Analysis; words as written ---
  // As the base; a base text of one '"' gives LastUmlautPosition.
  uint16_t FindEnding(const CEndingRule& ending, const CLangString& word, bool usePair) override;
  // As the base, but a pair without a first half removes nothing, and a
  // first half of one '"' takes the umlaut off the last umlaut letter.
  bool ApplyEndingPair(CLangString& word, CLangString pattern, const CEndingRule& ending) override;
  // Refuses an ending without the capital flag (16) on a word whose first
  // character is upper case or has no case, unless its key begins with '*'.
  bool EndingApplies(uint32_t number, const CLangString& word, const CEndingRule& ending) override;
  // As the base; a verb that got its feature set claims infinitive
  // sub-forms 1 and 2 (flag byte 1) only where they give its lemma back.
  bool AttachFeatureSets(CLexEntryRef& readings, int32_t index) override;
  // Nothing when found is set. Otherwise a word ending in ENS loses its
  // last character (also when nothing is found) and, when the rest is a
  // verb in the dictionary, the readings become its verb entries marked
  // GermanInfinitiveWithS, and found is set. Answers true.
  bool DeriveReadings(CLangString& word, CLexEntryRef& readings, bool& found) override;
  // Exact comparisons; a form with a separable prefix matches as prefix +
  // form or as the form alone.
  bool MatchSubForms(const CLangString& word, CLexEntryRef& readings, uint32_t index,
                     uint8_t form, uint8_t& mask) override;
  bool AnalyzeByEndings(const CLangString& word, CLexEntryRef& result, bool& found) override;

  // Whether the past participle of the lemma, built on the stem, takes ge:
  // not when (the lemma ends in IEREN, or the stem begins with VER, BE, GE,
  // ZE or E) and the stem has more than two vowel groups, both folded and
  // upper-cased.
  bool TakesGePrefix(const CLangString& lemma, const CLangString& stem);
  // FindSeparablePrefix with no previous prefix, in German.
  CLangString GetSeparablePrefix(const CLangString& word) const;
  // The marks of an ending key before its text is stripped from the word
  // (as written): an A drops a final E, or E and R, N, M or S, and then
  // itself when something went; a G, when the word holds GE, removes that
  // GE, makes its position the ending search start and drops itself.
  // geRemoved tells whether GE went.
  void StripEndingMarks(CPoolString& word, CPoolString& key, bool& geRemoved);
  // The name a derived reading of a participle would take: from the first
  // form code, form 7 "+GermAdjFromPastPart", form 8 "+GermAdjFromPresPart";
  // null otherwise. No reading is derived with it.
  static const char* ParticipleReadingName(const CTextItemArray& codes);

  static constexpr uint32_t kFeatureSetCount = 5;
  const CFeatureSet& GetFeatureSet(uint32_t index) const {
    return m_featureSets[index % kFeatureSetCount];
  }

private:
  void BuildFeatureSets();
  // Ending search over the word upper-cased, for a base text given.
  uint16_t FindText(const CEndingRule& ending, const CPoolString& base, const CPoolString& upper);

  CFeatureSet m_featureSets[kFeatureSetCount];
};
