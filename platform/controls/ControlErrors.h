// Error words of the controls and the dialog manager (the last-error values
// they set beside those of the window layer, platform/user/UserErrors.h).
#pragma once

#include "platform/Types.h"

inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;  // the dialog has no item of that id
inline constexpr DWORD ERROR_WINDOW_NOT_DIALOG = 1420;     // the window is not a dialog
