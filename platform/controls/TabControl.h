// The tab control "SysTabControl32": one row of tabs along the top (with
// TCS_BOTTOM along the bottom) of the control, each with a text and an
// optional picture from the control's image list, and the display area
// beside them, which the program fills with its own windows.
//
// A tab is as wide as its text and picture plus padding; the row is as
// high as the font's line (or the pictures) plus padding, and does not
// wrap. The selected tab is drawn in the window colour and joins the
// display area; the others in the button face colour, flat.
//
// A tap on a tab other than the selected one sends the parent WM_NOTIFY
// with TCN_SELCHANGING (a non-zero answer keeps the selection), then
// selects it and sends TCN_SELCHANGE. TCM_SETCURSEL selects without
// notifying. Keys do not move the selection.
#pragma once

#include "platform/Types.h"
#include "platform/controls/CommonControls.h"

inline constexpr const WCHAR* kTabControlClass = u"SysTabControl32";

inline constexpr DWORD TCS_BOTTOM = 0x0002;

inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_RTLREADING = 0x0004;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;

struct TCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;  // TCM_GETITEM copies into cchTextMax units, ended by 0
  int cchTextMax;
  int iImage;  // -1: none
  LPARAM lParam;
};

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;  // TCHT_NOWHERE or TCHT_ONITEM
};
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEM = 0x0006;

inline constexpr UINT TCM_GETIMAGELIST = 0x1302;
inline constexpr UINT TCM_SETIMAGELIST = 0x1303;  // lParam the list; answers the previous one
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_DELETEITEM = 0x1308;
inline constexpr UINT TCM_DELETEALLITEMS = 0x1309;
inline constexpr UINT TCM_GETITEMRECT = 0x130A;   // index, RECT* (client terms)
inline constexpr UINT TCM_GETCURSEL = 0x130B;     // -1: none
inline constexpr UINT TCM_SETCURSEL = 0x130C;     // answers the previous selection, -1 for a wrong index
inline constexpr UINT TCM_HITTEST = 0x130D;       // TCHITTESTINFO*; the tab's index or -1
inline constexpr UINT TCM_ADJUSTRECT = 0x1328;    // FALSE: window rect to display area; TRUE: back
inline constexpr UINT TCM_GETITEMW = 0x133C;
inline constexpr UINT TCM_SETITEMW = 0x133D;
inline constexpr UINT TCM_INSERTITEMW = 0x133E;   // before index (past the end: appends); the new index or -1
inline constexpr UINT TCM_GETITEM = TCM_GETITEMW;
inline constexpr UINT TCM_SETITEM = TCM_SETITEMW;
inline constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMW;

inline constexpr UINT TCN_FIRST = 0u - 550u;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// The border kept round the display area.
inline constexpr int kTabBorder = 2;

// The class is a row of the controls' class table (ControlClasses.h);
// RegisterTabControlClass registers them all.
inline constexpr int kTabControlExtraBytes = sizeof(LONG_PTR);
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterTabControlClass(HINSTANCE instance);
BOOL UnregisterTabControlClass(HINSTANCE instance);
