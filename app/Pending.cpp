// The core's operations and the program's services that are still to come:
// each keeps its final signature and does nothing, or answers failure. The
// two edit procedures pass every message on to the edits' own procedure.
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
void OnInputMethodChanged(CTranslatorApp*) {}
void ShowAboutDialog(HWND, LPCWSTR, LPCWSTR, int, HMODULE, LPCWSTR) {}
bool ShowTipsDialog(HWND, bool showTips, int) { return showTips; }
void SetOwnerDrawnItemText(CTranslatorApp*, HMENU, UINT, LPCWSTR) {}
void RebuildMenuImages(CTranslatorApp*, HMENU) {}
WCHAR* CopyMenuText(CTranslatorApp*, LPCWSTR) { return nullptr; }
void FreeMenuText(CTranslatorApp*, WCHAR*) {}

void CTranslatorApp::UpdateSip() {}
void CTranslatorApp::SetDirection(int) {}

LRESULT CTranslatorApp::SourceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return m_sourceEditPrevious != nullptr ? CallWindowProcW(m_sourceEditPrevious, window, message, wParam, lParam)
                                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CTranslatorApp::TargetEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return m_targetEditPrevious != nullptr ? CallWindowProcW(m_targetEditPrevious, window, message, wParam, lParam)
                                         : DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CTranslatorApp::GeneralPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CTranslatorApp::FontPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CTranslatorApp::AppearancePageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
bool CTranslatorApp::IsSpeechLanguage(WORD) { return false; }
LRESULT CTranslatorApp::Say(HWND, WORD) { return 0; }
void CTranslatorApp::UpdateSourceToolbar(bool) {}
void CTranslatorApp::UpdateTargetToolbar(bool) {}
LRESULT CTranslatorApp::OnSpeechDone(WPARAM, LPARAM) { return 0; }
LRESULT CTranslatorApp::OnDrawItem(const DRAWITEMSTRUCT*) { return 0; }
LRESULT CTranslatorApp::OnMeasureItem(MEASUREITEMSTRUCT*) { return 0; }
void CTranslatorApp::OnRelatedSoftwareCommand(WPARAM, LPARAM) {}
void CTranslatorApp::EnableRelatedSoftwareItems(HMENU) {}
void CTranslatorApp::EndRelatedExchange() {}
bool CTranslatorApp::HasMenuIcon(UINT) { return false; }
LPCWSTR CTranslatorApp::GetTitle() { return u"Pembrolite Translator 2008"; }
void CTranslatorApp::OwnerDrawToolsMenu(HMENU) {}
void CTranslatorApp::OwnerDrawEditMenu(HMENU) {}
void CTranslatorApp::OwnerDrawPopupMenu(HMENU, int) {}
void CTranslatorApp::MakeItemOwnerDrawn(HMENU, UINT, bool) {}

// The pane toolbars' commands go to the main window as they are.
LRESULT CTranslatorApp::OnSourcePaneCommand(WPARAM wParam) {
  PostMessageW(m_mainWindow, WM_COMMAND, wParam, 0);
  return 0;
}

LRESULT CTranslatorApp::OnTargetPaneCommand(WPARAM wParam) {
  PostMessageW(m_mainWindow, WM_COMMAND, wParam, 0);
  return 0;
}
