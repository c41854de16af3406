// Text and display helpers the translator's windows share (font lists, the
// input panel, solid fills, the browser's default code page, the platform
// type, the program's folders, the word grabber's region copies), and the
// helpers for text written right to left or with vowel points: Arabic
// contextual shaping and its reverse, Hebrew presentation forms, pointed
// Hebrew drawing and the stripping of points.
//
// Texts are NUL-terminated UTF-16. The helpers that may lengthen a text, or
// write into another buffer, take the room of that buffer in characters
// (the NUL included): a text that does not fit is cut there and
// terminated, never written past its room.
#pragma once

#include <cstddef>

#include "app/ui/WStr.h"
#include "platform/Types.h"
#include "platform/gdi/Gdi.h"

// Adds the face name of every font of the context to the combo box
// (CB_ADDSTRING), in the order the context enumerates them.
void EnumFontsIntoCombo(HDC dc, HWND combo);
// The face when a font family of that name (without case) is on the
// screen, else "Tahoma".
CWStr GetAvailableFontFace(const WCHAR* face);
// Whether the file can be opened for reading.
bool CanOpenFile(const WCHAR* path);

// Whether the input panel is up; raises or lowers it.
bool IsSipVisible();
void ShowSip(bool show);

// Fills the rectangle with the colour by an opaque text output of no
// characters; the context's background colour stays that colour.
void FillRectSolid(HDC dc, const RECT& rect, COLORREF colour);
// The same for (x, y, x + width, y + height); a negative width or height
// fills to the left of x or above y.
void FillRectXYWH(HDC dc, int x, int y, int width, int height, COLORREF colour);
// A raised frame: the top and left edges light, the right and bottom edges
// (the last column and row of the width x height box) dark.
void DrawFrame3D(HDC dc, int x, int y, int width, int height, COLORREF light, COLORREF dark);

// The program's folder, a backslash and the file name, in a buffer of
// MAX_PATH units; false when the program's path cannot be read or the
// result does not fit.
bool GetModuleFolderPath(WCHAR* buffer, const WCHAR* fileName);
// The Program Files folder (not made when missing) in a buffer of MAX_PATH
// units.
void GetProgramFilesFolder(WCHAR* buffer);

// The browser's default code page, under HKEY_LOCAL_MACHINE on the
// handheld platforms and HKEY_CURRENT_USER elsewhere; 1252 when the key or
// the value cannot be read.
inline constexpr UINT kDefaultIeCodePage = 1252;
UINT ReadIeDefaultCodePage();
// Stores the code page and tells every top-level window (WM_SETTINGCHANGE,
// lParam 1), even when it could not be stored; answers 1.
int WriteIeDefaultCodePage(UINT codePage);

// The platform type tests: false when the system is not the handheld one
// or its type cannot be read.
bool IsPalmPc2Platform();
bool IsPocketPcPlatform();

// Fresh copies of the word grabber's normal and pressed shapes, which the
// grabber then hands to its windows (a window owns the region it is
// given). Answers 1; 0 with both copies null when a region cannot be made.
int CopyPopupRegions(HRGN normalShape, HRGN pressedShape, HRGN& normalCopy, HRGN& pressedCopy);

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

// Draws the pointed Hebrew letter at `text` (U+05D0 to U+05EA) and its
// points at (x, y), clipped to `rect` when it is given, in a font of `size`
// pixels; answers the position after the letter and its points.
const WCHAR* DrawPointedHebrew(HDC dc, int x, int y, const RECT* rect, const WCHAR* text, int size);
