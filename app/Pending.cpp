// The core's operations and the program's services that are still to come:
// each keeps its final signature and does nothing, or answers failure.
#include "app/Pending.h"

#include "app/TranslatorApp.h"
#include "platform/user/User.h"

void InitExtraControls() {}
void ShowAboutDialog(HWND, LPCWSTR, LPCWSTR, int, HMODULE, LPCWSTR) {}
void SetOwnerDrawnItemText(CTranslatorApp*, HMENU, UINT, LPCWSTR) {}
void RebuildMenuImages(CTranslatorApp*, HMENU) {}
WCHAR* CopyMenuText(CTranslatorApp*, LPCWSTR) { return nullptr; }
void FreeMenuText(CTranslatorApp*, WCHAR*) {}


LRESULT CTranslatorApp::OnDrawItem(const DRAWITEMSTRUCT*) { return 0; }
LRESULT CTranslatorApp::OnMeasureItem(MEASUREITEMSTRUCT*) { return 0; }
bool CTranslatorApp::HasMenuIcon(UINT) { return false; }
LPCWSTR CTranslatorApp::GetTitle() { return u"Pembrolite Translator 2008"; }
void CTranslatorApp::OwnerDrawToolsMenu(HMENU) {}
void CTranslatorApp::OwnerDrawEditMenu(HMENU) {}
void CTranslatorApp::OwnerDrawPopupMenu(HMENU, int) {}
void CTranslatorApp::MakeItemOwnerDrawn(HMENU, UINT, bool) {}
