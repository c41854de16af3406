// The part-of-speech table: codes 0 to 21 with their abbreviations, display
// names and catalog ids (engine/base/PartsOfSpeech.def). Codes are what
// lexical records store and compiled rules test; names and abbreviations are
// what dictionaries and language-definition files write.
//
// 24 rows: rows 0 to 21 hold codes 0 to 21, so a code is its row's index;
// rows 22 and 23 are second rows of codes 15 and 11, reached only by the
// look-ups by text. Every look-up reads only the low 8 bits of a code.
//
// Display names and short names stay empty until LoadPosDisplayNames runs
// (the loader of the attribute-value catalog calls it).
#pragma once

#include <cstdint>

#include "engine/base/PartOfSpeech.h"
#include "engine/base/PoolString.h"
#include "engine/model/StringPairList.h"

struct SPosRow {
  uint8_t code;
  CPoolString displayName;  // empty until LoadPosDisplayNames
  int32_t displayNameId;
  int32_t fullNameId;  // catalog id of the name that GetPosNames answers
  int32_t shortNameId;
  CPoolString abbreviation;  // four characters
  CPoolString shortName;     // empty until LoadPosDisplayNames
};

// Row `row` of the table (row < kPosRowCount).
const SPosRow& GetPosRow(uint32_t row);

// The abbreviation of row `code`; row 0's ("Unk.") for a code of 24 or more.
CPoolString PosAbbreviation(int code);
// The display name of row `code`; row 0's for a code of 24 or more.
CPoolString PosName(int code);
// Upper-cases the text and trims blanks from both ends, in place; then the
// code of the first row whose upper-cased abbreviation equals it; 0 when
// none does.
uint8_t PosCodeFromAbbrev(CPoolString& text);
// The code of the first row whose display name equals the text; 0 when none
// does.
uint8_t PosCodeFromName(const CPoolString& text);
// {catalog text of the full-name id, catalog text of the short-name id} of
// row `code` in the interface language; a code of 24 or more answers row 0's.
CStringPair GetPosNames(int code, int32_t language);
// Sets every row's display name and short name from the catalog, then gives
// rows 0 to 21 their built-in display names.
void LoadPosDisplayNames(int32_t language);
