// The engine's languages: one static table of two rows, English and
// Spanish, and the engine's fixed information texts.
//
// Engine language ids: 1000 English, 1001 Spanish; 999 is "no language" in
// every look-up that answers one. Windows language ids compare by their
// primary language id (the low 10 bits): 9 English, 10 Spanish. Names, file
// bases and codes compare case-insensitively; letters are upper-cased first.
// Look-ups answer from the first matching row.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PoolString.h"
#include "engine/base/WideString.h"

// The primary language id of a Windows language id.
inline int32_t PrimaryLangId(int32_t langId) {
  return langId & 0x3FF;
}

// One row of the language table. Copies share the texts.
struct CLanguageRecord {
  int32_t languageId;
  int32_t langId;  // Windows primary language id
  CPoolString name;
  CPoolString fileBase;  // + ".idf", ".VER", ".MOD"
  CPoolString code;      // 4 letters; two codes + ".GPR" name a rule-pass file
  char letter;           // two letters + ".bop" name an option file
  CPoolString foldMap;   // accent-folding groups (Windows-1252)
  uint8_t index;
};

struct SLanguagePair {
  int32_t source;
  int32_t target;
};

uint32_t GetLanguageTableSize();
const CLanguageRecord& GetLanguageRecord(uint32_t row);
// 999 for a row index outside the table.
int32_t GetLanguageIdAt(uint32_t row);
uint32_t GetBuiltinPairCount();
// (999, 999) for an index outside the built-in pairs.
SLanguagePair GetBuiltinPair(uint32_t index);
int32_t GetDefaultLanguage();
int32_t GetDefaultTargetLanguage();
int32_t GetDefaultUiLangId();

// 0 when no row matches.
int32_t LanguageIdToLangId(int32_t languageId);
inline int32_t GetLanguageLangId(int32_t languageId) {
  return LanguageIdToLangId(languageId);
}
// 999 when no row matches.
int32_t LangIdToLanguageId(int32_t langId);
// Empty texts when no row matches.
CPoolString GetLanguageName(int32_t languageId);
CPoolString GetLanguageFileBase(int32_t languageId);
CPoolString GetLanguageCode(int32_t languageId);
CPoolString GetLanguageFoldMap(int32_t languageId);
// A blank when no row matches.
char GetLanguageLetter(int32_t languageId);
// 0 when no row matches.
uint8_t GetLanguageIndexByLangId(int32_t langId);
// "span" when no row matches.
CPoolString GetLanguageCodeByLetter(char letter);
// 999 when no row matches.
int32_t LanguageIdByName(const CPoolString& name);
int32_t LanguageIdByFileBase(const CPoolString& fileBase);
int32_t LanguageIdByCode(const CPoolString& code);
int32_t LanguageIdByLetter(char letter);
// 0 when no row matches.
int32_t LangIdByName(const CPoolString& name);
int32_t LangIdByFileBase(const CPoolString& fileBase);
int32_t LangIdByCode(const CPoolString& code);
int32_t LangIdByLetter(char letter);

// German (1002) and part of speech 1 (noun).
bool IsGermanNounCode(int32_t languageId, int partOfSpeech);
// Spanish (1001) and a word whose last character is 'n', 'a' or 'd'.
bool IsFeminineEnding(int32_t languageId, const CPoolString& word);

// The engine's information texts.
CWideString GetEngineName();
CWideString GetEngineLegalNotice();
// The class-id text of a direction: (9, 10) and (10, 9) compared whole;
// empty for any other pair.
CWideString GetDirectionClassId(int32_t sourceLangId, int32_t targetLangId);
// The name of English (9) or Spanish (10) in an interface language (both by
// primary id); empty for any other language.
CWideString GetLanguageDisplayName(int32_t languageLangId, int32_t uiLangId);
// Appends the lexicon kind names ("SPANISH Lexicon", ...) to the list.
void GetLexiconKindNames(CGrowArray<CPoolString>& names);
