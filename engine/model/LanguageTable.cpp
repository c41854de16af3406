#include "engine/model/LanguageTable.h"

#include "engine/base/CharTables.h"
#include "engine/base/PartOfSpeech.h"

namespace {

constexpr uint32_t kLanguageRows = 2;

// clang-format off
// Groups of a plain character, its variants and the plain character again.
constexpr char kFoldMap[] =
    "a\xE1\xE0\xE2\xE3\xE4\xE6\xE5"
    "a"
    "e\xE9\xE8\xEA\xEB"
    "e"
    "i\xED\xEC\xEE\xEF"
    "i"
    "o\xF3\xF2\xF4\x9C\xF5\xF6\xF8"
    "o"
    "u\xFA\xF9\xFB\xFC"
    "u"
    "A\xC1\xC0\xC2\xC3\xC4\xC6\xC5"
    "A"
    "E\xC9\xC8\xCA\xCB"
    "E"
    "I\xCD\xCC\xCE\xCF"
    "I"
    "O\xD3\xD2\xD4\x8C\xD5\xD6\xD8"
    "O"
    "U\xDA\xD9\xDB\xDC"
    "U"
    "c\xE7"
    "c"
    "C\xC7"
    "C"
    "n\xF1"
    "n"
    "N\xD1"
    "N"
    "s\xDF"
    "s"
    "?\xBF"
    "?"
    "!\xA1"
    "!"
    "$\xA3\x83\xA5"
    "$"
    "'\x91`'"
    "\"\x93\x94\xAB\xBB\x84\"";
// clang-format on
static_assert(sizeof kFoldMap - 1 == 109, "the fold map holds 109 characters");

struct SLanguageTable {
  CLanguageRecord rows[kLanguageRows];

  SLanguageTable()
      : rows{{kLanguageEnglish, 9, "English", "English", "engl", 'E', kFoldMap, 0},
             {kLanguageSpanish, 10, "Spanish", "Spanish", "span", 'S', kFoldMap, 1}} {}
  ~SLanguageTable() {
    for (uint32_t row = kLanguageRows; row-- > 0;) {
      rows[row].foldMap.Clear();
      rows[row].code.Clear();
      rows[row].fileBase.Clear();
      rows[row].name.Clear();
    }
  }
};

// Built on first use, after the string pools; released in reverse order.
const SLanguageTable& Table() {
  static const SLanguageTable table;
  return table;
}

constexpr SLanguagePair kBuiltinPairs[] = {{kLanguageEnglish, kLanguageSpanish}};

template <typename Match>
const CLanguageRecord* FindRow(Match match) {
  for (const CLanguageRecord& row : Table().rows) {
    if (match(row))
      return &row;
  }
  return nullptr;
}

const CLanguageRecord* ById(int32_t languageId) {
  return FindRow([=](const CLanguageRecord& row) { return row.languageId == languageId; });
}

const CLanguageRecord* ByLangId(int32_t langId) {
  return FindRow([=](const CLanguageRecord& row) { return row.langId == PrimaryLangId(langId); });
}

// The row whose text field equals `text`, ignoring case.
const CLanguageRecord* ByText(CPoolString CLanguageRecord::*field, const CPoolString& text) {
  return FindRow([&](const CLanguageRecord& row) {
    return (row.*field).Compare(text, kCompareUpper) == kCompareEqual;
  });
}

const CLanguageRecord* ByLetter(char letter) {
  const char upper = ToUpperChar(letter);
  return FindRow([=](const CLanguageRecord& row) { return row.letter == upper; });
}

// A field of the row; `absent` without row.
template <typename T>
T FieldOf(const CLanguageRecord* row, T CLanguageRecord::*field, T absent) {
  return row != nullptr ? row->*field : absent;
}

int32_t LanguageIdOf(const CLanguageRecord* row) {
  return FieldOf(row, &CLanguageRecord::languageId, int32_t{kLanguageNone});
}

int32_t LangIdOf(const CLanguageRecord* row) {
  return FieldOf(row, &CLanguageRecord::langId, 0);
}

}  // namespace

uint32_t GetLanguageTableSize() {
  return kLanguageRows;
}

const CLanguageRecord& GetLanguageRecord(uint32_t row) {
  return Table().rows[row < kLanguageRows ? row : 0];
}

int32_t GetLanguageIdAt(uint32_t row) {
  return row < kLanguageRows ? Table().rows[row].languageId : kLanguageNone;
}

uint32_t GetBuiltinPairCount() {
  return sizeof kBuiltinPairs / sizeof kBuiltinPairs[0];
}

SLanguagePair GetBuiltinPair(uint32_t index) {
  if (index < GetBuiltinPairCount())
    return kBuiltinPairs[index];
  return SLanguagePair{kLanguageNone, kLanguageNone};
}

int32_t GetDefaultLanguage() {
  return kLanguageEnglish;
}
int32_t GetDefaultTargetLanguage() {
  return kLanguageSpanish;
}
int32_t GetDefaultUiLangId() {
  return 9;
}

int32_t LanguageIdToLangId(int32_t languageId) {
  return LangIdOf(ById(languageId));
}
int32_t LangIdToLanguageId(int32_t langId) {
  return LanguageIdOf(ByLangId(langId));
}

CPoolString GetLanguageName(int32_t languageId) {
  return FieldOf(ById(languageId), &CLanguageRecord::name, CPoolString());
}

CPoolString GetLanguageFileBase(int32_t languageId) {
  return FieldOf(ById(languageId), &CLanguageRecord::fileBase, CPoolString());
}

CPoolString GetLanguageCode(int32_t languageId) {
  return FieldOf(ById(languageId), &CLanguageRecord::code, CPoolString());
}

CPoolString GetLanguageFoldMap(int32_t languageId) {
  return FieldOf(ById(languageId), &CLanguageRecord::foldMap, CPoolString());
}

char GetLanguageLetter(int32_t languageId) {
  return FieldOf(ById(languageId), &CLanguageRecord::letter, ' ');
}

uint8_t GetLanguageIndexByLangId(int32_t langId) {
  return FieldOf(ByLangId(langId), &CLanguageRecord::index, uint8_t{0});
}

CPoolString GetLanguageCodeByLetter(char letter) {
  return FieldOf(ByLetter(letter), &CLanguageRecord::code, CPoolString("span"));
}

int32_t LanguageIdByName(const CPoolString& name) {
  return LanguageIdOf(ByText(&CLanguageRecord::name, name));
}
int32_t LanguageIdByFileBase(const CPoolString& fileBase) {
  return LanguageIdOf(ByText(&CLanguageRecord::fileBase, fileBase));
}
int32_t LanguageIdByCode(const CPoolString& code) {
  return LanguageIdOf(ByText(&CLanguageRecord::code, code));
}
int32_t LanguageIdByLetter(char letter) {
  return LanguageIdOf(ByLetter(letter));
}
int32_t LangIdByName(const CPoolString& name) {
  return LangIdOf(ByText(&CLanguageRecord::name, name));
}
int32_t LangIdByFileBase(const CPoolString& fileBase) {
  return LangIdOf(ByText(&CLanguageRecord::fileBase, fileBase));
}
int32_t LangIdByCode(const CPoolString& code) {
  return LangIdOf(ByText(&CLanguageRecord::code, code));
}
int32_t LangIdByLetter(char letter) {
  return LangIdOf(ByLetter(letter));
}

bool IsGermanNounCode(int32_t languageId, int partOfSpeech) {
  return languageId == kLanguageGerman && partOfSpeech == kPosNoun;
}

bool IsFeminineEnding(int32_t languageId, const CPoolString& word) {
  if (languageId != kLanguageSpanish || word.GetLength() == 0)
    return false;
  const char last = word.CharFromEnd(0);
  return last == 'n' || last == 'a' || last == 'd';
}

CWideString GetEngineName() {
  return CWideString("Kestrelon");
}

CWideString GetEngineLegalNotice() {
  return CWideString("Kestrelon translation engine. All rights reserved.");
}

CWideString GetDirectionClassId(int32_t sourceLangId, int32_t targetLangId) {
  if (sourceLangId == 9 && targetLangId == 10)
    return CWideString("{096146a8-a2a7-11cf-a0a7-00aa006db52a}");
  if (sourceLangId == 10 && targetLangId == 9)
    return CWideString("{096146a9-a2a7-11cf-a0a7-00aa006db52a}");
  return CWideString();
}

CWideString GetLanguageDisplayName(int32_t languageLangId, int32_t uiLangId) {
  struct SDisplayNames {
    int32_t uiLangId;
    const char* english;
    const char* spanish;
  };
  // The last row serves every other interface language.
  static constexpr SDisplayNames kNames[] = {
      {7, "Englisch", "Spanisch"}, {10, "ingl\xE9s", "espa\xF1ol"}, {12, "anglais", "espagnol"},
      {16, "inglese", "spagnolo"}, {22, "ingl\xEAs", "espanhol"},   {0, "English", "Spanish"}};
  const int32_t language = PrimaryLangId(languageLangId);
  if (language != 9 && language != 10)
    return CWideString();
  const int32_t ui = PrimaryLangId(uiLangId);
  const SDisplayNames* names = &kNames[sizeof kNames / sizeof kNames[0] - 1];
  for (const SDisplayNames& row : kNames) {
    if (row.uiLangId == ui) {
      names = &row;
      break;
    }
  }
  return CWideString(language == 9 ? names->english : names->spanish);
}

void GetLexiconKindNames(CGrowArray<CPoolString>& names) {
  static constexpr const char* kKindNames[] = {"SPANISH Lexicon", "FRENCH Lexicon",
                                               "ITALIAN Lexicon", "GERMAN Lexicon",
                                               "PORTUGUESE Lexicon"};
  for (const char* name : kKindNames)
    names.Append(CPoolString(name));
}
