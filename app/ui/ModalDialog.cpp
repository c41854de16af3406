#include "app/ui/ModalDialog.h"

#include "platform/Resource.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/User.h"

namespace {

// Runs the RT_DIALOG template templateId of module modally; -1 when the
// module does not hold it.
INT_PTR RunTemplate(HMODULE module, UINT templateId, HWND owner, DLGPROC procedure, LPARAM record) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(templateId)), RT_DIALOG);
  if (found == nullptr)
    return -1;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr)
    return -1;
  return DialogBoxIndirectParamSized(module, bytes, SizeofResource(module, found), owner, procedure, record);
}

// The common first steps of both procedures: the object from the user
// data, or at WM_INITDIALOG from the creation record. Null: answer FALSE.
template <class T>
T* FindDialog(HWND dialog, UINT message, LPARAM lParam) {
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(dialog, GWL_USERDATA));
  if (object == nullptr && message == WM_INITDIALOG && lParam != 0) {
    object = reinterpret_cast<SModalDialogRecord<T>*>(lParam)->dialog;
    SetWindowLongPtrW(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  return object;
}

}  // namespace

// --- CModalDialog ---

INT_PTR CModalDialog::DoModal(UINT templateId, const SDialogHost& host, LPARAM userValue) {
  m_templateId = templateId;
  m_host = host;
  SModalDialogRecord<CModalDialog> record{this, userValue};
  return RunTemplate(host.module, templateId, host.owner, &CModalDialog::DialogProc,
                     reinterpret_cast<LPARAM>(&record));
}

INT_PTR CModalDialog::OnInitDialog(LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnCommand(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnSettingChange(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnDrawItem(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnSize(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnDestroy() { return TRUE; }
INT_PTR CModalDialog::OnNotify(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialog::OnHelp(WPARAM, LPARAM) { return TRUE; }

INT_PTR CModalDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CModalDialog* self = FindDialog<CModalDialog>(dialog, message, lParam);
  if (self == nullptr)
    return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->m_window = dialog;
      return self->OnInitDialog(reinterpret_cast<SModalDialogRecord<CModalDialog>*>(lParam)->userValue);
    case WM_COMMAND: return self->OnCommand(wParam, lParam);
    case WM_SETTINGCHANGE: return self->OnSettingChange(wParam, lParam);
    case WM_DRAWITEM: return self->OnDrawItem(wParam, lParam);
    case WM_SIZE: return self->OnSize(wParam, lParam);
    case WM_DESTROY: return self->OnDestroy();
    case WM_NOTIFY: return self->OnNotify(wParam, lParam);
    case WM_HELP: return self->OnHelp(wParam, lParam);
    default: return FALSE;
  }
}

// --- CModalDialogEx ---

INT_PTR CModalDialogEx::DoModal(UINT templateId, HWND owner, HMODULE module, LPARAM userValue) {
  m_templateId = templateId;
  m_module = module;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  m_wideScreen = width >= 480;
  m_square320 = width == 320 && height == 320;
  SModalDialogRecord<CModalDialogEx> record{this, userValue};
  return RunTemplate(module, templateId, owner, &CModalDialogEx::DialogProc, reinterpret_cast<LPARAM>(&record));
}

INT_PTR CModalDialogEx::OnInitDialog(LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnCommand(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnSettingChange(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnDrawItem(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnSize(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnDestroy() { return TRUE; }
INT_PTR CModalDialogEx::OnNotify(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnHelp(WPARAM, LPARAM) { return TRUE; }
INT_PTR CModalDialogEx::OnUser100(WPARAM, LPARAM) { return FALSE; }
INT_PTR CModalDialogEx::OnLButtonDown(WPARAM, LPARAM) { return FALSE; }
INT_PTR CModalDialogEx::OnLButtonUp(WPARAM, LPARAM) { return FALSE; }
INT_PTR CModalDialogEx::OnMouseMove(WPARAM, LPARAM) { return FALSE; }
INT_PTR CModalDialogEx::OnEraseBkgnd(WPARAM, LPARAM) { return FALSE; }
INT_PTR CModalDialogEx::OnCtlColorStatic(WPARAM, LPARAM) { return FALSE; }

INT_PTR CModalDialogEx::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CModalDialogEx* self = FindDialog<CModalDialogEx>(dialog, message, lParam);
  if (self == nullptr)
    return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->m_window = dialog;
      return self->OnInitDialog(reinterpret_cast<SModalDialogRecord<CModalDialogEx>*>(lParam)->userValue);
    case WM_COMMAND: return self->OnCommand(wParam, lParam);
    case WM_SETTINGCHANGE: return self->OnSettingChange(wParam, lParam);
    case WM_DRAWITEM: return self->OnDrawItem(wParam, lParam);
    case WM_SIZE: return self->OnSize(wParam, lParam);
    case WM_NOTIFY: return self->OnNotify(wParam, lParam);
    case WM_HELP: return self->OnHelp(wParam, lParam);
    case WM_MODALDIALOG_USER100: return self->OnUser100(wParam, lParam);
    case WM_LBUTTONDOWN: return self->OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP: return self->OnLButtonUp(wParam, lParam);
    case WM_MOUSEMOVE: return self->OnMouseMove(wParam, lParam);
    case WM_ERASEBKGND: return self->OnEraseBkgnd(wParam, lParam);
    case WM_CTLCOLORSTATIC: return self->OnCtlColorStatic(wParam, lParam);
    default: return FALSE;
  }
}

void DrawBitmapInRect(HDC dc, HBITMAP bitmap, const RECT& rect, bool stretch) {
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr)
    return;
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (stretch)
    StretchBlt(dc, 0, 0, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  else
    BitBlt(dc, rect.left, rect.top, info.bmWidth, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}
