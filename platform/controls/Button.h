// The BUTTON class: push buttons (the default one drawn with a thicker
// frame), check boxes (two or three states, by hand or automatic), radio
// buttons (automatic ones clear the others of their group), group boxes
// and owner-drawn buttons, flat in the system colours.
//
// A tap pushes the button and takes the pointer; letting go inside it
// clicks it, outside it does not. Space does the same from the keyboard,
// BM_CLICK at once. A click sets an automatic button's check first, then
// tells the parent with WM_COMMAND (the id and BN_CLICKED, the button in
// lParam). Before painting a button asks its parent for the brush:
// WM_CTLCOLORBTN for push and owner-drawn buttons, WM_CTLCOLORSTATIC for
// the others. An owner-drawn button is drawn by its parent (WM_DRAWITEM,
// ODT_BUTTON, with ODS_SELECTED while pushed, ODS_FOCUS, ODS_DISABLED).
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// Styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_USERBUTTON = 0x0008;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_TOP = 0x0400;
inline constexpr DWORD BS_BOTTOM = 0x0800;
inline constexpr DWORD BS_VCENTER = 0x0C00;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;

// Messages.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;

// Check states and BM_GETSTATE's bits.
inline constexpr UINT BST_UNCHECKED = 0x0000;
inline constexpr UINT BST_CHECKED = 0x0001;
inline constexpr UINT BST_INDETERMINATE = 0x0002;
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BST_FOCUS = 0x0008;

// Notifications (WM_COMMAND's high word); BN_SETFOCUS and BN_KILLFOCUS
// only with BS_NOTIFY.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// The extra bytes a window of the class keeps its state in.
inline constexpr int kButtonExtraBytes = 2 * static_cast<int>(sizeof(LONG_PTR));

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
