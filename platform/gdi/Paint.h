// Fills, lines and shapes. Right and bottom edges are exclusive; a line
// does not draw its last point; a pen wider than 1 grows down and right
// from the line; everything is clipped to the context exactly.
#pragma once

#include "platform/Types.h"

// DrawEdge borders and flags.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
inline constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
inline constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_SOFT = 0x1000;
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;

// A brush value 1 + COLOR_x stands for that system colour. A hollow brush
// fills nothing (and succeeds).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame inside the rectangle in the brush.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Inverts every other pixel of the rectangle's frame: twice restores it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// Borders in the system colours: for each border (outer, then inner, one
// pixel each) the left and top sides first, then the right and bottom
// sides over them. BF_MONO draws in COLOR_WINDOWFRAME (inner COLOR_WINDOW),
// BF_FLAT in COLOR_BTNSHADOW (inner COLOR_BTNFACE). BF_MIDDLE fills the
// inside, BF_ADJUST gives it back in rect.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// The pen's frame inside the rectangle and the brush inside the frame
// (with the null pen the brush fills one pixel less to the right and below).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The ellipse inside the rectangle: pixels whose centres lie in it.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

// CLR_INVALID outside the clip.
COLORREF GetPixel(HDC dc, int x, int y);
// Answers the colour set, or CLR_INVALID outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
