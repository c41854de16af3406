// The interface languages: the table of the languages whose resource
// libraries the program can load, the search for a library, and the texts
// that depend on the interface language (caption, help command line).
#pragma once

#include "app/ui/WStr.h"
#include "platform/Types.h"

struct UiLanguageRecord {
  WCHAR name[16];
  DWORD languageId;
  WCHAR library[32];
  BYTE available;
  WCHAR pageSuffix[13];
};
inline constexpr int kUiLanguageCount = 10;
extern const UiLanguageRecord kUiLanguages[kUiLanguageCount];

// The row for index 0 to 9, null otherwise.
const UiLanguageRecord* GetUiLanguageRow(int index);
// The first row of the language id, or null.
const UiLanguageRecord* FindUiLanguage(DWORD languageId);

// Loads a row's library as a data file from the program-files folder +
// "\Pembrolite Shared\", else from the program's own folder; null when
// neither holds it (the program's own resources serve then).
HMODULE LoadUiLanguageLibrary(const UiLanguageRecord& row);

// The main window's caption: "Translator " + short name of language
// langIndex + "-" + short name of the other, for langIndex 0 or 1; the
// empty text otherwise. The short names are strings of the module.
CWStr BuildCaption(HMODULE resources, int langIndex, UINT shortNameId0, UINT shortNameId1);

// The help viewer's command line: "PegHelp.exe file:\Windows\" + page, then
// "#Main_Contents" for no topic, "#" + topic for one of two or more
// characters, nothing for a shorter one.
CWStr BuildHelpCommandLine(LPCWSTR topic, LPCWSTR page);
// The browser code page the help pages need for an interface language
// (1251 for Russian, Serbian and Bulgarian, else 1252).
DWORD HelpCodePageFor(DWORD interfaceLanguage);
// The help page without its extension, cut at its first '.'; null answers
// null.
LPWSTR HelpPageStem(LPCWSTR helpPage, LPWSTR buffer);
