// Formatted text in a rectangle: alignment, word wrapping, prefixes and
// measuring (DT_CALCRECT).
#pragma once

#include "platform/Types.h"

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_EXTERNALLEADING = 0x0200;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// count -1: the text runs to its NUL. Lines break at CR LF, LF or CR
// (not with DT_SINGLELINE) and, with DT_WORDBREAK, between words where the
// next word would pass the right edge (a word wider than the rectangle
// keeps a line of its own). DT_VCENTER and DT_BOTTOM apply to a single
// line. '&' underlines the next character and "&&" is one '&' unless
// DT_NOPREFIX. DT_CALCRECT draws nothing: the rectangle's right and bottom
// become those of the text. Answers the text's height (with DT_VCENTER or
// DT_BOTTOM: from the rectangle's top to the text's bottom), 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
