// Text helpers the translator's windows share, and the helpers for text
// written right to left or with vowel points: Arabic contextual shaping and
// its reverse, Hebrew presentation forms and the stripping of points.
//
// Texts are NUL-terminated UTF-16. The helpers that may lengthen a text, or
// write into another buffer, take the room of that buffer in characters
// (the NUL included): a text that does not fit is cut there and
// terminated, never written past its room.
#pragma once

#include <cstddef>

#include "platform/Types.h"

// The first position where the pattern matches without case; the text
// itself for a missing or empty pattern; null for a missing text or no match.
const WCHAR* FindTextNoCase(const WCHAR* text, const WCHAR* pattern);

// Forms for GetArabicForm.
inline constexpr int kArabicLetter = 0;
inline constexpr int kArabicIsolated = 1;
inline constexpr int kArabicInitial = 2;
inline constexpr int kArabicMedial = 3;
inline constexpr int kArabicFinal = 4;

bool IsArabicLetter(WCHAR c);
// The form of the letter that c is (or is a form of); c itself when no row
// of the table holds it or the row has no such form.
WCHAR GetArabicForm(WCHAR c, int form);
// Whether c does not join the letter after it (also any non-Arabic c).
bool IsArabicNonJoiner(WCHAR c);
// Logical order to visual order with contextual forms and lam-alef
// ligatures, Latin letters and digits kept in reading order.
void ShapeArabic(WCHAR* text);
// Visual order back to logical letters; each ligature becomes two letters
// (the room is the buffer's, in characters).
void UnshapeArabic(WCHAR* text, size_t room);
// Reverses every run of ASCII letters and digits.
void ReverseLatinRuns(WCHAR* text);

bool IsHebrewPoint(WCHAR c);
void StripHebrewPoints(WCHAR* text);
// Letters with points replaced by their presentation forms.
WCHAR* ComposeHebrew(const WCHAR* input, WCHAR* output, size_t room);

// The tables of pointed-Hebrew drawing: the presentation form of a letter
// and one point (0 when none), of a letter and two points in either order
// (0 when none), and the horizontal offset of a point over a base letter in
// ten-thousandths of the font size (false when the point has no column or
// the letter is not U+05D0 to U+05EA).
WCHAR HebrewFormOfPair(WCHAR letter, WCHAR point);
WCHAR HebrewFormOfTriple(WCHAR letter, WCHAR first, WCHAR second);
bool HebrewPointOffset(WCHAR letter, WCHAR point, int& offset);
