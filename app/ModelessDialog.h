// A modeless dialog made from a template of a module, whose messages go to
// virtual operations. The program's one instance is the "Translating..."
// dialog: a progress bar (item 20029) and a Cancel button (item 20025) that
// sends its command to the owner.
#pragma once

#include "platform/Types.h"
#include "platform/controls/Dialog.h"

class CModelessDialog {
public:
  CModelessDialog() = default;
  // Leaves the window alone: the owner's end destroys it.
  virtual ~CModelessDialog() = default;
  CModelessDialog(const CModelessDialog&) = delete;
  CModelessDialog& operator=(const CModelessDialog&) = delete;

  // Creates the dialog of `templateId` in `module` for `owner`; `param`
  // reaches OnInitDialog. Null when the template or the window cannot be made.
  virtual HWND Create(HMODULE module, UINT templateId, HWND owner, LPARAM param);
  // Clears the visible flag and destroys the window.
  virtual void Close();
  virtual void SetText(LPCWSTR text);
  // The progress bar's range and position; nothing without a window.
  virtual void SetRange(int low, int high);
  virtual void SetPos(int position);
  // Gives the window the focus while it is up.
  virtual void Activate();
  virtual bool IsVisible();

  virtual INT_PTR OnInitDialog(LPARAM param);
  // The Cancel button, the cancel key and the OK key: command 20025 to the
  // owner, and the control that sent it greyed.
  virtual INT_PTR OnCommand(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSettingChange(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnSize(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnDestroy();
  virtual INT_PTR OnNotify(WPARAM wParam, LPARAM lParam);
  virtual INT_PTR OnHelp(WPARAM wParam, LPARAM lParam);

  HWND Window() const { return m_window; }
  UINT TemplateId() const { return m_templateId; }
  HWND Owner() const { return m_owner; }

  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
  struct SCreation {
    CModelessDialog* object;
    LPARAM param;
  };

  HWND m_window = nullptr;
  UINT m_templateId = 0;
  HWND m_owner = nullptr;
  BYTE m_visible = 0;
};
