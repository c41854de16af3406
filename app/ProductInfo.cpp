#include "app/ProductInfo.h"

#include <string>
#include <vector>

#include "app/AppErrors.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/Module.h"

const SProductLanguage kProductLanguages[kProductLanguageCount] = {
    {"EN", "ENG", "English", 9, 0},     {"FR", "FRE", "French", 12, 0},
    {"DE", "GER", "German", 7, 0},      {"IT", "ITA", "Italian", 16, 0},
    {"PL", "POL", "Polish", 21, 0},     {"PT", "POR", "Portuguese", 22, 0},
    {"RU", "RUS", "Russian", 25, 0},    {"ES", "SPA", "Spanish", 10, 0},
};

WORD ProductLanguageId(const SProductLanguage& row) {
  return row.languageId != 0 ? row.languageId : static_cast<WORD>(row.primaryId | 0x400);
}

namespace {

WCHAR UpperAscii(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c; }

// Whether the bytes at `at` begin with `key` (ASCII, without regard to case).
bool StartsWithNoCase(const BYTE* bytes, size_t size, const char* key) {
  size_t i = 0;
  for (; key[i] != 0; ++i)
    if (i >= size || UpperAscii(bytes[i]) != UpperAscii(static_cast<BYTE>(key[i])))
      return false;
  return true;
}

bool MatchesNoCase(const std::u16string& text, size_t at, const char* word) {
  for (size_t i = 0; word[i] != 0; ++i)
    if (at + i >= text.size() || UpperAscii(text[at + i]) != UpperAscii(static_cast<WCHAR>(word[i])))
      return false;
  return true;
}

const SProductLanguage* MatchLanguage(const std::u16string& text, size_t at) {
  for (const SProductLanguage& row : kProductLanguages)
    if (MatchesNoCase(text, at, row.code))
      return &row;
  return nullptr;
}

void AppendAscii(WCHAR* out, size_t room, const char* text) {
  size_t n = WideLength(out);
  for (size_t i = 0; text[i] != 0 && n + 1 < room; ++i)
    out[n++] = static_cast<WCHAR>(text[i]);
  out[n] = 0;
}

}  // namespace

CProductInfo::CProductInfo() = default;

CProductInfo::~CProductInfo() = default;

void CProductInfo::Invalidate(int32_t error) {
  valid = 0;
  m_error = error;
  productId = nullptr;
  settingsKeyName = nullptr;
  talking = 0;
}

void CProductInfo::Read(CProductInfo& record, LPCWSTR fileName) {
  record.productId = nullptr;
  record.settingsKeyName = nullptr;
  record.valid = 1;
  record.m_error = apperr::kNone;

  WCHAR path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    record.Invalidate(apperr::kProductFileUnread);
    return;
  }
  DWORD folderEnd = 0;
  for (DWORD i = 0; i < n; ++i)
    if (path[i] == u'\\')
      folderEnd = i + 1;
  size_t nameLength = WideLength(fileName);
  if (folderEnd + nameLength >= MAX_PATH) {
    record.Invalidate(apperr::kProductFileUnread);
    return;
  }
  for (size_t i = 0; i <= nameLength; ++i)
    path[folderEnd + i] = fileName != nullptr ? fileName[i] : 0;

  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    record.Invalidate(apperr::kProductFileUnread);
    return;
  }
  std::vector<BYTE> bytes;
  DWORD size = GetFileSize(file, nullptr);
  bool read = size != INVALID_FILE_SIZE;
  if (read) {
    try {
      bytes.resize(size);
    } catch (...) {
      read = false;
    }
  }
  DWORD got = 0;
  if (read && size != 0)
    read = ReadFile(file, bytes.data(), size, &got, nullptr) != FALSE && got == size;
  CloseHandle(file);
  if (!read) {
    record.Invalidate(apperr::kProductFileUnread);
    return;
  }
  record.ReadBytes(bytes.data(), bytes.size());
}

void CProductInfo::ReadBytes(const BYTE* bytes, size_t size) {
  productId = nullptr;
  settingsKeyName = nullptr;
  valid = 1;
  m_error = apperr::kNone;
  if (bytes == nullptr)
    size = 0;

  size_t keyLength = 0;
  if (StartsWithNoCase(bytes, size, "ProductID="))
    keyLength = 10;
  else if (StartsWithNoCase(bytes, size, "SoftID="))
    keyLength = 7;
  else
    return Invalidate(apperr::kProductKeyMissing);

  // The value in the system code page (every byte is one unit).
  std::u16string value;
  try {
    value.reserve(size - keyLength);
    for (size_t i = keyLength; i < size; ++i)
      value.push_back(AnsiByteToWide(bytes[i]));
  } catch (...) {
    return Invalidate(apperr::kProductFileUnread);
  }
  // A final carriage return and line feed are not part of the identifier.
  if (value.size() >= 2 && value[value.size() - 2] == u'\r')
    value.resize(value.size() - 2);

  if (!MatchesNoCase(value, 0, "MT-RUDI-"))
    return Invalidate(apperr::kProductPrefixWrong);
  size_t at = 8;
  const SProductLanguage* first = MatchLanguage(value, at);
  if (first == nullptr)
    return Invalidate(apperr::kProductLanguageUnknown);
  at += 2;
  const SProductLanguage* second = MatchLanguage(value, at);
  if (second == nullptr)
    return Invalidate(apperr::kProductLanguageUnknown);
  at += 2;
  if (MatchesNoCase(value, at, "-T")) {
    talking = 1;
    at += 3;
  } else if (MatchesNoCase(value, at, "-NT")) {
    talking = 0;
    at += 4;
  } else {
    return Invalidate(apperr::kProductTalkingMarkMissing);
  }
  // The version: two digits, then the build in decimal from two characters
  // further on. Everything read lies inside the identifier.
  if (at >= value.size() || value[at] == 0)
    return Invalidate(apperr::kProductVersionMissing);
  majorDigit = static_cast<int>(value[at]) - '0';
  minorDigit = at + 1 < value.size() ? static_cast<int>(value[at + 1]) - '0' : 0;
  int number = 0;
  for (size_t i = at + 2; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
    number = number > 99999999 ? number : number * 10 + (value[i] - u'0');
  build = number;

  firstLanguage = ProductLanguageId(*first);
  secondLanguage = ProductLanguageId(*second);

  WCHAR key[64] = {};
  AppendAscii(key, 64, "Software\\Pembrolite\\MT");
  AppendAscii(key, 64, first->code);
  AppendAscii(key, 64, second->code);
  settingsKeyName = key;
  engineLibraryName[0] = 0;
  AppendAscii(engineLibraryName, 32, "KV_");
  AppendAscii(engineLibraryName, 32, first->code);
  AppendAscii(engineLibraryName, 32, second->code);
  AppendAscii(engineLibraryName, 32, ".dll");

  // The displayed identifier: what follows its last '-' becomes the
  // version digits 1 and 2 and the build with at least two digits.
  size_t cut = value.rfind(u'-');
  value.resize(cut + 1);
  value.push_back(0);
  WCHAR version[kFormatBufferUnits] = {};
  wsprintfW(version, u"%d%d%.2d", 1, 2, build);
  productId = value.c_str();
  productId.Append(version);
}

namespace {

struct SLanguageColumn {
  int primaryId;
  LPCWSTR englishName;
  LPCWSTR code;
  UINT nameId;
  UINT shortNameId;
  LPCWSTR helpPage;
  UINT codePage;
  const CLSID* keyboard;
};

// Keyboards of the maker's for the second languages other than Spanish.
const CLSID kGermanKeyboard = {0x3B5C1E07, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x07}};
const CLSID kFrenchKeyboard = {0x3B5C1E0C, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x0C}};
const CLSID kItalianKeyboard = {0x3B5C1E10, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x10}};
const CLSID kPolishKeyboard = {0x3B5C1E15, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x15}};
const CLSID kPortugueseKeyboard = {0x3B5C1E16, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x16}};
const CLSID kRussianKeyboard = {0x3B5C1E19, 0x6D2A, 0x4C81, {0x9F, 0x14, 0x7E, 0x20, 0xA3, 0x51, 0xD0, 0x19}};

const SLanguageColumn kColumns[] = {
    {7, u"German", u"DE", 209, 364, u"mtEnDe.htm", 1252, &kGermanKeyboard},
    {9, u"English", u"EN", 207, 361, u"", 1252, nullptr},
    {10, u"Spanish", u"ES", 262, 367, u"mtEnEs.htm", 1252, &kSpanishKeyboardClsid},
    {12, u"French", u"FR", 208, 362, u"mtEnFr.htm", 1252, &kFrenchKeyboard},
    {16, u"Italian", u"IT", 264, 360, u"mtEnIt.htm", 1252, &kItalianKeyboard},
    {21, u"Polish", u"PL", 250, 365, u"mtEnPl.htm", 1250, &kPolishKeyboard},
    {22, u"Portuguese", u"PT", 267, 363, u"mtEnPt.htm", 1252, &kPortugueseKeyboard},
    {25, u"Russian", u"RU", 239, 366, u"mtEnRu.htm", 1251, &kRussianKeyboard},
};
const SLanguageColumn kOtherColumn = {0, u"", u"", 207, 361, u"", 1252, nullptr};

const SLanguageColumn& ColumnOf(WORD languageId) {
  int primary = languageId & 0x3FF;
  for (const SLanguageColumn& column : kColumns)
    if (column.primaryId == primary)
      return column;
  return kOtherColumn;
}

}  // namespace

const CLSID kStandardKeyboardClsid = {0x42429667, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
const CLSID kSpanishKeyboardClsid = {0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};

LPCWSTR EnglishLangNameOf(WORD languageId) { return ColumnOf(languageId).englishName; }
LPCWSTR LangCodeOf(WORD languageId) { return ColumnOf(languageId).code; }
UINT LangNameStringIdOf(WORD languageId) { return ColumnOf(languageId).nameId; }
UINT ShortLangNameStringIdOf(WORD languageId) { return ColumnOf(languageId).shortNameId; }
LPCWSTR HelpPageOf(WORD languageId) { return ColumnOf(languageId).helpPage; }
UINT CodePageOfLanguage(WORD languageId) { return ColumnOf(languageId).codePage; }
const CLSID* KeyboardClsidOf(WORD languageId) { return ColumnOf(languageId).keyboard; }
