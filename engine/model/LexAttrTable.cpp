#include "engine/model/LexAttrTable.h"

#include "engine/model/AttrValueNames.h"
#include "engine/model/LanguageTable.h"
#include "engine/model/PosTable.h"

namespace {

struct SLexAttrSource {
  int bit;  // -1: no bit
  int32_t catalogId;
  const char* name;
  uint8_t partOfSpeech;
  int32_t sourceLanguage;
  int32_t targetLanguage;
  uint8_t flagA;
  uint8_t flagB;
};

constexpr SLexAttrSource kLexAttrSources[] = {
#define LEX_ATTR(bit, catalogId, name, partOfSpeech, source, target, flagA, flagB) \
  {bit, catalogId, name, kPos##partOfSpeech, source, target, flagA, flagB},
#include "engine/model/LexAttributes.def"
};
static_assert(sizeof kLexAttrSources / sizeof kLexAttrSources[0] == kLexAttrRowCount);

constexpr bool LastRowIsEmpty() {
  const SLexAttrSource& last = kLexAttrSources[kLexAttrRowCount - 1];
  return last.bit < 0 && last.name[0] == '\0' && last.partOfSpeech == kPosUnknown;
}
static_assert(LastRowIsEmpty(), "the last row is the empty row");

constexpr bool BitsInRange() {
  for (uint32_t row = 0; row + 1 < kLexAttrRowCount; ++row) {
    if (kLexAttrSources[row].bit < 0 || kLexAttrSources[row].bit > 31)
      return false;
  }
  return true;
}
static_assert(BitsInRange(), "every row but the last carries one of the 32 bits");

SLexAttrRow BuildLexAttrRow(const SLexAttrSource& source) {
  const uint32_t mask = source.bit < 0 ? 0 : 1u << source.bit;
  return SLexAttrRow{mask,
                     source.catalogId,
                     source.name,
                     source.partOfSpeech,
                     source.sourceLanguage,
                     source.targetLanguage,
                     source.flagA,
                     source.flagB};
}

struct SLexAttrTable {
  SLexAttrRow rows[kLexAttrRowCount];

  SLexAttrTable() {
    for (uint32_t row = 0; row < kLexAttrRowCount; ++row)
      rows[row] = BuildLexAttrRow(kLexAttrSources[row]);
  }
  ~SLexAttrTable() {
    for (uint32_t row = kLexAttrRowCount; row-- > 0;)
      rows[row].name.Clear();
  }
};

// Built on first use, so that it never precedes the string pools it takes
// its texts from; released in reverse row order.
SLexAttrTable& LexAttrTable() {
  static SLexAttrTable table;
  return table;
}

uint8_t PosCode(int partOfSpeech) {
  return static_cast<uint8_t>(partOfSpeech & 0xFF);
}

bool RestrictionPasses(int32_t restriction, int32_t langId) {
  return restriction == 0 || restriction == langId;
}

}  // namespace

const SLexAttrRow& GetLexAttrRow(uint32_t row) {
  return LexAttrTable().rows[row < kLexAttrRowCount ? row : kLexAttrRowCount - 1];
}

uint32_t AttrMaskFromName(const CPoolString& name, int partOfSpeech) {
  const uint8_t pos = PosCode(partOfSpeech);
  const SLexAttrTable& table = LexAttrTable();
  for (uint32_t i = 1; i < kLexAttrRowCount; ++i) {
    const SLexAttrRow& row = table.rows[i];
    if ((pos == kPosUnknown || row.partOfSpeech == pos) && name.Compare(row.name) == kCompareEqual)
      return row.mask;
  }
  return 0;
}

CPoolString AttrNamesFromMask(int partOfSpeech, uint32_t mask) {
  CPoolString names;
  if (mask == 0)
    return names;
  const uint8_t pos = PosCode(partOfSpeech);
  const SLexAttrTable& table = LexAttrTable();
  for (uint32_t i = 1; i < kLexAttrRowCount; ++i) {
    const SLexAttrRow& row = table.rows[i];
    if (row.partOfSpeech == pos && (row.mask & mask) == row.mask) {
      names.AppendChar('+');
      names.Append(row.name);
    }
  }
  return names;
}

uint32_t ListPosAttributes(int partOfSpeech, int32_t sourceLanguage, int32_t targetLanguage,
                           int32_t messageLanguage, CAttrNameEntryArray& list) {
  const uint8_t pos = PosCode(partOfSpeech);
  const int32_t sourceLangId = LanguageIdToLangId(sourceLanguage);
  const int32_t targetLangId = LanguageIdToLangId(targetLanguage);
  const SLexAttrTable& table = LexAttrTable();
  uint32_t appended = 0;
  // The empty last row is never listed.
  for (uint32_t i = 1; i + 1 < kLexAttrRowCount; ++i) {
    const SLexAttrRow& row = table.rows[i];
    if (row.partOfSpeech != pos || row.catalogId == 0 ||
        !RestrictionPasses(row.sourceLanguage, sourceLangId) ||
        !RestrictionPasses(row.targetLanguage, targetLangId))
      continue;
    CAttrNameEntry entry;
    entry.name = LookupAttrValueName(row.catalogId, messageLanguage);
    entry.mask = row.flagB;
    entry.flags = row.flagA;
    if (list.Append(entry))
      ++appended;
  }
  return appended;
}
