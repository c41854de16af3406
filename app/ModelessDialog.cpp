#include "app/ModelessDialog.h"

#include "platform/Resource.h"
#include "platform/controls/Progress.h"
#include "platform/user/User.h"

namespace {

constexpr int kProgressBarItem = 20029;
constexpr int kCancelCommand = 20025;

}  // namespace

HWND CModelessDialog::Create(HMODULE module, UINT templateId, HWND owner, LPARAM param) {
  m_templateId = templateId;
  m_owner = owner;
  SCreation creation{this, param};
  HWND window = CreateDialogParamW(module, MAKEINTRESOURCEW(static_cast<WORD>(templateId)), owner, DialogProc,
                                   reinterpret_cast<LPARAM>(&creation));
  if (window == nullptr)
    m_window = nullptr;
  return window;
}

void CModelessDialog::Close() {
  m_visible = 0;
  if (m_window != nullptr)
    DestroyWindow(m_window);  // WM_DESTROY clears the field
  m_window = nullptr;
}

void CModelessDialog::SetText(LPCWSTR text) {
  if (m_window != nullptr)
    SetWindowTextW(m_window, text);
}

void CModelessDialog::SetRange(int low, int high) {
  if (m_window != nullptr)
    SendDlgItemMessageW(m_window, kProgressBarItem, PBM_SETRANGE, 0,
                        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high))));
}

void CModelessDialog::SetPos(int position) {
  if (m_window != nullptr)
    SendDlgItemMessageW(m_window, kProgressBarItem, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CModelessDialog::Activate() {
  if (m_window != nullptr && m_visible != 0)
    SetFocus(m_window);
}

bool CModelessDialog::IsVisible() { return m_visible != 0 && m_window != nullptr && IsWindowVisible(m_window); }

INT_PTR CModelessDialog::OnInitDialog(LPARAM) {
  m_visible = 1;
  return 1;
}

INT_PTR CModelessDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD command = LOWORD(wParam);
  if (command == kCancelCommand || command == IDCANCEL || command == IDOK) {
    PostMessageW(m_owner, WM_COMMAND, kCancelCommand, 0);
    if (lParam != 0)
      EnableWindow(reinterpret_cast<HWND>(lParam), FALSE);
  }
  return 1;
}

INT_PTR CModelessDialog::OnSettingChange(WPARAM, LPARAM) { return 1; }
INT_PTR CModelessDialog::OnDrawItem(WPARAM, LPARAM) { return 1; }
INT_PTR CModelessDialog::OnSize(WPARAM, LPARAM) { return 1; }

INT_PTR CModelessDialog::OnDestroy() {
  m_window = nullptr;
  return 1;
}

INT_PTR CModelessDialog::OnNotify(WPARAM, LPARAM) { return 1; }

INT_PTR CModelessDialog::OnHelp(WPARAM wParam, LPARAM lParam) {
  PostMessageW(m_owner, WM_HELP, wParam, lParam);
  return 1;
}

INT_PTR CModelessDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CModelessDialog*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
  if (self == nullptr) {
    if (message != WM_INITDIALOG || lParam == 0)
      return 0;
    const auto* creation = reinterpret_cast<const SCreation*>(lParam);
    self = creation->object;
    SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->m_window = dialog;
    return self->OnInitDialog(creation->param);
  }
  switch (message) {
  case WM_INITDIALOG:
    return self->OnInitDialog(lParam);
  case WM_COMMAND:
    return self->OnCommand(wParam, lParam);
  case WM_SETTINGCHANGE:
    return self->OnSettingChange(wParam, lParam);
  case WM_DRAWITEM:
    return self->OnDrawItem(wParam, lParam);
  case WM_SIZE:
    return self->OnSize(wParam, lParam);
  case WM_NOTIFY:
    return self->OnNotify(wParam, lParam);
  case WM_DESTROY:
    SetWindowLongPtrW(dialog, GWLP_USERDATA, 0);
    return self->OnDestroy();
  case WM_HELP:
    return self->OnHelp(wParam, lParam);
  default:
    return 0;
  }
}
