// The options dialog's helpers: the painted title, mirroring for
// right-to-left languages, the texts of the interface language, and the
// help page opened in the help viewer with the browser's code page of its
// language.
#pragma once

#include <string>

#include "platform/Types.h"

struct SControlText {
  int id;
  const char16_t* text;
};
struct SDialogTexts {
  int language;
  const SControlText* texts;
  int count;
};
struct SDialogTextTable {
  const SDialogTexts* rows;
  int count;
};
// The texts of the options dialog by language (one row: 1033).
const SDialogTextTable& DialogTextTable();

// Sets each listed control's text from the first row of the language (the
// dialog's own text for an id equal to dialogId); no row, no change.
void ApplyControlTexts(HWND dialog, int dialogId, int language, const SDialogTextTable& table);
// Moves every child to the mirror place and flips its alignment.
void MirrorDialog(HWND dialog);
// The bold title above a raised edge, painted in the dialog's WM_PAINT.
void DrawDialogHeader(LPCWSTR text, HWND dialog);

// "file:" + "\windows\kq" + the language's code + ".htm" (or "kqENU.htm"
// when that file is missing) + "#" + anchor.
std::u16string BuildHelpUrl(LPCWSTR anchor, int language);
bool HelpFileExists(LPCWSTR path);
// The browser's "Default_CodePage"; false when none could be read.
bool ReadBrowserCodePage(DWORD& codePage);
void WriteBrowserCodePage(DWORD codePage);
// The code page of the help pages of a language: 1251, 1253 or 1252.
DWORD HelpCodePage(int language);
// Closes a running help viewer and starts it on the keyboard's page, with
// the browser's code page of the language while it starts.
void OpenHelp(LPCWSTR anchor, int language);
