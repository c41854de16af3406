#include "engine/model/PosTable.h"

#include "engine/model/AttrValueNames.h"

namespace {

struct SPosSource {
  uint8_t code;
  const char* abbreviation;
  const char* builtinName;  // null for the rows that take the catalog's name
  int32_t displayNameId;
  int32_t fullNameId;
  int32_t shortNameId;
};

constexpr SPosSource kPosSources[] = {
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) \
  {code, abbreviation, displayName, displayId, fullId, shortId},
#define POS_EXTRA(code, abbreviation, displayId, fullId, shortId) \
  {code, abbreviation, nullptr, displayId, fullId, shortId},
#include "engine/base/PartsOfSpeech.def"
};
static_assert(sizeof kPosSources / sizeof kPosSources[0] == kPosRowCount);

constexpr bool CodesAreRowIndexes() {
  for (uint32_t row = 0; row < kPosCodeCount; ++row) {
    if (kPosSources[row].code != row)
      return false;
  }
  return true;
}
static_assert(CodesAreRowIndexes(), "rows 0 to 21 hold codes 0 to 21 in order");

// Code, three ids and abbreviation; both names empty.
SPosRow BuildPosRow(const SPosSource& source) {
  return SPosRow{source.code,        CPoolString(),       source.displayNameId, source.fullNameId,
                 source.shortNameId, source.abbreviation, CPoolString()};
}

struct SPosTable {
  SPosRow rows[kPosRowCount];

  SPosTable() {
    for (uint32_t row = 0; row < kPosRowCount; ++row)
      rows[row] = BuildPosRow(kPosSources[row]);
  }
  ~SPosTable() {
    for (uint32_t row = kPosRowCount; row-- > 0;) {
      rows[row].shortName.Clear();
      rows[row].abbreviation.Clear();
      rows[row].displayName.Clear();
    }
  }
};

// Built on first use, so that it never precedes the string pools it takes
// its texts from; released in reverse row order.
SPosTable& PosTable() {
  static SPosTable table;
  return table;
}

// Row of a code: its low 8 bits; row 0 for 24 or more.
uint32_t RowOfCode(int code) {
  const uint32_t row = static_cast<uint32_t>(code) & 0xFF;
  return row < kPosRowCount ? row : 0;
}

}  // namespace

const SPosRow& GetPosRow(uint32_t row) {
  return PosTable().rows[row < kPosRowCount ? row : 0];
}

CPoolString PosAbbreviation(int code) {
  return PosTable().rows[RowOfCode(code)].abbreviation;
}

CPoolString PosName(int code) {
  return PosTable().rows[RowOfCode(code)].displayName;
}

uint8_t PosCodeFromAbbrev(CPoolString& text) {
  text.MakeUpper();
  text.TrimLeft(' ');
  text.TrimRight(' ');
  for (const SPosRow& row : PosTable().rows) {
    if (text.Compare(row.abbreviation.Upper()) == kCompareEqual)
      return row.code;
  }
  return 0;
}

uint8_t PosCodeFromName(const CPoolString& text) {
  for (const SPosRow& row : PosTable().rows) {
    if (text.Compare(row.displayName) == kCompareEqual)
      return row.code;
  }
  return 0;
}

CStringPair GetPosNames(int code, int32_t language) {
  // A code outside the table answers row 0's names rather than reading past
  // the table.
  const SPosRow& row = PosTable().rows[RowOfCode(code)];
  return CStringPair{LookupAttrValueName(row.fullNameId, language),
                     LookupAttrValueName(row.shortNameId, language)};
}

void LoadPosDisplayNames(int32_t language) {
  SPosTable& table = PosTable();
  for (SPosRow& row : table.rows) {
    row.displayName = LookupAttrValueName(row.displayNameId, language);
    row.shortName = LookupAttrValueName(row.shortNameId, language);
  }
  for (uint32_t row = 0; row < kPosCodeCount; ++row)
    table.rows[row].displayName = kPosSources[row].builtinName;
}
