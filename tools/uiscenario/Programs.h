// The programs uiscenario can start, by the first word of `start`.
#pragma once

#include <string>

#include "platform/Types.h"

using ProgramEntry = int (*)(HINSTANCE instance, LPCWSTR commandLine, int show);

// Null for a name no program has.
ProgramEntry FindProgram(const std::string& name);
