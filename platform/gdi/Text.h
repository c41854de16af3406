// Text output and measuring with the context's font. Widths are sums of
// whole-pixel advances (no kerning), so a run measures the same however it
// is cut; the cell height is the font's ascent + descent.
#pragma once

#include "platform/gdi/Font.h"

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for a variable pitch
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
inline constexpr int LF_FULLFACESIZE = 64;

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// What the enumeration callbacks receive (their first two arguments point
// at these).
struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
};
struct NEWTEXTMETRICW {
  TEXTMETRICW tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
using FONTENUMPROCW = int (*)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);

// Draws count units of text at (x, y) by the context's text alignment; with
// ETO_OPAQUE the rectangle is filled with the background colour first,
// with ETO_CLIPPED the text is cut at it; in OPAQUE mode the text's cells
// are filled too. dx (may be null) gives each unit's advance. No text with
// ETO_OPAQUE is a fill.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// How many units fit in maxExtent (fit, may be null) and the extent after
// each unit (extents, may be null; count entries).
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, int* widths);
// The face name of the selected font; answers the units copied.
int GetTextFaceW(HDC dc, int count, LPWSTR face);
// The average width of the 52 Latin letters, rounded, as dialogs use it;
// *height gets the cell height. 0 on failure.
LONG GdiGetCharDimensions(HDC dc, TEXTMETRICW* metrics, LONG* height);
// The dialog base units of the system font: width low, height high.
LONG GetDialogBaseUnits();

// One call of proc per face of the table (family null), or per style of
// the named family. Answers the last value proc answered (0 stops).
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data);
int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data);

namespace gdi {
// The underline of the selected font below a text cell whose top is at
// (x, top) (logical), width pixels long, in the text colour.
void DrawTextUnderline(HDC dc, int x, int top, int width);
}  // namespace gdi
