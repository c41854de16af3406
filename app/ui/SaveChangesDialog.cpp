#include "app/ui/SaveChangesDialog.h"

#include "platform/shell/ShellDialog.h"
#include "platform/user/User.h"

INT_PTR CSaveChangesDialog::OnInitDialog(LPARAM) {
  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = m_window;
  info.dwFlags = 0;
  SHInitDialog(&info);
  SetWindowTextW(m_window, m_caption != nullptr ? m_caption : u"Pembrolite Translator 2008");
  if (m_message != nullptr)
    SetDlgItemTextW(m_window, IDC_SAVE_CHANGES_TEXT, m_message);
  return TRUE;
}

INT_PTR CSaveChangesDialog::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  if (id == IDCANCEL || id == IDYES || id == IDNO || id == IDC_SAVE_CHANGES_SAVE_AS)
    EndDialog(m_window, id);
  return TRUE;
}

int ShowSaveChangesPrompt(UINT templateId, const SDialogHost& host, LPCWSTR caption, LPCWSTR message) {
  CSaveChangesDialog dialog(caption, message);
  return static_cast<int>(dialog.DoModal(templateId, host, 0));
}
