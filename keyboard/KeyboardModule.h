// The keyboard module: the one object of the library that every call of
// the input panel ends in. It owns the keyboard window inside the panel,
// the two image lists of the panel button, the settings and the panels, and
// is the only way out of the keyboard: keys reach the focused program
// through the callback the panel registered.
#pragma once

#include "keyboard/KeyboardSettings.h"
#include "platform/Locale.h"
#include "platform/Types.h"
#include "platform/com/InputMethod.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ImageList.h"
#include "platform/user/User.h"

class CPanelBase;

class CKeyboardModule {
public:
  CKeyboardModule() = default;
  CKeyboardModule(const CKeyboardModule&) = delete;
  CKeyboardModule& operator=(const CKeyboardModule&) = delete;

  virtual int NextPanelIndex();
  virtual ~CKeyboardModule() = default;
  virtual void LoadImageLists();
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnTimer(UINT_PTR id);
  virtual INT_PTR OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LPCWSTR GetName() = 0;
  virtual LPCWSTR GetDescription() = 0;
  virtual CLSID GetClsid() = 0;
  virtual int GetPanelCount() = 0;
  virtual CPanelBase* GetPanel(int index) = 0;
  virtual void Select();
  virtual void Deselect();
  virtual void Showing();
  virtual void Hiding();
  virtual void PlaceWindow();
  virtual UINT GetImageId(bool wide);
  virtual void LocaliseDialog(HWND dialog, int dialogId, int language);
  virtual void ResetPanels();
  virtual void SwitchPanel();
  virtual bool ShowOptionsDialog(HWND parent);
  virtual LANGID GetLanguageId() = 0;
  virtual CKeyboardSettings& GetSettings() = 0;

  void GetKeyboardRect(RECT& rect);
  // One character as a key press and release; 0 sends nothing.
  void SendKey(WCHAR character, bool shift, bool alt, bool caps, bool ctrl);
  // A NUL-terminated text: CR LF and LF as Enter, TAB as Tab, every other
  // character through SendKey.
  void SendText(LPCWSTR text, bool shift, bool alt, bool caps, bool ctrl);
  // A key without a character (SendCharEvents with no character) and a
  // key with its own code as its character, press then release.
  void SendBareKey(UINT virtualKey, UINT modifierFlags);
  void SendCodeKey(UINT virtualKey, UINT modifierFlags);
  void SendVirtualKey(BYTE virtualKey, DWORD flags);
  static UINT ModifierFlags(bool shift, bool alt, bool caps, bool ctrl);

  static LRESULT WindowThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR DialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  CPanelBase* CurrentPanel() { return GetPanel(m_currentPanel); }
  int CurrentPanelIndex() const { return m_currentPanel; }
  bool Large() const { return m_large; }
  HINSTANCE Instance() const { return m_instance; }
  void SetInstance(HINSTANCE instance) { m_instance = instance; }
  HWND Window() const { return m_window; }
  void SetWindow(HWND window) { m_window = window; }
  ATOM ClassAtom() const { return m_classAtom; }
  void SetClassAtom(ATOM atom) { m_classAtom = atom; }
  IIMCallback* Callback() const { return m_callback; }
  void SetCallback(IIMCallback* callback) { m_callback = callback; }
  HIMAGELIST NarrowImages() const { return m_narrowImages; }
  HIMAGELIST WideImages() const { return m_wideImages; }
  // Live input-method objects plus server locks.
  LONG& ObjectCount() { return m_objectCount; }

private:
  HINSTANCE m_instance = nullptr;
  ATOM m_classAtom = 0;
  HWND m_window = nullptr;
  LONG m_objectCount = 0;
  int m_currentPanel = 0;
  IIMCallback* m_callback = nullptr;  // no reference held
  bool m_large = false;
  HIMAGELIST m_narrowImages = nullptr;
  HIMAGELIST m_wideImages = nullptr;
};

// The library's one keyboard module.
CKeyboardModule& TheKeyboardModule();
