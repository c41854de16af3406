// The user's language, as the system's language ids name languages.
#pragma once

#include "platform/Types.h"

using LANGID = WORD;

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty, read up to its '_', '.' or '@'. Answers
// the primary language id of English 9, Spanish 10, French 12, German 7,
// Italian 16 or Portuguese 22; English for an unset locale and for any
// other language.
LANGID GetUserDefaultLangID();

// --- Locale information ---

using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x00000003;

// The abbreviated language name of a locale (three letters such as "ENU"
// for 1033, "ESP" for 1034), from a fixed table of the device's languages;
// the only type answered. Answers the units written with the NUL, or with
// size 0 the units needed; 0 with ERROR_INVALID_PARAMETER for another type
// or a locale not in the table, ERROR_INSUFFICIENT_BUFFER when it does not
// fit.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
