// The shell's menu bar: a strip at the bottom of the screen whose buttons
// open the submenus of a menu (or send their command), built from an
// RCDATA resource (platform/shell/MenuBarRecords.h), with the input-panel
// button "MS_SIPBUTTON" at its right end.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;  // the RCDATA resource
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // the menu bar made
  COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

inline constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
inline constexpr DWORD SHCMBF_HIDDEN = 0x0002;
inline constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;

// Messages to the menu bar: the submenu opened by the button whose
// command is lParam, and the whole menu.
inline constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401;
inline constexpr UINT SHCMBM_GETMENU = WM_USER + 402;

inline constexpr const WCHAR* kMenuBarClass = u"KestrelonMenuBar";
inline constexpr const WCHAR* kSipButtonClass = u"MS_SIPBUTTON";
// Posted to the menu bar's parent when the input-panel button is tapped
// (wParam: the button window), for the input panel to show or hide. In
// the range of registered messages, so that no program's own message
// numbers meet it.
inline constexpr UINT kSipButtonTapped = 0xC7E1;

// Makes the menu bar for hwndParent: without SHCMBF_EMPTYBAR, the buttons
// of RCDATA nToolBarId of hInstRes (texts from its string table) over the
// menu the records name; SHCMBF_HIDESIPBUTTON leaves out the input-panel
// button, SHCMBF_HIDDEN leaves the bar hidden. A tap on a button with a
// submenu sends the parent WM_INITMENUPOPUP (the submenu, the button's
// command in lParam's low word), then tracks the submenu above the
// button; a button without one posts WM_COMMAND with its command. FALSE,
// with hwndMB null, for a wrong cbSize or parent, missing or damaged
// records (counts passing the resource's size) or a missing menu. The bar
// never takes the activation.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Removes the two window classes the menu bar registered (tests).
void UnregisterMenuBarClasses();
