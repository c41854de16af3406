// The STATIC class: text (left, centred or right, wrapped at words unless
// SS_LEFTNOWORDWRAP or SS_SIMPLE), a bitmap (SS_BITMAP, set with
// STM_SETIMAGE; an icon is a bitmap here too), filled and framed
// rectangles, and owner-drawn statics. WS_BORDER is the window's own frame.
//
// Before painting it asks its parent for the brush and the colours with
// WM_CTLCOLORSTATIC (the DC in wParam, the static in lParam). With
// SS_NOTIFY a tap tells the parent STN_CLICKED (STN_DBLCLK for a double
// tap); without it taps are ignored. A new text or font repaints it.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// Styles.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BLACKRECT = 0x0004;
inline constexpr DWORD SS_GRAYRECT = 0x0005;
inline constexpr DWORD SS_WHITERECT = 0x0006;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_GRAYFRAME = 0x0008;
inline constexpr DWORD SS_WHITEFRAME = 0x0009;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_REALSIZEIMAGE = 0x0800;
inline constexpr DWORD SS_SUNKEN = 0x1000;

// Messages: the picture of an SS_BITMAP (or SS_ICON) static. STM_SETIMAGE
// takes IMAGE_BITMAP (or IMAGE_ICON) in wParam and the picture in lParam,
// which the caller keeps owning; it answers the one before.
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;

// Notifications (WM_COMMAND's high word), with SS_NOTIFY.
inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;
inline constexpr WORD STN_ENABLE = 2;
inline constexpr WORD STN_DISABLE = 3;

// The extra bytes a window of the class keeps its state in.
inline constexpr int kStaticExtraBytes = 3 * static_cast<int>(sizeof(LONG_PTR));

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
