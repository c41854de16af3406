// The scroll bars of a window (WS_VSCROLL, WS_HSCROLL): kept in its
// non-client area, right of and below the client area, each the system's
// scroll bar width across. A bar keeps a range, a page and a position; the
// position runs from the minimum to maximum - page + 1. The pointer on a
// bar sends WM_VSCROLL/WM_HSCROLL (lParam null) to the window: SB_LINEUP/
// SB_LINEDOWN on the arrows and SB_PAGEUP/SB_PAGEDOWN on the track, both
// repeated while held; SB_THUMBTRACK while the thumb is dragged and
// SB_THUMBPOSITION on release (the position in the high word); SB_ENDSCROLL
// last.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_LTUP = 0x0001;
inline constexpr UINT ESB_DISABLE_RTDN = 0x0002;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// Hit-test codes of the bars (WM_NCHITTEST, WM_NCLBUTTONDOWN's wParam).
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Sets the parts fMask names (a page is cut to the range's size, a
// minimum above the maximum is taken as the maximum) and clamps the
// position; answers it. A bar that cannot scroll is hidden, one that can is
// shown, unless SIF_DISABLENOSCROLL, which keeps it, drawn disabled.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// Fills the parts fMask names; nTrackPos is where the dragged thumb is
// (the position when none is dragged). FALSE for a bar the window has
// never had (ERROR_NO_SCROLLBARS).
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Answers the position before.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Adds or removes WS_VSCROLL/WS_HSCROLL (SB_BOTH: both) and applies the
// new frame as SetWindowPos with SWP_FRAMECHANGED does.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
// ESB_ flags: which arrows refuse the pointer. Answers FALSE when nothing
// changed.
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
