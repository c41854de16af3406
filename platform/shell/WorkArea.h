// The work area the shell's bars leave to programs: the screen less the
// task bar at its top and the menu bars at its bottom, while they show.
// SPI_GETWORKAREA answers it, so that full-screen dialogs, centred boxes
// and windows placed by default keep clear of the bars; with no bar the
// whole screen is the work area again.
#pragma once

#include "platform/Types.h"

enum class EShellBarEdge { Top, Bottom };

// The bars tell of themselves: made (and placed), moved, shown or hidden
// (`shown` when the visibility is changing now, else as it is), gone.
void AddShellBar(HWND bar, EShellBarEdge edge);
void UpdateShellWorkArea(HWND changing = nullptr, bool shown = true);
void RemoveShellBar(HWND bar);
