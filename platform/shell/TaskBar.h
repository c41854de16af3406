// The shell's task bar: the strip "HHTaskBar" across the top of the
// screen that shows the title of the foreground window (other programs
// dock beside it). It never takes the activation.
#pragma once

#include "platform/Types.h"

inline constexpr const WCHAR* kTaskBarClass = u"HHTaskBar";
// How often the bar looks at the foreground window's title.
inline constexpr UINT kTaskBarRefreshMilliseconds = 250;

// Makes the task bar (one per process: answers the one there is when
// made already). Its own title follows the foreground window's.
HWND CreateTaskBar(HINSTANCE instance);
// Removes the task bar's window class (tests; the bar must be gone).
void UnregisterTaskBarClass();
