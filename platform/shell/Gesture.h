// Tap-and-hold: a pointer held down 500 ms within 5 pixels of where it
// went down asks for a context menu.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

struct SHRGINFO {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;  // client coordinates of hwndClient
  DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

// What the parent gets with SHRG_NOTIFYPARENT (code GN_CONTEXTMENU).
struct NMRGINFO {
  NMHDR hdr;
  POINT ptAction;  // screen coordinates
  DWORD dwItemSpec;
};

inline constexpr DWORD SHRG_RETURNCMD = 0x00000001;
inline constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;
inline constexpr DWORD SHRG_LONGDELAY = 0x00000008;
inline constexpr DWORD SHRG_NOANIMATION = 0x00000010;
inline constexpr UINT GN_CONTEXTMENU = 1000;

inline constexpr DWORD kTapAndHoldMilliseconds = 500;
inline constexpr LONG kTapAndHoldSlop = 5;

// Called when the pointer went down (on WM_LBUTTONDOWN): runs the queue
// until the pointer is lifted, moves more than kTapAndHoldSlop pixels
// from ptDown, or has been held kTapAndHoldMilliseconds (a lift at that
// time or later still counts as held). Held: answers GN_CONTEXTMENU, and
// with SHRG_NOTIFYPARENT first sends WM_NOTIFY (an NMRGINFO) to the
// client's parent; the lift is then left to whoever runs the queue next.
// Not held: 0, the lift or move dispatched as usual. 0 at once for a
// wrong cbSize or a client that is not a window.
DWORD SHRecognizeGesture(SHRGINFO* info);
