// The after-reboot program's work: with the command line "Reboot" (any
// letter case) it waits a second and restarts the device; otherwise it
// acts on the "config.txt" beside its program file (with the Font step)
// and, when the command line is not empty, reports the launch number it
// holds as started.
#pragma once

#include <string>

int RunDawnrun(const std::u16string& commandLine, const std::u16string& programPath);
