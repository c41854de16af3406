// The progress bar "msctls_progress32": a position in a range, 0 to 100
// at first, drawn as a bar filled from the left (PBS_VERTICAL: from the
// bottom) in the highlight colour on the window colour within a shadow
// border: in blocks, or with PBS_SMOOTH as one bar. Positions are kept
// within the range; PBM_STEPIT past the maximum starts again from the
// minimum. A range whose maximum is below its minimum is refused.
#pragma once

#include "platform/Types.h"

inline constexpr const WCHAR* kProgressClass = u"msctls_progress32";

inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;

inline constexpr UINT PBM_SETRANGE = 0x0401;    // lParam MAKELPARAM(low, high); answers the old range so
inline constexpr UINT PBM_SETPOS = 0x0402;      // answers the old position
inline constexpr UINT PBM_DELTAPOS = 0x0403;    // answers the old position
inline constexpr UINT PBM_SETSTEP = 0x0404;     // answers the old step (10 at first)
inline constexpr UINT PBM_STEPIT = 0x0405;      // answers the old position
inline constexpr UINT PBM_SETRANGE32 = 0x0406;  // wParam low, lParam high; answers the old range as PBM_SETRANGE
inline constexpr UINT PBM_GETRANGE = 0x0407;    // wParam TRUE: the low end, else the high; lParam PBRANGE* (may be null)
inline constexpr UINT PBM_GETPOS = 0x0408;

struct PBRANGE {
  int iLow;
  int iHigh;
};

// The width of a block of a block-drawn bar of client height `height`.
inline constexpr int ProgressBlockWidth(int height) { return height * 2 / 3 > 2 ? height * 2 / 3 : 2; }

// The class is a row of the controls' class table (ControlClasses.h);
// RegisterProgressClass registers them all.
inline constexpr int kProgressExtraBytes = sizeof(LONG_PTR);
LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterProgressClass(HINSTANCE instance);
BOOL UnregisterProgressClass(HINSTANCE instance);
