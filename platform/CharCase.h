// Upper and lower case of UTF-16 text: Latin (ASCII, Latin-1, Latin
// Extended-A), Greek and Cyrillic letters change; every other unit stays.
// The upper case is the form that comparisons without regard to case use
// (FoldCase, platform/PathNames.h).
#pragma once

#include "platform/Types.h"

WCHAR LowerCaseUnit(WCHAR unit);
WCHAR UpperCaseUnit(WCHAR unit);
// Change `length` units in place; answer length (0 for a null text).
DWORD CharLowerBuffW(LPWSTR text, DWORD length);
DWORD CharUpperBuffW(LPWSTR text, DWORD length);
