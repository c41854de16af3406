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
