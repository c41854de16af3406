// The combo box control "COMBOBOX" as a drop-down list: a field showing the
// selected item with a button, and the list of items as a popup window
// ("ComboLBox") below it (above where the screen has no room).
//
// Items are texts with a pointer-wide value each. With CBS_SORT a string
// added goes before the first item greater than it, compared without
// regard to case (after items equal to it); CB_INSERTSTRING never sorts.
// Searches (CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_SELECTSTRING) compare
// without regard to case, start after the given index (-1: at the first
// item) and wrap round the whole list.
//
// The height the control is created with, less the field's, is the height
// of the dropped list; the control itself takes the field's height (a
// later, taller size sets the list's height again). The list shows that
// many whole rows, at least one, and scrolls by keys to keep the
// highlighted item in view; a list longer than its rows has a mark at its
// right edge showing which part is in view (it has no scroll bar).
//
// Input: a tap on the field opens the list; a tap on an item chooses it and
// closes the list; a tap outside the list closes it and keeps the
// selection; dragging from the field onto an item and letting go chooses
// it. Closed: Up/Left and Down/Right move the selection by one, Page Up and
// Page Down by the list's rows, Home and End to the ends, a letter to the
// next item starting with it; F4 or Alt+Down opens. Open: the keys move
// the list's highlight; Enter, F4 or Alt+Up/Down choose it, Escape closes
// without choosing.
//
// Notifications go to the parent as WM_COMMAND (control id, code; the
// control in lParam): CBN_SELCHANGE only when the user changes the
// selection (never for CB_SETCURSEL, CB_SELECTSTRING or WM_SETTEXT),
// CBN_DROPDOWN before the list opens, CBN_SELENDOK or CBN_SELENDCANCEL
// then CBN_CLOSEUP as it closes (by messages too), CBN_SETFOCUS and
// CBN_KILLFOCUS. Losing the focus closes the list without choosing.
//
// The field and the list are drawn flat in the system colours; the parent
// gets WM_CTLCOLORLISTBOX for both (the field's DC and the control, the
// list's DC and the list) and may answer a background brush and set the
// text colour. WS_VSCROLL and WS_HSCROLL are taken off the control's
// style (the field shows no scroll bar). CBS_DROPDOWN and CBS_SIMPLE are taken as a drop-down list
// (there is no edit field); owner-drawn combo boxes are not drawn by
// their owner.
#pragma once

#include "platform/Types.h"

inline constexpr const WCHAR* kComboBoxClass = u"COMBOBOX";
inline constexpr const WCHAR* kComboListClass = u"ComboLBox";

// Styles.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_OEMCONVERT = 0x0080;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

// Messages. Indexes are in wParam; texts in lParam.
inline constexpr UINT CB_ADDSTRING = 0x0143;        // the new item's index
inline constexpr UINT CB_DELETESTRING = 0x0144;     // the items left
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;        // CB_ERR when none
inline constexpr UINT CB_GETLBTEXT = 0x0148;        // lParam: room for CB_GETLBTEXTLEN + 1 units
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;     // before wParam; -1 appends
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;       // prefix
inline constexpr UINT CB_SELECTSTRING = 0x014D;     // prefix; the selection is kept when none matches
inline constexpr UINT CB_SETCURSEL = 0x014E;        // -1 clears (and answers CB_ERR)
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;     // wParam TRUE opens, FALSE closes
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;  // lParam: RECT*, the list in screen terms
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;    // wParam -1: the field's; 1..255
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;

inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

// Notification codes (the high word of WM_COMMAND's wParam).
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// "COMBOBOX" and its list's class are rows of the controls' class table
// (ControlClasses.h); RegisterComboBoxClass registers them all.
inline constexpr int kComboBoxExtraBytes = sizeof(LONG_PTR);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterComboBoxClass(HINSTANCE instance);
// Unregisters both; FALSE while a combo box exists.
BOOL UnregisterComboBoxClass(HINSTANCE instance);
