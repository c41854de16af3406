// Text items: a number, two code bytes and a text, and the arrays of them.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

// Default {0, 0, 0, empty}. Copies share the text.
struct CTextItem {
  int32_t number = 0;
  uint8_t codeA = 0;
  uint8_t codeB = 0;
  CPoolString text;
};

// A text item with a second text, e.g. a form key and the key of the
// headword it belongs to.
struct CTextPairItem : CTextItem {
  CPoolString secondText;
};

using CTextItemArray = CGrowArray<CTextItem>;
using CTextPairItemArray = CGrowArray<CTextPairItem>;
using CPoolStringArray = CGrowArray<CPoolString>;

extern template class CGrowArray<CTextItem>;
extern template class CGrowArray<CTextPairItem>;
extern template class CGrowArray<CPoolString>;
