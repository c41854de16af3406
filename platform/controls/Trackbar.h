// The trackbar "msctls_trackbar32": a thumb on a channel for a position
// in a range (0 to 100 at first), flat in the system colours, with tick
// marks below the channel (TBS_AUTOTICKS: every tick frequency from the
// minimum; otherwise at the two ends; TBS_NOTICKS: none).
//
// The user moves it, and the parent hears of each move by WM_HSCROLL
// (TBS_VERT: WM_VSCROLL) with the TB_ code in the low word of wParam and
// the trackbar in lParam:
// - a tap on the channel beside the thumb moves it a page towards the
//   tap (TB_PAGEUP / TB_PAGEDOWN), then TB_ENDTRACK when the pen lifts;
// - dragging the thumb sends TB_THUMBTRACK with each new position (high
//   word), then TB_THUMBPOSITION with the last and TB_ENDTRACK;
// - Left/Up and Right/Down move by a line (TB_LINEUP / TB_LINEDOWN),
//   Page Up / Page Down by a page, Home and End to the ends (TB_TOP /
//   TB_BOTTOM), each followed by TB_ENDTRACK when the key comes up.
// A move that changes nothing still notifies; the messages set nothing off.
// The line size is 1, the page size a fifth of the range at first.
#pragma once

#include "platform/Types.h"

inline constexpr const WCHAR* kTrackbarClass = u"msctls_trackbar32";

inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_NOTICKS = 0x0010;

inline constexpr UINT TBM_GETPOS = 0x0400;
inline constexpr UINT TBM_GETRANGEMIN = 0x0401;
inline constexpr UINT TBM_GETRANGEMAX = 0x0402;
inline constexpr UINT TBM_SETPOS = 0x0405;       // wParam: redraw; lParam: the position (kept in the range)
inline constexpr UINT TBM_SETRANGE = 0x0406;     // wParam: redraw; lParam: MAKELONG(min, max)
inline constexpr UINT TBM_SETRANGEMIN = 0x0407;  // wParam: redraw; lParam: min
inline constexpr UINT TBM_SETRANGEMAX = 0x0408;  // wParam: redraw; lParam: max
inline constexpr UINT TBM_GETNUMTICS = 0x0410;
inline constexpr UINT TBM_SETTICFREQ = 0x0414;   // wParam: the frequency (TBS_AUTOTICKS)
inline constexpr UINT TBM_SETPAGESIZE = 0x0415;  // answers the old one
inline constexpr UINT TBM_GETPAGESIZE = 0x0416;
inline constexpr UINT TBM_SETLINESIZE = 0x0417;
inline constexpr UINT TBM_GETLINESIZE = 0x0418;
inline constexpr UINT TBM_GETTHUMBRECT = 0x0419;    // lParam RECT*
inline constexpr UINT TBM_GETCHANNELRECT = 0x041A;  // lParam RECT*

// Notification codes.
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

// The thumb's size along the channel and the margin at each end.
inline constexpr int kTrackbarThumb = 10;
inline constexpr int kTrackbarMargin = 4;

// The class is a row of the controls' class table (ControlClasses.h);
// RegisterTrackbarClass registers them all.
inline constexpr int kTrackbarExtraBytes = sizeof(LONG_PTR);
LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterTrackbarClass(HINSTANCE instance);
BOOL UnregisterTrackbarClass(HINSTANCE instance);
