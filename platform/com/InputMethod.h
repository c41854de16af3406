// The interfaces between the input panel and an input method: the method
// implements IInputMethod2 (IInputMethod as its base), the panel serves
// IIMCallback2 (IIMCallback as its base) for the method to report its
// place and to type. The slot order below is the interfaces' own.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanel.h"

inline constexpr IID IID_IInputMethod = {
    0x42429666, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
inline constexpr IID IID_IInputMethod2 = {
    0x0576F2E1, 0xAA6B, 0x11D2, {0xA1, 0x46, 0x00, 0x00, 0xF8, 0x75, 0x72, 0x70}};
inline constexpr IID IID_IIMCallback = {
    0x42429669, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
inline constexpr IID IID_IIMCallback2 = {
    0x0576F2E0, 0xAA6B, 0x11D2, {0xA1, 0x46, 0x00, 0x00, 0xF8, 0x75, 0x72, 0x70}};

// What an input method tells of itself (GetInfo) and where it wants the
// panel (SetImInfo). cbSize is the caller's.
struct IMINFO {
  DWORD cbSize;
  HIMAGELIST hImageNarrow;
  HIMAGELIST hImageWide;
  int iNarrow;
  int iWide;
  DWORD fdwFlags;  // SIPF_ON, SIPF_DOCKED, ...
  RECT rcSipRect;  // the panel in screen coordinates
};

// The key-state flags of SendCharEvents: a press, a release, and the
// modifiers held.
inline constexpr UINT KEY_STATE_PRESS = 0x80;
inline constexpr UINT KEY_STATE_RELEASE = 0x10040;
inline constexpr UINT KEY_STATE_PREVIOUS_DOWN = 0x40;
inline constexpr UINT KEY_STATE_UP = 0x10000;
inline constexpr UINT KEY_STATE_CTRL = 0x40000000;
inline constexpr UINT KEY_STATE_SHIFT = 0x20000000;
inline constexpr UINT KEY_STATE_ALT = 0x10000000;
inline constexpr UINT KEY_STATE_CAPITAL = 0x08000000;

class IIMCallback : public IUnknown {
public:
  virtual HRESULT SetImInfo(IMINFO* info) = 0;
  // flags 0 a press, KEYEVENTF_KEYUP a release.
  virtual HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) = 0;
  // `count` characters, each with its key-state flags in `shiftStates`
  // (a press unless KEY_STATE_UP is set); with no character the key alone.
  virtual HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, UINT* shiftStates,
                                 UINT* characters) = 0;
  virtual HRESULT SendString(WCHAR* text, DWORD count) = 0;

protected:
  ~IIMCallback() = default;
};

class IIMCallback2 : public IIMCallback {
public:
  virtual HRESULT SendAlternatives2(void* alternatives) = 0;

protected:
  ~IIMCallback2() = default;
};

class IInputMethod : public IUnknown {
public:
  virtual HRESULT Select(HWND panel) = 0;
  virtual HRESULT Deselect() = 0;
  virtual HRESULT Showing() = 0;
  virtual HRESULT Hiding() = 0;
  virtual HRESULT GetInfo(IMINFO* info) = 0;
  virtual HRESULT ReceiveSipInfo(SIPINFO* info) = 0;
  virtual HRESULT RegisterCallback(IIMCallback* callback) = 0;
  virtual HRESULT GetImData(DWORD size, void* data) = 0;
  virtual HRESULT SetImData(DWORD size, void* data) = 0;
  virtual HRESULT UserOptionsDlg(HWND parent) = 0;

protected:
  ~IInputMethod() = default;
};

class IInputMethod2 : public IInputMethod {
public:
  virtual HRESULT SetIMMActiveContext(HWND window, BOOL open, DWORD conversion, DWORD sentence,
                                      DWORD keyboardLayout) = 0;
  virtual HRESULT RegisterCallback2(IIMCallback2* callback) = 0;

protected:
  ~IInputMethod2() = default;
};
