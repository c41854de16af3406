// The input panel's state as the shell keeps it for the program: whether
// the panel is up, where it and the rest of the screen lie, and which
// input method is current. A change is told to every top-level window
// (HWND_BROADCAST) by WM_SETTINGCHANGE with SPI_SETSIPINFO (the panel) or
// SPI_SETCURRENTIM (the input method). The state is the process's own.
//
// Input methods are the classes under HKEY_CLASSES_ROOT\CLSID that have an
// IsSIPInputMethod sub-key; the class's default value is its name. At
// first the standard keyboard, CLSID_StandardKeyboard, is current.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"

inline constexpr UINT SPI_SETSIPINFO = 224;
inline constexpr UINT SPI_GETSIPINFO = 225;
inline constexpr UINT SPI_SETCURRENTIM = 226;
inline constexpr UINT SPI_GETCURRENTIM = 227;

inline constexpr DWORD SIPF_OFF = 0x0;
inline constexpr DWORD SIPF_ON = 0x1;
inline constexpr DWORD SIPF_DOCKED = 0x2;
inline constexpr DWORD SIPF_LOCKED = 0x4;

// The panel's information. cbSize must be sizeof(SIPINFO): 48 bytes on a
// 32-bit device, more here where pvImData is a 64-bit pointer.
struct SIPINFO {
  DWORD cbSize;
  DWORD fdwFlags;
  RECT rcVisibleDesktop;  // the screen less the panel and the bars
  RECT rcSipRect;         // the panel
  DWORD dwImDataSize;
  void* pvImData;  // not kept: reads give 0 and null
};

inline constexpr CLSID CLSID_StandardKeyboard = {
    0x42429667, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};

// SPI_GETSIPINFO / SPI_SETSIPINFO with a SIPINFO at pvParam, whose cbSize
// must be sizeof(SIPINFO); SPI_GETCURRENTIM / SPI_SETCURRENTIM with a
// CLSID at pvParam (setting one that is no input method fails). FALSE for
// anything else. A set that changes something sends WM_SETTINGCHANGE.
BOOL SHSipInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
BOOL SipGetInfo(SIPINFO* info);
BOOL SipSetInfo(SIPINFO* info);
// Raises (SIPF_ON) or lowers (SIPF_OFF) the panel.
BOOL SipShowIM(DWORD flags);
BOOL SipGetCurrentIM(CLSID* clsid);
BOOL SipSetCurrentIM(CLSID* clsid);

struct IMENUMINFO {
  WCHAR szName[MAX_PATH];
  CLSID clsid;
};
// Calls `callback` for each input method in the registry's order until it
// answers 0; the number of methods seen.
using IMENUMPROC = int (*)(IMENUMINFO* info);
int SipEnumIM(IMENUMPROC callback);

// Whether the class is registered as an input method.
bool IsInputMethodClass(REFCLSID clsid);

// Called after SHSipInfo changed the panel (SPI_SETSIPINFO) or the
// current input method (SPI_SETCURRENTIM), before the windows are told;
// null for none. The input-panel host listens here.
using InputPanelListener = void (*)(UINT action);
void SetInputPanelListener(InputPanelListener listener);

// Back to the first state (panel down, standard keyboard current), with
// no message sent; for the end of a test.
void ResetInputPanelState();
