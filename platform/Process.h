// Process control and the process's command line.
#pragma once

#include "platform/Types.h"

// Ends the process with the given exit code after the library's
// termination handlers have run.
[[noreturn]] void ExitProcess(UINT exitCode);

// The command line of the process: its arguments, the program first,
// joined by single blanks. An argument that is empty or holds a blank, a
// tab or a double quote is written between double quotes, each '"' in it
// preceded by a '\' (and the '\'s just before a '"' or before the closing
// quote doubled), so that the text splits back into the same arguments.
// The text stays valid for the life of the process (until the test hook
// changes it).
LPCWSTR GetCommandLineW();

// Test hook: the arguments that GetCommandLineW joins (UTF-8, the program
// first); null restores the real ones.
void SetCommandLineForTests(const char* const* arguments, int count);
// Frees the command line and its test arguments (the real ones again).
// Only for the end of the platform (ReleasePlatformState).
void ReleaseCommandLine();
