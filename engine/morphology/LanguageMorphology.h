// The morphologies of English (also standing in for every unknown
// language, as language 999), Spanish, French, Italian and Portuguese.
// They share the tables and the generation of CMorphology; each has its
// own form counts (engine/morphology/FormCounts.def), and Spanish places
// the written stress accent of a replacement that begins with a grave
// accent.
#pragma once

#include <cstdint>

#include "engine/morphology/Morphology.h"

// The form counts of a part of speech in one language: forms, and
// sub-forms of every form. Codes past 21 have none.
struct SFormCount {
  uint8_t forms;
  uint8_t subForms;
};

enum EFormCountColumn : uint32_t {
  kCountsEnglish,
  kCountsSpanish,
  kCountsFrench,
  kCountsItalian,
  kCountsPortuguese,
  kCountsGerman,
  kCountsColumnCount
};

SFormCount LookupFormCount(EFormCountColumn column, uint8_t partOfSpeech);

class CEnglishMorphology : public CMorphology {
public:
  using CMorphology::CMorphology;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
};

class CSpanishMorphology : public CMorphology {
public:
  using CMorphology::CMorphology;
  // Accents the second plain vowel (a, e, i, o, u) from the end of the
  // word, drops the grave accent of the replacement and rewrites. A word of
  // fewer than two plain vowels is rewritten without accent.
  void PlaceAccent(CLangString& word, CLangString& pattern, CLangString& replacement) override;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
};

// French derives adjective readings from past participles
// (engine/morphology/FrenchMorphology.cpp).
class CFrenchMorphology : public CMorphology {
public:
  CFrenchMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language);
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
  // When found is set and no reading is an adjective, every verb reading
  // whose first form code is of form 10 (a past participle) becomes an
  // adjective reading: the word, as it was on entry less its last character
  // (sub-forms 2 and 3) or its last two (sub-form 4), is its lemma, the
  // verb its text; class 1, no attributes, the named values
  // "+FrenAdjFromPastPart+TPofS=Verb", no form codes; sub-forms 2 to 4 add
  // the code {0, 1, sub-form, verb} and their derived feature set. The word
  // stays as the last such reading shortened it. Answers true.
  bool DeriveReadings(CLangString& word, CLexEntryRef& readings, bool& found) override;
  // Set 0 empty; sets 1 to 3 have flag 1 set to 2, 3 and 4.
  const CFeatureSet& GetDerivedFeatureSet(uint32_t index) const { return m_derived[index & 3]; }

private:
  CFeatureSet m_derived[4];
};

class CItalianMorphology : public CMorphology {
public:
  using CMorphology::CMorphology;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
};

// Its accent step does nothing, like the base's.
class CPortugueseMorphology : public CMorphology {
public:
  using CMorphology::CMorphology;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
};
