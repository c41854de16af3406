// Registration of the common control classes, which are rows of the
// controls' class table.
#include "platform/controls/CommonControls.h"

#include "platform/Error.h"
#include "platform/controls/ControlClasses.h"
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
  // One table holds every class: whatever groups are asked for, all come.
  return RegisterControlClasses();
}

void InitCommonControls() { RegisterControlClasses(); }

void UninitCommonControls() {
  UnregisterToolbarClass(nullptr);
  UnregisterProgressClass(nullptr);
  UnregisterReBarClass(nullptr);
  UnregisterTabControlClass(nullptr);
  UnregisterTrackbarClass(nullptr);
}
