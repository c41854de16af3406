// Formatting into and reading from UTF-16 text with printf-style formats.
//
// Conversions: %s (UTF-16 text), %c (one unit), %d and %i (int), %u
// (unsigned), %x and %X (unsigned, hexadecimal in lower or upper case) and
// %%. A conversion may carry the flags '-' (left-aligned in its width) and
// '0' (numbers padded with zeros), a width and a precision (number '*'
// takes an int argument); before the letter 'h' and 'l' are accepted (every
// int is 32 bits here). The precision of a number is its least count of
// digits, of a text the most units taken from it. Another conversion letter
// is written out as it stands.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/Types.h"

// The most units wsprintfW stores, its NUL included.
inline constexpr int kFormatBufferUnits = 1024;

// Formats into the buffer, which must hold kFormatBufferUnits units: a
// longer result is cut there. Answers the units stored without the NUL.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments);
// The same into a buffer of `size` units (0: nothing is stored).
int wnsprintfW(LPWSTR buffer, int size, LPCWSTR format, ...);
// The whole result, however long.
std::u16string FormatText(LPCWSTR format, va_list arguments);

// Reads the text by the format: a blank (space, tab, line break) in the
// format matches any run of blanks, none included; another unit that is not
// a conversion matches itself. Conversions: %d (int*), %u, %x, %X (unsigned*,
// hexadecimal with or without "0x"), %s (WCHAR*: a run of units that are not
// blanks, NUL added), %c (WCHAR*: the width's units, 1 by default, blanks
// included, no NUL), %%. Every conversion but %c first skips blanks. A width
// is the most units a conversion reads; '*' reads without storing; 'h'
// stores a number to WORD*, "hh" to BYTE*, 'l' as without it. Answers the
// count of fields stored, or -1 when the text ends before the first
// conversion.
int swscanf(const WCHAR* text, const WCHAR* format, ...);
int vswscanf(const WCHAR* text, const WCHAR* format, va_list arguments);
