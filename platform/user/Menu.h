// Menus: menu bars and popup menus as lists of items (strings, separators,
// owner-drawn items, submenus), the templates they are loaded from, and
// the popup menu the window layer tracks on the screen.
//
// A menu is known to the whole process. Items are found by position or by
// command (MF_BYCOMMAND, the default, searches submenus too, depth first).
// A submenu belongs to the item that holds it: DeleteMenu and DestroyMenu
// destroy it with the item, RemoveMenu leaves it to the caller.
#pragma once

#include "platform/Types.h"
#include "platform/user/OwnerDraw.h"

#include <cstddef>

// AppendMenuW / InsertMenuW / EnableMenuItem / CheckMenuItem flags, and
// the flags words of a menu template.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_END = 0x0080;
inline constexpr UINT MF_HILITE = 0x0080;  // WM_MENUSELECT: the item is highlighted
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_HELP = 0x4000;

// MENUITEMINFOW.fMask.
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;

// MENUITEMINFOW.fType.
inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_BITMAP = 0x0004;
inline constexpr UINT MFT_MENUBARBREAK = 0x0020;
inline constexpr UINT MFT_MENUBREAK = 0x0040;
inline constexpr UINT MFT_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
inline constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;

// MENUITEMINFOW.fState.
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_UNCHECKED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = 0x0008;
inline constexpr UINT MFS_HILITE = 0x0080;
inline constexpr UINT MFS_DEFAULT = 0x1000;

// TrackPopupMenuEx.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Messages of the menu loop to the owner (WM_INITMENUPOPUP, WM_MENUSELECT
// and the owner-draw messages are in WindowTypes.h and OwnerDraw.h).
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;

// WM_MENUCHAR answers (high word; the low word is the item's position).
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;
inline constexpr WORD MNC_SELECT = 3;

// The class name of the popup menu window.
inline constexpr const WCHAR* kPopupMenuClass = u"#32768";

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;  // MFT_STRING: the text (or, read back, room for cch units)
  UINT cch;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;  // kept clear of the popup where the screen allows
};
using LPTPMPARAMS = TPMPARAMS*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its submenus; FALSE with ERROR_INVALID_MENU_HANDLE
// for a handle that names none.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// The item goes before the item (by command, or by position; a position
// past the end appends). cbSize must be sizeof(MENUITEMINFOW); a text is
// copied; a submenu must be a menu that no other item holds.
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
// MF_STRING (text), MF_SEPARATOR, MF_OWNERDRAW (the item data is `text`'s
// value; with MF_SEPARATOR an owner-drawn separator, never selected),
// MF_POPUP (idOrMenu is the submenu), with MF_GRAYED, MF_CHECKED ...
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// Reads what fMask asks: MIIM_TYPE gives fType and, for a string item,
// copies at most cch - 1 units and a NUL to dwTypeData and sets cch to the
// text's length (a null dwTypeData only sets cch).
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);

HMENU GetSubMenu(HMENU menu, int position);
// -1 (with ERROR_INVALID_MENU_HANDLE) for a handle that names no menu.
int GetMenuItemCount(HMENU menu);
// The command of the item at the position; (UINT)-1 for a submenu item or
// no item.
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Answer the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or
// (DWORD)-1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags);

// A menu from a template in memory: a header (version 0, header size 0)
// then items, each a flags word (MF_POPUP: a text and the submenu's items
// follow; otherwise a command word and a text), texts NUL-terminated
// UTF-16; MF_END marks the last item of each level. A template whose
// header is not (0, 0), whose items or texts run past the size, or that
// nests deeper than 16 levels is refused (null with ERROR_INVALID_DATA);
// bytes after the last item are ignored.
HMENU LoadMenuIndirectSized(const void* data, size_t size);
// The RT_MENU resource of the module (null: the program).
HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);

// Shows the popup menu at the screen point and runs its own message loop
// until an item is chosen (a tap on it, Enter on the selected one or the
// letter after '&' in its text) or the menu is left (a tap outside every open popup, Escape
// on the first popup, EndMenu, the popup losing the pointer capture,
// WM_QUIT, which is posted again).
//
// An item with a submenu opens it beside itself (right of its popup where
// the screen has room, else left, else on the roomier side, kept on the
// screen) when it is pressed or the pointer moves onto it, and by Right or Enter (then with its first
// item selected); Left and Escape close the deepest submenu. Up and Down
// move the selection in the deepest popup, over separators and grayed
// items, round its ends; Home and End select its first and last item.
// The pointer selects the item it moves over (and closes submenus of
// other items); letting go over an item chooses it when the press came
// while the menu was up (lifting the pen that held to open it chooses
// nothing).
//
// The owner gets, unless TPM_NONOTIFY: WM_ENTERMENULOOP (TRUE); for each
// popup as it opens WM_INITMENUPOPUP (the menu in wParam, the position of
// its item in the parent menu in lParam's low word, 0 for the first), then
// WM_MEASUREITEM for each owner-drawn item (in order), then WM_DRAWITEM for
// each while the popup paints (ODT_MENU, the item's menu as hwndItem,
// ODA_DRAWENTIRE; ODA_SELECT with ODS_SELECTED or without as the selection
// moves); WM_MENUSELECT as the selection moves onto an item (the command,
// or the position of a submenu item, with MF_HILITE, MF_POPUP ... and the
// menu in lParam); WM_UNINITMENUPOPUP as each popup closes, deepest first;
// WM_MENUCHAR (the character, MF_POPUP in a submenu, the menu in lParam)
// for a typed character no item's text marks, answered with MNC_EXECUTE,
// MNC_SELECT or MNC_CLOSE and a position; at the end WM_MENUSELECT with
// 0xFFFF flags and no menu, and WM_EXITMENULOOP. Measuring and drawing are asked for under TPM_NONOTIFY
// too. With TPM_RETURNCMD answers the chosen command (0 when none);
// otherwise posts WM_COMMAND with it to the owner and answers TRUE. FALSE
// with ERROR_POPUP_ALREADY_ACTIVE while the thread tracks another.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);
// Ends the thread's tracked popup menu as if it were left.
BOOL EndMenu();
