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
// Registers the word grabber's class and creates it for the main window
// (its bitmap, position and docked state from the settings).
void CreateWordGrabber(CTranslatorApp* core);
// Its position and docked state; false without a word grabber.
bool WordGrabberState(CWordGrabber* grabber, int* x, int* y, bool* docked);
bool WordGrabberDocked(CWordGrabber* grabber);
void ShowWordGrabber(CWordGrabber* grabber, bool show);
// The Options dialog's tab images, and the dialog.
void LoadOptionsTabImages(bool wideScreen);
void ShowOptionsSheet(CTranslatorApp* core);
void ShowAboutDialog(HWND owner, LPCWSTR title, LPCWSTR productId, int interfaceLanguage, HMODULE module,
                     LPCWSTR talkingMarker);
// Owner-drawn menu items: their texts on the menu heap and their images.
void SetOwnerDrawnItemText(CTranslatorApp* core, HMENU menu, UINT command, LPCWSTR text);
void RebuildMenuImages(CTranslatorApp* core, HMENU menu);
WCHAR* CopyMenuText(CTranslatorApp* core, LPCWSTR text);
void FreeMenuText(CTranslatorApp* core, WCHAR* text);
