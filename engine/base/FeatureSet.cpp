#include "engine/base/FeatureSet.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/AgreementTables.h"

namespace {

void FillFlags(CFeatureSet& set, uint32_t count, uint8_t fill) {
  uint8_t bytes[CFeatureSet::kFlagCount];
  for (uint32_t i = 0; i < count; ++i)
    bytes[i] = fill;
  set.SetBytes(bytes, count);
}

}  // namespace

CFeatureSet::CFeatureSet(uint8_t fill) : CFlagArray(kFlagCount) {
  FillFlags(*this, kFlagCount, fill);
}

CFeatureSet::CFeatureSet(uint8_t fill, uint8_t value1, uint8_t value9)
    : CFlagArray(kShortFlagCount) {
  FillFlags(*this, kShortFlagCount, fill);
  Set(1, value1);
  Set(9, value9);
}

bool GetAttrFeatures(CFeatureSet set, int partOfSpeech, int value, int32_t language) {
  return GetAgreementTables(language).AllowsValue(partOfSpeech, value, set);
}

void GetFeatureFormNames(const CFeatureSet& set, CPoolString& result, int partOfSpeech,
                         int32_t language) {
  GetAgreementTables(language).DescribeForms(result, partOfSpeech, set);
}

bool GetLangAttrFeatures(CFeatureSet set, int value, int32_t language) {
  return GetAgreementTables(language).AllowsNumberGender(value, set);
}

bool GetGeneralAttrFeatures(CFeatureSet set, int value, int32_t language) {
  return GetAgreementTables(language).AllowsPerson(value, set);
}

void GetAttrSetFeatures(CFeatureSet& set, int32_t language, int partOfSpeech,
                        CAttrBitSet attributes) {
  GetAgreementTables(language).AllowsAttrSet(partOfSpeech, set, attributes);
}

void RemoveAttrSetFeatures(CFeatureSet& set, int32_t language, int partOfSpeech,
                           CAttrBitSet attributes) {
  GetAgreementTables(language).RemoveAttrSet(partOfSpeech, set, attributes);
}

bool RemoveAttrFeatures(CFeatureSet& set, int partOfSpeech, int value, int32_t language) {
  return GetAgreementTables(language).RemoveValue(partOfSpeech, value, set);
}

void RemoveLangAttrFeatures(CFeatureSet& set, int value, int32_t language) {
  GetAgreementTables(language).RemoveNumberGender(value, set);
}

void RemoveGeneralAttrFeatures(CFeatureSet& set, int value, int32_t language) {
  GetAgreementTables(language).RemovePerson(value, set);
}

void MatchBeForm(CFeatureSet& set, const CPoolString& subject, const CPoolString& form) {
  GetAgreementTables(kLanguageEnglish).MatchBeForm(set, subject, form);
}
