#include "engine/morphology/GermanMorphology.h"

#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/LanguageMorphology.h"

uint8_t CGermanMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsGerman, partOfSpeech).forms;
}

uint8_t CGermanMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t form) {
  if (partOfSpeech == kPosVerb && form == 1)
    return 3;
  return LookupFormCount(kCountsGerman, partOfSpeech).subForms;
}
