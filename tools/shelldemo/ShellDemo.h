// The shell demo: a main window between the task bar and its menu bar
// (Tools and Edit), which first opens a full-screen options dialog with
// Done. The main window's title tells what happened: "Done: OK" once the
// dialog ended by Done, "Tools: open" while the Tools menu is up.
#pragma once

#include "platform/Types.h"

int ShellDemoMain(HINSTANCE instance, LPCWSTR commandLine, int show);
