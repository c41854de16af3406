// Process control.
#pragma once

#include "platform/Types.h"

// Ends the process with the given exit code after the library's
// termination handlers have run.
[[noreturn]] void ExitProcess(UINT exitCode);
