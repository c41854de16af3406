#include "engine/compiler/BuiltinSymbols.h"

#include <array>

#include "engine/base/AgreementTables.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/OpcodeTable.h"

namespace {

constexpr bool SameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The punctuation code of a spelling: the first row of the spelling table
// that has it, as the tree's punctuation nodes read it.
struct SSpellingRow {
  const char* text;
  int32_t code;
};
constexpr SSpellingRow kSpellings[] = {
#define PUNCT_SPELLING(text, code) {text, code},
#include "engine/model/PunctSpellings.def"
#undef PUNCT_SPELLING
};

constexpr int32_t kNoCode = INT32_MIN;

constexpr int32_t PunctCode(const char* spelling) {
  for (const SSpellingRow& row : kSpellings) {
    if (SameText(row.text, spelling))
      return row.code;
  }
  return kNoCode;
}

// The bit of a lexical attribute of a part of speech, from the rows that
// the look-ups by name read (row 1 on).
struct SLexRow {
  int32_t bit;
  const char* name;
  uint8_t partOfSpeech;
};
constexpr SLexRow kLexRows[] = {
#define LEX_ATTR(bit, catalogId, name, partOfSpeech, source, target, flagA, flagB) \
  {bit, name, kPos##partOfSpeech},
#include "engine/model/LexAttributes.def"
};

constexpr int32_t LexAttrBit(uint8_t partOfSpeech, const char* name) {
  for (size_t i = 1; i < sizeof kLexRows / sizeof kLexRows[0]; ++i) {
    if (kLexRows[i].partOfSpeech == partOfSpeech && SameText(kLexRows[i].name, name))
      return kLexRows[i].bit;
  }
  return kNoCode;
}

constexpr bool LexAttrTableHasBit(uint8_t partOfSpeech, int32_t bit) {
  for (size_t i = 1; i < sizeof kLexRows / sizeof kLexRows[0]; ++i) {
    if (kLexRows[i].partOfSpeech == partOfSpeech && kLexRows[i].bit == bit)
      return true;
  }
  return false;
}

// A bit that the table does not list (else the row would name it).
constexpr int32_t UnlistedBit(uint8_t partOfSpeech, int32_t bit) {
  return LexAttrTableHasBit(partOfSpeech, bit) ? kNoCode : bit;
}

// The rows as the .def writes them; `kept` is false for the part-of-speech
// rows that are not registered (code 21, the note).
struct SRawRow {
  SBuiltinSymbol symbol;
  bool kept;
};

// clang-format off
constexpr SRawRow kRawRows[] = {
#define BUILTIN(name, token, value) {{name, ruletok::token, value}, true},
#define OPCODE_NAME(name, token, Opcode) {{name, ruletok::token, kOp##Opcode}, true},
#define POS_NAME(code, name) {{name, ruletok::POFS_NAME, code}, code <= kPosQuantifier},
#define NODE_NAME(name, code) {{name, ruletok::NODE_TYPE, code}, true},
#define PHRASE_NAME(Name) {{#Name, ruletok::NODE_TYPE, kPhrase##Name}, true},
#define PUNCT_NAME(name, spelling) {{name, ruletok::PUNCT_TYPE, PunctCode(spelling)}, true},
#define FORM_NAME(Name) {{#Name, ruletok::MORPH_FORM, kForm##Name}, true},
#define LEX_ATTR_NAME(name, Pos, tableName) \
  {{name, ruletok::DICT_ATTR, LexAttrBit(kPos##Pos, tableName)}, true},
#define LEX_ATTR_BIT(name, Pos, bit) {{name, ruletok::DICT_ATTR, UnlistedBit(kPos##Pos, bit)}, true},
#include "engine/compiler/BuiltinSymbols.def"
};
// clang-format on

constexpr size_t CountKept() {
  size_t count = 0;
  for (const SRawRow& row : kRawRows)
    count += row.kept ? 1 : 0;
  return count;
}

constexpr size_t kRowCount = CountKept();

constexpr std::array<SBuiltinSymbol, kRowCount> KeptRows() {
  std::array<SBuiltinSymbol, kRowCount> rows{};
  size_t next = 0;
  for (const SRawRow& row : kRawRows) {
    if (row.kept)
      rows[next++] = row.symbol;
  }
  return rows;
}

constexpr std::array<SBuiltinSymbol, kRowCount> kRows = KeptRows();

constexpr size_t CountToken(int32_t token) {
  size_t count = 0;
  for (const SBuiltinSymbol& row : kRows)
    count += row.token == token ? 1 : 0;
  return count;
}

// Every value that had to be found in another table was found there.
constexpr bool AllValuesFound() {
  for (const SBuiltinSymbol& row : kRows) {
    if (row.value == kNoCode)
      return false;
  }
  return true;
}

// Names that an earlier row already has.
constexpr size_t CountRepeatedNames() {
  size_t repeated = 0;
  for (size_t i = 0; i < kRows.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (SameText(kRows[i].name, kRows[j].name)) {
        ++repeated;
        break;
      }
    }
  }
  return repeated;
}

// Each form code from 0 to 71 has exactly one name.
constexpr bool EveryFormNamedOnce() {
  for (int32_t code = 0; code < static_cast<int32_t>(kFormFeatureCount); ++code) {
    size_t names = 0;
    for (const SBuiltinSymbol& row : kRows)
      names += row.token == ruletok::MORPH_FORM && row.value == code ? 1 : 0;
    if (names != 1)
      return false;
  }
  return true;
}

constexpr size_t kPosNameCount = kPosQuantifier + 1;

static_assert(AllValuesFound(), "every code taken from another table is in that table");
static_assert(CountToken(ruletok::NODE_TYPE) == 58, "58 node types");
static_assert(CountToken(ruletok::PUNCT_TYPE) == 38, "38 punctuation types");
static_assert(CountToken(ruletok::MORPH_FORM) == 72 && EveryFormNamedOnce(),
              "72 forms, one name for each form code");
static_assert(CountToken(ruletok::DICT_ATTR) == 79, "79 lexical attributes");
static_assert(CountToken(ruletok::SYNTH_ATTR) == 55, "55 synthesized attributes");
static_assert(CountToken(ruletok::CONSTANT) == 107, "107 constants");
static_assert(CountToken(ruletok::POFS_NAME) == 1 + kPosNameCount,
              "NonGrammatical and one name for each part of speech 0 to 20");
// "Question" (punctuation, then attribute) and "NonGrammatical" (its own
// row, then the part-of-speech name of code 17) are the names given twice.
static_assert(kRowCount - kPosNameCount == 493 && CountRepeatedNames() == 2,
              "492 fixed names; the part-of-speech names add one new name each but one");

uint32_t g_registered = 0;

}  // namespace

std::span<const SBuiltinSymbol> GetBuiltinSymbols() {
  return kRows;
}

void DefineBuiltinSymbols(CSymbolTable& table) {
  for (const SBuiltinSymbol& row : kRows)
    table.Define(CPoolString(row.name), row.token, CSymbolValue(row.value));
}

void RegisterBuiltinSymbols() {
  if (g_registered != 0)
    return;
  g_registered = 1;
  DefineBuiltinSymbols(GetRuleSymbolTable());
}

int32_t LowestSetBit(uint32_t mask) {
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((mask & (1u << bit)) != 0)
      return bit;
  }
  ReportMessage("b()");
  return 0;
}
