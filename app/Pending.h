// Services of the program that are still to come: the dialogs, the word
// grabber, the promotion pages, documents and files, owner-drawn menus and
// the input panel. Each answers "nothing done" (false, 0, no window) for
// now, so that the core's callers keep their final shape.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

class CTranslatorApp;
class CTextEntry;
class CWordGrabber;

// The shell's extra controls.
void InitExtraControls();
