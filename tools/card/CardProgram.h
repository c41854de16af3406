// The test card program: one window over the whole screen that paints the
// drawing layer's test card through its paint context, at the display's
// scale (doubled on a 480-wide screen). It ends with WM_CLOSE or WM_QUIT.
#pragma once

#include "platform/Types.h"

int CardMain(HINSTANCE instance, LPCWSTR commandLine, int show);
