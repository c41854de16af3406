// The main window's side of the input method's remembering.
#pragma once

class CTranslatorApp;

// WM_SETTINGCHANGE with SPI_SETCURRENTIM, unless the core itself is
// switching: the user chose an input method. The current direction's
// "not chosen yet" flag is cleared; the method itself is remembered for the
// direction only while the main window is the active window. Directions
// outside 0 to 9 remember nothing.
void OnInputMethodChanged(CTranslatorApp* core);
