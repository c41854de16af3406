// The edit control (class "EDIT"): a single-line or multi-line text field
// with a caret, a selection, one step of undo, the clipboard, word
// wrapping at its formatting rectangle and its own vertical scroll bar.
//
// Positions are UTF-16 units; a hard line break is CR LF in the text.
// EM_POSFROMCHAR answers the leading edge of a character in client
// coordinates (x in the low word, y in the high word, both signed 16-bit);
// for the position just past the last character, the end of the text; -1
// further on. The text limit is 1,000,000 units unless EM_LIMITTEXT sets
// another (0: no limit); WM_SETTEXT is not held to it. Every change of the
// text, WM_SETTEXT included, sends one EN_UPDATE and one EN_CHANGE.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETRECT = 0x00B2;
inline constexpr UINT EM_SETRECT = 0x00B3;
inline constexpr UINT EM_SETRECTNP = 0x00B4;
inline constexpr UINT EM_SCROLL = 0x00B5;
inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// The limit a new control has.
inline constexpr int kEditDefaultLimit = 1000000;

// The class "EDIT" (registered with the other controls' classes,
// ControlClasses.h); RegisterEditClass registers them all.
inline constexpr int kEditExtraBytes = sizeof(LONG_PTR);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterEditClass(HINSTANCE instance);
// Takes the class away again (for tests that leave the process as found).
void UnregisterEditClass(HINSTANCE instance);
