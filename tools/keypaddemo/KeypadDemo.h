// The keypad demo: a window with an edit field (id 100) and the on-screen
// keyboard Keypad_Es up below it, loaded by the input panel's host as the
// current input method. The keyboard is registered while the demo runs
// and unregistered when it ends. The window's title follows the field's
// text ("Keypad demo" while it is empty).
#pragma once

#include "platform/Types.h"

int KeypadDemoMain(HINSTANCE instance, LPCWSTR commandLine, int show);
