// The save-changes prompt: a CModalDialog over the template 669 (Yes 6,
// No 7, Cancel 2, Save As 9 and the message text 20042). It ends with the
// button's identifier; Escape gives IDCANCEL (2). Every other command
// leaves it open.
#pragma once

#include "app/ui/ModalDialog.h"

inline constexpr UINT IDD_SAVE_CHANGES = 669;
inline constexpr int IDC_SAVE_CHANGES_TEXT = 20042;
inline constexpr int IDC_SAVE_CHANGES_SAVE_AS = 9;

class CSaveChangesDialog : public CModalDialog {
public:
  // Caption and message stay the caller's and must live until DoModal
  // returns; null keeps the program's name (caption) or the template's
  // text (message).
  CSaveChangesDialog(LPCWSTR caption, LPCWSTR message) : m_caption(caption), m_message(message) {}

  INT_PTR OnInitDialog(LPARAM userValue) override;
  INT_PTR OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  LPCWSTR m_caption;
  LPCWSTR m_message;
};

// Runs the prompt of templateId (669) for the core; 6 Yes, 7 No, 2 Cancel,
// 9 Save As, or the platform's failure value.
int ShowSaveChangesPrompt(UINT templateId, const SDialogHost& host, LPCWSTR caption, LPCWSTR message);
