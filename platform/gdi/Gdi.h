// The drawing interface: device contexts over surfaces and the objects
// selected into them. Handles are checked against the live objects, so a
// stale handle or one of the wrong kind answers failure.
#pragma once

#include "platform/Types.h"
#include "platform/gdi/Surface.h"

// System colour indexes.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_STATIC = 25;
inline constexpr int COLOR_STATICTEXT = 26;
inline constexpr int kSystemColorCount = 27;
// The device's flag for a colour index used as a brush.
inline constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

DWORD GetSysColor(int index);
// A stock brush of the system colour (not to be deleted).
HBRUSH GetSysColorBrush(int index);

HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int object);
// Refused (FALSE) for a stock object, a stale handle, or an object that is
// selected into a device context.
BOOL DeleteObject(HGDIOBJ object);

// Fills with the brush, clipped to the context; the right and bottom edges
// are not filled. A brush value 1 + COLOR_x stands for that system colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// A device context that draws on the surface: logical (0, 0) is the
// surface's origin point, and nothing is drawn outside clip (surface
// coordinates). The window layer makes one for each GetDC and BeginPaint.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip);
BOOL DeleteSurfaceDC(HDC dc);
