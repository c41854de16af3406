// Painting: update regions (kept as their bounding rectangle), the
// erase and paint messages, device contexts of windows, and the frames
// the window layer draws itself.
//
// Each top-level window has a surface of its own size; its children draw
// on it, clipped to their client area and their parents'. A parent's
// invalidated part also invalidates the children it covers, so they paint
// again over it.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// A button drawn at the right end of the caption strip of a window with
// WS_CAPTION (null or empty text removes it); a tap on it (hit code
// HTCLOSE) sends the window WM_COMMAND with `command` and BN_CLICKED in
// the high word. GetCaptionButtonRect answers its screen rectangle.
BOOL SetCaptionButton(HWND window, LPCWSTR text, UINT command);
BOOL GetCaptionButtonRect(HWND window, LPRECT rect);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window has something to paint.
BOOL UpdateWindow(HWND window);
// The region is taken as the whole rectangle (or window) for now.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Sends WM_NCPAINT when the frame is to be drawn and WM_ERASEBKGND when
// the update asked for erasing (fErase is TRUE when it was not erased);
// the DC is clipped to the update rectangle, which is then empty.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
