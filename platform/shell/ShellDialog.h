// The shell's dialog set-up: a Done button in the caption strip and the
// dialog sized to the screen.
#pragma once

#include "platform/Types.h"

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

inline constexpr DWORD SHIDIM_FLAGS = 0x0001;

inline constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
inline constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
inline constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
inline constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

// The text of the Done button.
inline constexpr char16_t kDoneButtonText[] = u"ok";

// With SHIDIM_FLAGS in dwMask, applies dwFlags to the dialog:
// SHIDIF_DONEBUTTON puts an "ok" button at the right end of its caption
// strip that sends WM_COMMAND(IDOK); SHIDIF_SIZEDLG and
// SHIDIF_SIZEDLGFULLSCREEN give it the whole work area (SPI_GETWORKAREA:
// below the task bar and above the menu bars that show, WorkArea.h),
// SHIDIF_FULLSCREENNOMENUBAR the same down to the screen's bottom;
// SHIDIF_SIPDOWN is accepted (the input panel is not lowered from here).
// Without SHIDIM_FLAGS nothing changes. FALSE for a null info or dialog.
BOOL SHInitDialog(PSHINITDLGINFO info);
