#include "platform/shell/ShellDialog.h"

#include "platform/controls/Dialog.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (info == nullptr || !IsWindow(info->hDlg))
    return FALSE;
  if ((info->dwMask & SHIDIM_FLAGS) == 0)
    return TRUE;
  const HWND dialog = info->hDlg;
  const DWORD flags = info->dwFlags;
  if ((flags & SHIDIF_DONEBUTTON) != 0)
    SetCaptionButton(dialog, kDoneButtonText, IDOK);
  if ((flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) != 0) {
    // The work area lies below the task bar and above the menu bars; a
    // dialog without a menu bar of its own takes the bottom too.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if ((flags & SHIDIF_FULLSCREENNOMENUBAR) != 0)
      work.bottom = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(dialog, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}
