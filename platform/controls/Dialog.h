// The dialog manager: dialogs made from templates in dialog units, modal
// ones with their own message loop and modeless ones, the dialog's default
// handling of messages and keys, and the calls on a dialog's items.
//
// A dialog is a window of the dialog class (or of the class its template
// names, whose procedure passes what it does not handle to DefDlgProcW).
// Its procedure (DLGPROC) sees every message after the window is made and
// answers TRUE for one it handled; the value to answer then is set with
// SetWindowLongPtrW(DWLP_MSGRESULT), except for WM_INITDIALOG and the
// WM_CTLCOLOR messages, whose answer is the procedure's own.
//
// The template's sizes and positions are in dialog units: a horizontal
// unit is a quarter of the average width of the dialog font's Latin
// letters, a vertical unit an eighth of its cell height. The font is the
// template's (DS_SETFONT: face and points at the screen's resolution), or
// the system font.
//
// A template is checked whole before any window is made (see
// DialogTemplate.h): one whose fields run past its bytes is refused, and
// so is one naming a class that does not exist or a control that fails to
// be made; then nothing of the dialog stays. A template inside a resource
// is bounded by the resource's size; one the program built in its own
// memory is read as far as its fields say (the ...Sized forms take a
// size for it).
#pragma once

#include "platform/Types.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/user/WindowTypes.h"

#include <cstddef>

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The class name of dialogs.
inline constexpr const WCHAR* kDialogClass = u"#32770";

// The dialog window's extra bytes: the answer of the last message, the
// dialog procedure and a value for the program. A class a template names
// for its dialog keeps at least DLGWINDOWEXTRA of them.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
inline constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

// Command ids of the standard buttons and MessageBoxW's answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
// DM_GETDEFID's answer has DC_HASDEFID in its high word when there is one.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_HELP's record: F1 in a dialog sends it to the dialog for the item
// with the focus.
inline constexpr int HELPINFO_WINDOW = 0x0001;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

// Modeless dialogs: the window, shown when the template says WS_VISIBLE;
// null when the template or a control is refused. The owner is `parent`
// (a child dialog with WS_CHILD). WM_INITDIALOG gets the item to focus in
// wParam and `initParam` in lParam; answering TRUE gives that item the
// focus.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM initParam);
HWND CreateDialogIndirectParamSized(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND parent,
                                    DLGPROC procedure, LPARAM initParam);
// The RT_DIALOG resource `name` of the module (null: the program).
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC procedure, LPARAM initParam);

// Modal dialogs: the owner's top-level window is disabled while the dialog
// runs its own loop (timers and other windows' messages are served), and
// enabled again before the dialog goes. Answers what EndDialog was given,
// or -1 when the dialog could not be made (a refused template). WM_QUIT
// ends the loop and is posted again; the answer is then 0.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam);
INT_PTR DialogBoxIndirectParamSized(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND owner,
                                    DLGPROC procedure, LPARAM initParam);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM initParam);
// Ends a modal dialog (hidden at once, destroyed when its loop sees it);
// for a modeless one it only hides it and keeps the result.
BOOL EndDialog(HWND dialog, INT_PTR result);

// What a dialog does with a message its procedure did not handle.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the message when it is for the dialog or one of its items: the
// dialog keys (Tab and Shift+Tab over WS_TABSTOP items, arrows inside a
// group, Enter for the default button, Escape for IDCANCEL, F1 for
// WM_HELP) unless the item asks for them with WM_GETDLGCODE; the rest is
// translated and dispatched. FALSE for any other message.
BOOL IsDialogMessageW(HWND dialog, LPMSG message);

// Items.
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Decimal digits after blanks, a '-' when signed; *translated (may be
// null) is FALSE for a text that is no number or one out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears the other buttons from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
// The next (or previous) visible, enabled item with WS_TABSTOP after
// `control`, round the list; null `control` starts at the first item.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled item of control's group: a group
// runs from an item with WS_GROUP to the item before the next one.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
