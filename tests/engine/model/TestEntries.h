// Dictionary entries for the entry list tests.
#pragma once

#include <string>

#include "engine/base/PoolString.h"
#include "engine/model/DictEntryRecord.h"

inline std::string Text(const CPoolString& text) {
  return text.GetText();
}

inline CPoolString Pool(const char* text) {
  return CPoolString(text);
}

// An entry with the text as first, second and (unless given) base text.
inline CDictEntryRef MakeEntry(const char* text, uint8_t pos = 1, const char* label = "",
                               const char* base = nullptr) {
  CDictEntryRef entry;
  entry.CreateWith(Pool(text), pos, 0, CFeatureSet(0), CAttrBitSet(),
                   Pool(base != nullptr ? base : text), Pool(""), Pool(label));
  return entry;
}
