// Console control events of a program run from a terminal.
#pragma once

#include "platform/Types.h"

inline constexpr DWORD CTRL_C_EVENT = 0;

// Called when the user presses Ctrl-C. It runs in the context of the
// interruption, so it may only set a flag (a std::atomic or a
// volatile sig_atomic_t); TRUE says the event was handled, FALSE lets the
// program end as it would without a handler.
using PHANDLER_ROUTINE = BOOL (*)(DWORD controlType);

// Installs (add TRUE) or removes (add FALSE) the one handler of the
// program; FALSE when the system refuses.
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);
