// The lexical-attribute table (engine/model/LexAttributes.def): each
// attribute is one bit of the attribute word of a record of its part of
// speech, with the name that rules, dictionaries and language-definition
// files write. The look-ups by name and by mask start at row 1 and ignore
// the language restrictions and catalog ids, which only ListPosAttributes
// reads. Every look-up reads only the low 8 bits of a part of speech.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/AttrNameEntry.h"

// clang-format off
inline constexpr uint32_t kLexAttrRowCount = 0
#define LEX_ATTR(bit, catalogId, name, partOfSpeech, source, target, flagA, flagB) +1
#include "engine/model/LexAttributes.def"
    ;
// clang-format on
static_assert(kLexAttrRowCount == 114, "the lexical-attribute table has 114 rows");

struct SLexAttrRow {
  uint32_t mask;      // one bit; 0 in the last row
  int32_t catalogId;  // display name in the catalog; 0 = never listed
  CPoolString name;
  uint8_t partOfSpeech;
  int32_t sourceLanguage;  // 0 any, a Windows primary language id, -1 none
  int32_t targetLanguage;
  uint8_t flagA;
  uint8_t flagB;
};

const SLexAttrRow& GetLexAttrRow(uint32_t row);

// The mask of the first row (from row 1) with that name (exact comparison)
// and part of speech (any when 0); 0 when there is none.
uint32_t AttrMaskFromName(const CPoolString& name, int partOfSpeech);
// "+" and the name of every row of the part of speech whose bits all lie in
// the mask, in table order; empty for mask 0.
CPoolString AttrNamesFromMask(int partOfSpeech, uint32_t mask);
// Appends {catalog text in the message language, flag B, flag A} for every
// listed attribute of the part of speech that the source and target
// languages (engine language numbers) allow; answers the number appended.
uint32_t ListPosAttributes(int partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                           int32_t messageLanguage, CAttrNameEntryArray& list);
