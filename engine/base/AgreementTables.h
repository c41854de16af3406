// Agreement tables: which feature value of the rules corresponds to which
// bits of a form set, per language and part of speech.
//
// A form set is a CFeatureSet; byte k (k >= 1) is a slot and each bit of it
// one form. For verbs a slot is a tense and its bits the persons (1, 2, 4
// first, second, third singular; 8, 16, 32 the same in the plural); for
// nouns and adjectives slot 1 holds number and gender bits.
//
// A row {value, slot, mask} says where the forms of a value lie: slot
// kAnySlot means any slot from 1 on; slot and mask kAlways mean the value is
// always allowed. Values are the form features of the rules
// (FormFeatures.def: kFormPlural, kFormFirstSingular, ...). The rows are
// data (AgreementRows.def).
//
// Three instances exist, constant after load: English (1000), Spanish
// (1001) and a default one (999) without rows.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/AttrBitSet.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/PoolString.h"

// The form features of the rules (morphology feature codes 0 to 71).
enum EFormFeature : uint8_t {
#define FORM_FEATURE(code, Name) kForm##Name = code,
#include "engine/base/FormFeatures.def"
};

// clang-format off
inline constexpr uint32_t kFormFeatureCount = 0
#define FORM_FEATURE(code, Name) +1
#include "engine/base/FormFeatures.def"
    ;
// clang-format on
static_assert(kFormFeatureCount == 72 && kFormDiminutive == 71, "form features are 0 to 71");

struct SAgreementRow {
  uint8_t value;
  uint8_t slot;
  uint8_t mask;
};

// A form name of DescribeForms.
struct SFormName {
  int32_t language;
  uint8_t partOfSpeech;
  uint8_t value;
  const char* name;
};

class CAgreementTables {
public:
  static constexpr uint32_t kPosListCount = 32;
  static constexpr uint8_t kAnySlot = 255;
  static constexpr uint8_t kAlways = 254;
  // The mask of a row that stands for every form of its slot.
  static constexpr uint8_t kEveryForm = 255;

  using RowList = std::span<const SAgreementRow>;

  CAgreementTables(int32_t language, const RowList (&lists)[kPosListCount]);
  CAgreementTables(const CAgreementTables&) = delete;
  CAgreementTables& operator=(const CAgreementTables&) = delete;

  int32_t GetLanguage() const { return m_language; }
  // The rows of a part of speech; empty when it has none.
  RowList GetRows(int partOfSpeech) const;

  // Whether a row of the value in the part of speech's list is satisfied by
  // the set; false when the part of speech has no rows.
  bool AllowsValue(int partOfSpeech, int value, const CFeatureSet& set) const;
  // The same on the language's number and gender list (false for languages
  // without one).
  bool AllowsNumberGender(int value, const CFeatureSet& set) const;
  // The same on the person list that all languages share.
  bool AllowsPerson(int value, const CFeatureSet& set) const;

  // Clears the mask bits of every row of the value (every slot from 1 on for
  // slot kAnySlot; rows that always allow are skipped). True when the set is left
  // without any bit; false and no change when the part of speech has no rows.
  bool RemoveValue(int partOfSpeech, int value, CFeatureSet& set) const;
  void RemoveNumberGender(int value, CFeatureSet& set) const;
  void RemovePerson(int value, CFeatureSet& set) const;

  // Replaces the set by the number and gender forms (slot 1) that a word of
  // the part of speech with the attributes stands for.
  void NumberGenderForms(int partOfSpeech, const CAttrBitSet& attributes, CFeatureSet& set) const;
  // Replaces the set by the person forms (slot 1, verb person bits) that a
  // word of the part of speech with the attributes stands for.
  void PersonForms(int partOfSpeech, const CAttrBitSet& attributes, CFeatureSet& set) const;
  // The set narrowed to the number and gender forms the attribute set
  // implies (NumberGenderForms).
  void AllowsAttrSet(int partOfSpeech, CFeatureSet& set, CAttrBitSet attributes) const;
  // The set reduced to the person forms the attribute set leaves
  // (PersonForms).
  void RemoveAttrSet(int partOfSpeech, CFeatureSet& set, CAttrBitSet attributes) const;

  // Rebuilds the person and number slots from a form of "be" (lemma "be"),
  // or for any other lemma from slot 1 of the incoming set.
  void MatchBeForm(CFeatureSet& set, const CPoolString& lemma, const CPoolString& word) const;
  // result := the names of the language's forms of the part of speech that
  // the set allows, in table order, separated by ", ".
  void DescribeForms(CPoolString& result, int partOfSpeech, const CFeatureSet& set) const;

private:
  RowList NumberGenderRows() const;
  bool IsRomance() const;

  int32_t m_language;
  RowList m_lists[kPosListCount];
};

// The English instance for 1000, the Spanish one for 1001, the default
// instance for any other number.
const CAgreementTables& GetAgreementTables(int32_t language);

// The form set that allows every form of the part of speech in the language
// (English and the Romance languages; an empty 25-flag set otherwise).
CFeatureSet DefaultFormSet(int32_t language, int partOfSpeech);

// Default forms of a new word, OR-ed into flag 1: English A and C |= 3, B
// |= 36; Spanish, French, Italian, Portuguese A and C |= 15, B |= 36.
void InitAgreementMasks(CFeatureSet& setA, CFeatureSet& setB, CFeatureSet& setC, int32_t language);

// Fills the feature sets of a numeral from its digits: "1" gives the
// singular forms, any other text the plural ones. An English ordinal ending
// ("st", "nd", "rd", "th" after a digit) is removed from the digits and the
// ordinal flag set to 1; otherwise the ordinal flag stays as it was. The
// further flag is never written.
void SetNumeralFeatures(CFeatureSet& numberGender, CFeatureSet& person, CFeatureSet& category,
                        CPoolString& digits, int32_t language, uint8_t& ordinal, uint8_t& further);

// A word ending in "rse" loses its last two characters (infinitive plus
// "se" becomes the infinitive); true when done.
bool StripReflexiveSe(int32_t language, CPoolString& word);

// The word-change query of the rules: no language changes a word here; the
// word stays as it is and the answer is 0.
int32_t NoWordChange(const CPoolString& word, int32_t language);
