// A form entry: a text with its code byte, the element of inflection-code
// answers and of their cached records. Copying shares the text.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

struct CFormEntry {
  CPoolString text;
  uint8_t code = 0;
};

using CFormEntryArray = CGrowArray<CFormEntry>;
