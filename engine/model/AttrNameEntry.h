// An entry of a part of speech's attribute list: a display name, the
// attribute's mask and a flags byte.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

struct CAttrNameEntry {
  CPoolString name;
  uint32_t mask = 0;
  uint8_t flags = 0;
};

using CAttrNameEntryArray = CGrowArray<CAttrNameEntry>;
