// The core's operations and the program's services that are still to come:
// each keeps its final signature and does nothing, or answers failure.
#include "app/Pending.h"

#include "app/TranslatorApp.h"
#include "platform/user/User.h"

void InitExtraControls() {}
void CreateWordGrabber(CTranslatorApp*) {}
bool WordGrabberState(CWordGrabber*, int*, int*, bool*) { return false; }
bool WordGrabberDocked(CWordGrabber*) { return false; }
void ShowWordGrabber(CWordGrabber*, bool) {}
void SchedulePromotions(CTranslatorApp*) {}
void CheckPromotions(CTranslatorApp*) {}
void LoadOptionsTabImages(bool) {}
void ShowOptionsSheet(CTranslatorApp*) {}
bool ShowTipsDialog(HWND, bool showTips, int) { return showTips; }


INT_PTR CTranslatorApp::GeneralPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CTranslatorApp::FontPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CTranslatorApp::AppearancePageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void CTranslatorApp::OnRelatedSoftwareCommand(WPARAM, LPARAM) {}
void CTranslatorApp::EnableRelatedSoftwareItems(HMENU) {}
void CTranslatorApp::EndRelatedExchange() {}

// The speech controller: no voice, nothing spoken.
bool SpeechHasVoice(CSpeechManager*, WORD) { return false; }
bool SpeechIsSpeaking(CSpeechManager*) { return false; }
bool SpeechIsCancelled(CSpeechManager*) { return false; }
void SpeechStop(CSpeechManager*) {}
bool SpeechSpeak(CSpeechManager*, LPCWSTR, WORD, HWND) { return false; }
