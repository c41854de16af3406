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
class CSpeechManager;

// The shell's extra controls.
void InitExtraControls();
// Registers the word grabber's class and creates it for the main window
// (its bitmap, position and docked state from the settings).
void CreateWordGrabber(CTranslatorApp* core);
// Its position and docked state; false without a word grabber.
bool WordGrabberState(CWordGrabber* grabber, int* x, int* y, bool* docked);
bool WordGrabberDocked(CWordGrabber* grabber);
void ShowWordGrabber(CWordGrabber* grabber, bool show);
// The promotion pages: their schedule at start, and the check.
void SchedulePromotions(CTranslatorApp* core);
void CheckPromotions(CTranslatorApp* core);
// The Options dialog's tab images, and the dialog.
void LoadOptionsTabImages(bool wideScreen);
void ShowOptionsSheet(CTranslatorApp* core);
// Answers the ShowTips value the user leaves (the given one when nothing
// was shown).
bool ShowTipsDialog(HWND owner, bool showTips, int interfaceLanguage);
// The speech controller: whether it has a voice for the language, speaks
// or was asked to stop; Stop; Speak answers true when a speech started
// (its end is posted to `notify`).
bool SpeechHasVoice(CSpeechManager* speech, WORD languageId);
bool SpeechIsSpeaking(CSpeechManager* speech);
bool SpeechIsCancelled(CSpeechManager* speech);
void SpeechStop(CSpeechManager* speech);
bool SpeechSpeak(CSpeechManager* speech, LPCWSTR text, WORD languageId, HWND notify);
