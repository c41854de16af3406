// The core's text services around a translation: the engine's unknown-word
// marks turned into the chosen marking, the Windows-1252 maps of the
// characters 0x80 to 0x9F, and the UTF-8 decoder of the text-file reader.
#pragma once

#include "platform/Types.h"

class CRangeArray;

// The engine's mark before and after an unknown word (its byte 0x86 read
// as Windows-1252); U+0086 counts as the same mark.
inline constexpr WCHAR kUnknownWordMark = 0x2020;
bool IsUnknownWordMark(WCHAR c);

// 0x80..0x9F through Windows-1252 (the five undefined codes give '?'),
// every other value unchanged.
WCHAR Cp1252ToUnicodeChar(WCHAR c);
// The inverse: U+0000..U+007F and U+00A0..U+00FF unchanged, the 27 other
// Windows-1252 characters their byte 0x80..0x9F, everything else '?'.
BYTE UnicodeToCp1252Char(WCHAR c);

// How unknown words are shown (the setting UnfoundSelection).
inline constexpr int kMarkUnderline = 0;
inline constexpr int kMarkAsterisk = 1;
inline constexpr int kMarkBrackets = 2;

// Converts length characters of an engine result (the NUL counted) into
// output, which holds length characters (the marks never make the text
// longer): marks dropped, 0x80..0x9F mapped, and for kMarkUnderline each
// marked word recorded in ranges (start, last) with a one-letter word as
// (start, start + 1); an unmatched last mark records nothing. Answers the
// characters written, the NUL counted.
DWORD ConvertTranslationResult(const WCHAR* result, DWORD length, int marking, WCHAR* output,
                               CRangeArray* ranges);

// The core's UTF-8 decoder: reads up to the NUL byte; one- to three-byte
// sequences as the standard allows them. Answers 1 with a NUL written at
// the end, 0 (a NUL written where it stopped) at anything else, four-byte
// sequences included. The destination must have room.
int DecodeUtf8(const char* source, WCHAR* destination);
