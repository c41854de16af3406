// The program's start: reads "product.ini" beside the program, builds the
// one application object, runs it and deletes it. Answers 0 in every case.
#pragma once

#include "platform/Types.h"

int WendrelMain(HINSTANCE instance, HINSTANCE previous, LPCWSTR commandLine, int show);
// The same for a host that runs the program from the build's device tree
// in its own process (uiscenario): enters the device, answers for the
// program's path, then runs WendrelMain.
int WendrelDeviceMain(HINSTANCE instance, LPCWSTR commandLine, int show);
