// The core's word grabber: made for the main window at start from the
// settings, shown while another program is in front, its place and docked
// state kept at exit, destroyed with the core.
#pragma once

class CTranslatorApp;
class CWordGrabber;

// Registers the word grabber's class with the program's module and creates
// it for the main window: bitmap 515 (629 on wide screens), at Popup_X and
// Popup_Y (doubled on wide screens), docked as Popup_InTop says. Without it
// the program runs on without a popup.
void CreateWordGrabber(CTranslatorApp* core);
// Destroys and frees the core's word grabber, when it has one.
void DestroyWordGrabber(CTranslatorApp* core);
// Its position and docked state; false without a word grabber.
bool WordGrabberState(CWordGrabber* grabber, int* x, int* y, bool* docked);
bool WordGrabberDocked(CWordGrabber* grabber);
void ShowWordGrabber(CWordGrabber* grabber, bool show);
