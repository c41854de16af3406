// The product description: "product.ini" beside the program names the
// edition (the language pair, whether it talks, the build), and the
// per-language tables of the product layer.
#pragma once

#include "app/ui/WStr.h"
#include "platform/Types.h"
#include "platform/com/Com.h"

// One row of the table that the product identifier's language codes are
// read from, searched in order.
struct SProductLanguage {
  const char* code;         // "EN"
  const char* threeLetter;  // "ENG"
  const char* name;         // "English"
  int primaryId;            // 9
  WORD languageId;          // 0: the primary id with sublanguage 1
};
inline constexpr int kProductLanguageCount = 8;
extern const SProductLanguage kProductLanguages[kProductLanguageCount];
// The row's language id (primary id | 0x400 when the row holds 0).
WORD ProductLanguageId(const SProductLanguage& row);

// The product record. Lives in WinMain's frame for the whole run.
class CProductInfo {
public:
  CProductInfo();
  virtual ~CProductInfo();
  CProductInfo(const CProductInfo&) = delete;
  CProductInfo& operator=(const CProductInfo&) = delete;

  // Fills the record from the named file in the program's folder; `valid`
  // tells the result and GetError which check failed (app/AppErrors.h).
  static void Read(CProductInfo& record, LPCWSTR fileName);
  // The same from the file's bytes (the system code page is 1252).
  void ReadBytes(const BYTE* bytes, size_t size);
  int32_t GetError() const { return m_error; }

  WORD firstLanguage = 0;
  WORD secondLanguage = 0;
  int majorDigit = 0;
  int minorDigit = 0;
  int build = 0;
  CWStr productId;  // the displayed identifier; empty when invalid
  BYTE talking = 0;
  BYTE valid = 0;
  CWStr settingsKeyName;  // "Software\Pembrolite\MTENES"; empty when invalid
  WCHAR engineLibraryName[32] = {};  // "KV_ENES.dll"

private:
  void Invalidate(int32_t error);
  int32_t m_error = 0;
};

// Per-language tables of the product layer, by the primary language id
// (the low 10 bits of a language id); an id outside them takes the last
// column (empty texts, the English string ids).
LPCWSTR EnglishLangNameOf(WORD languageId);  // "Spanish"; "" for others
LPCWSTR LangCodeOf(WORD languageId);         // "ES"; "" for others
UINT LangNameStringIdOf(WORD languageId);    // 262 ("Spanish"); 207 for others
UINT ShortLangNameStringIdOf(WORD languageId);  // 367 ("Spa"); 361 for others
LPCWSTR HelpPageOf(WORD languageId);         // "mtEnEs.htm"; "" for English and others
// The 8-bit code page of a language's texts (1252, 1250 for Polish, 1251
// for Russian).
UINT CodePageOfLanguage(WORD languageId);
// The class identifier of the keyboard that belongs to a second language;
// null for English and ids outside the table.
const CLSID* KeyboardClsidOf(WORD languageId);
// The system's standard keyboard input method.
extern const CLSID kStandardKeyboardClsid;
// The on-screen keyboard of the Spanish edition.
extern const CLSID kSpanishKeyboardClsid;
