// The sample program: a framed main window with a child, and a 100 ms
// timer counting its ticks in the main window's title ("Sample 12") and as
// a bar in the child. A number on the command line closes it after that
// many ticks. With KESTRELON_CHAR_LOG set, each character typed into it
// is added to that file as a line "U+XXXX".
#pragma once

#include "platform/Types.h"

int SampleMain(HINSTANCE instance, LPCWSTR commandLine, int show);
