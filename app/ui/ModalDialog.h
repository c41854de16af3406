// The translator's modal dialog bases. A dialog object runs an RT_DIALOG
// template from a module through one shared dialog procedure per base; the
// procedure finds the object in the window's GWL_USERDATA (stored at
// WM_INITDIALOG from the creation record) and hands each message of its
// table to a virtual operation. Messages before WM_INITDIALOG and messages
// outside the table answer FALSE, so the default dialog handling applies.
//
// Use: construct the object on the stack, call DoModal, read its fields
// after DoModal returns, destroy it. DoModal answers what EndDialog was
// given, or the platform's failure value (-1) when the template is missing
// or the dialog cannot be made.
//
// CModalDialog takes its template from the program core's resource module
// and is owned by the core's main window; the core hands both over as a
// SDialogHost (this folder sits below the core and does not know it).
// CModalDialogEx names the owner window and the module itself, dispatches
// more messages (erase, static colours, the mouse, WM_USER+100; not
// WM_DESTROY) and sets two screen flags before the dialog is created.
#pragma once

#include "platform/Types.h"
#include "platform/controls/Dialog.h"
#include "platform/user/WindowTypes.h"

// What a CModalDialog needs of the program core: the module that holds the
// templates (the interface-language library or the program) and the main
// window that owns the dialog.
struct SDialogHost {
  HMODULE module = nullptr;
  HWND owner = nullptr;
};

// The record a DoModal passes as the dialog's creation parameter.
template <class T>
struct SModalDialogRecord {
  T* dialog;
  LPARAM userValue;
};

class CModalDialog {
public:
  CModalDialog() = default;
  virtual ~CModalDialog() = default;
  CModalDialog(const CModalDialog&) = delete;
  CModalDialog& operator=(const CModalDialog&) = delete;

  virtual INT_PTR DoModal(UINT templateId, const SDialogHost& host, LPARAM userValue);
  virtual INT_PTR OnInitDialog(LPARAM userValue);
  virtual INT_PTR OnCommand(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSettingChange(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSize(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDestroy();
  virtual INT_PTR OnNotify(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnHelp(WPARAM wParam, LPARAM lParam);

  // The shared dialog procedure of every CModalDialog.
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return m_window; }
  UINT GetTemplateId() const { return m_templateId; }
  const SDialogHost& GetHost() const { return m_host; }

protected:
  SDialogHost m_host;         // set by DoModal
  HWND m_window = nullptr;    // set at WM_INITDIALOG
  UINT m_templateId = 0;      // set by DoModal
};

class CModalDialogEx {
public:
  CModalDialogEx() = default;
  virtual ~CModalDialogEx() = default;
  CModalDialogEx(const CModalDialogEx&) = delete;
  CModalDialogEx& operator=(const CModalDialogEx&) = delete;

  virtual INT_PTR DoModal(UINT templateId, HWND owner, HMODULE module, LPARAM userValue);
  // TRUE by default.
  virtual INT_PTR OnInitDialog(LPARAM userValue);
  virtual INT_PTR OnCommand(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSettingChange(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSize(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDestroy();  // not dispatched by this base
  virtual INT_PTR OnNotify(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnHelp(WPARAM wParam, LPARAM lParam);
  // FALSE by default.
  virtual INT_PTR OnUser100(WPARAM wParam, LPARAM lParam);  // WM_USER+100
  virtual INT_PTR OnLButtonDown(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnLButtonUp(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnMouseMove(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnCtlColorStatic(WPARAM wParam, LPARAM lParam);

  // The shared dialog procedure of every CModalDialogEx.
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return m_window; }
  UINT GetTemplateId() const { return m_templateId; }
  HMODULE GetModule() const { return m_module; }
  bool IsWideScreen() const { return m_wideScreen; }
  bool IsSquare320() const { return m_square320; }

protected:
  HWND m_window = nullptr;    // set at WM_INITDIALOG
  UINT m_templateId = 0;
  HMODULE m_module = nullptr;
  bool m_wideScreen = false;  // SM_CXSCREEN >= 480, set by DoModal
  bool m_square320 = false;   // the screen is exactly 320 x 320, set by DoModal
};

inline constexpr UINT WM_MODALDIALOG_USER100 = 0x0464;  // WM_USER + 100

// Copies the bitmap into dc: stretched over (0, 0, rect width, rect
// height) when stretch is set, otherwise unstretched at the rectangle's
// left-top corner with the bitmap's width and the rectangle's height.
void DrawBitmapInRect(HDC dc, HBITMAP bitmap, const RECT& rect, bool stretch);
