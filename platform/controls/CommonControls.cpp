// Registration of the common control classes by group.
#include "platform/controls/CommonControls.h"

#include "platform/Error.h"
#include "platform/controls/Progress.h"
#include "platform/controls/ReBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/Trackbar.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BOOL ok = TRUE;
  if (init->dwICC & ICC_BAR_CLASSES)
    ok = RegisterToolbarClass(nullptr) && RegisterTrackbarClass(nullptr) && ok;
  if (init->dwICC & ICC_PROGRESS_CLASS)
    ok = RegisterProgressClass(nullptr) && ok;
  if (init->dwICC & ICC_TAB_CLASSES)
    ok = RegisterTabControlClass(nullptr) && ok;
  if (init->dwICC & ICC_COOL_CLASSES)
    ok = RegisterReBarClass(nullptr) && ok;
  return ok;
}

void InitCommonControls() {
  const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), 0xFFFFFFFF};
  InitCommonControlsEx(&all);
}

void UninitCommonControls() {
  UnregisterToolbarClass(nullptr);
  UnregisterProgressClass(nullptr);
  UnregisterReBarClass(nullptr);
  UnregisterTabControlClass(nullptr);
  UnregisterTrackbarClass(nullptr);
}
