#include "platform/shell/ShellDialog.h"

#include "platform/controls/Dialog.h"
#include "platform/shell/TaskBar.h"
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
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Below the task bar when there is one.
    RECT bar{};
    if (const HWND taskBar = FindWindowW(kTaskBarClass, nullptr);
        taskBar != nullptr && IsWindowVisible(taskBar) && GetWindowRect(taskBar, &bar) && bar.bottom > work.top)
      work.top = bar.bottom;
    SetWindowPos(dialog, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}
