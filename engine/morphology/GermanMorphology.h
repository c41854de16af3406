// The morphology of German. For now it differs from the base only in its
// form counts; form 1 of a verb has 3 sub-forms.
#pragma once

#include <cstdint>

#include "engine/morphology/Morphology.h"

class CGermanMorphology : public CMorphology {
public:
  using CMorphology::CMorphology;
  uint8_t FormCount(uint8_t partOfSpeech) override;
  uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form) override;
};
