// Feature sets: a flag array of 25 bytes holding the forms (number, gender,
// person, tense and the like) that a word may take. Byte k (k >= 1) is a
// slot, each bit of it one form; the agreement tables of the morphology
// (engine/base/AgreementTables.h) name the slots and masks. A short
// variant of 16 bytes serves two fixed sets of the morphology.
//
// The agreement queries below ask the agreement tables of a language and
// forward to them. A set passed by value is a copy that the query may change.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/FlagArray.h"
#include "engine/base/PoolString.h"

class CFeatureSet : public CFlagArray {
public:
  static constexpr uint32_t kFlagCount = 25;
  static constexpr uint32_t kShortFlagCount = 16;

  // 25 flags, each set to fill.
  explicit CFeatureSet(uint8_t fill = 0);
  // 16 flags set to fill, then flag 1 to value1 and flag 9 to value9.
  CFeatureSet(uint8_t fill, uint8_t value1, uint8_t value9);
  CFeatureSet(const CFeatureSet& other) = default;
  // Also copies the error word.
  CFeatureSet& operator=(const CFeatureSet& other) {
    AssignFrom(other);
    return *this;
  }
  ~CFeatureSet() override = default;

protected:
  // A text gives a feature set 25 flags, or the 16 of the short variant.
  bool TakesTextBitCount(uint32_t bitCount) const override {
    return bitCount == 8 * kFlagCount || bitCount == 8 * kShortFlagCount;
  }
};

// Whether the set allows the value for the part of speech.
bool GetAttrFeatures(CFeatureSet set, int partOfSpeech, int value, int32_t language);
// The ", "-joined names of the forms that the set allows.
void GetFeatureFormNames(const CFeatureSet& set, CPoolString& result, int partOfSpeech,
                         int32_t language);
// Whether the number and gender slot allows the value.
bool GetLangAttrFeatures(CFeatureSet set, int value, int32_t language);
// Whether the person slot allows the value.
bool GetGeneralAttrFeatures(CFeatureSet set, int value, int32_t language);
// Narrows the set to the number and gender forms that the attribute set
// implies for the part of speech.
void GetAttrSetFeatures(CFeatureSet& set, int32_t language, int partOfSpeech,
                        CAttrBitSet attributes);
// Reduces the set to the person forms that the attribute set leaves for the
// part of speech.
void RemoveAttrSetFeatures(CFeatureSet& set, int32_t language, int partOfSpeech,
                           CAttrBitSet attributes);
// Removes the forms of the value; true when the set is left empty.
bool RemoveAttrFeatures(CFeatureSet& set, int partOfSpeech, int value, int32_t language);
// Removes the number and gender forms of the value.
void RemoveLangAttrFeatures(CFeatureSet& set, int value, int32_t language);
// Removes the person forms of the value.
void RemoveGeneralAttrFeatures(CFeatureSet& set, int value, int32_t language);
// Person and number bits for a form of "be" (English tables); subject is the
// lemma, form the word form.
void MatchBeForm(CFeatureSet& set, const CPoolString& subject, const CPoolString& form);
