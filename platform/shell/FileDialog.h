// The file dialogs: GetOpenFileNameW and GetSaveFileNameW as modal dialogs
// of the window layer, on device paths.
//
// The dialog shows the current folder, a list of its sub-folders (".."
// first below the root; at the root "host", this machine's own tree, see
// platform/PathNames.h) and of the files the chosen filter matches, a
// file-name edit, the filter box, OK and Cancel. The list scrolls with its
// scroll bar; a tap on a folder enters it, a tap on a file puts its name in
// the edit, and with the list focused the arrows, Page Up/Down, Home and
// End move the selection and Enter picks the selected row. OK resolves the typed
// name against the current folder ("..", "." and a leading '\' as usual),
// enters it when it names a folder, and otherwise checks the flags:
// OFN_PATHMUSTEXIST and OFN_FILEMUSTEXIST refuse with a message box and
// keep the dialog; OFN_OVERWRITEPROMPT asks before an existing file is
// named for saving (No keeps the dialog).
#pragma once

#include "platform/Types.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError answers.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;  // pairs of name and pattern ("*.txt;*.log"), ended by an empty name
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; 0 takes the first
  LPWSTR lpstrFile;    // in: the initial name; out: the full device path
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;  // out: the name without its folder
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // out: where the name starts in lpstrFile
  WORD nFileExtension;  // out: where the extension starts (the end when none)
  LPCWSTR lpstrDefExt;  // added (after a '.') to a name without an extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// TRUE with lpstrFile filled when the user chose a name. FALSE on Cancel
// (CommDlgExtendedError 0), on a wrong lStructSize (CDERR_STRUCTSIZE) and
// when the path does not fit lpstrFile (FNERR_BUFFERTOOSMALL; the units
// needed, with the terminator, are then in lpstrFile[0], low word, and
// lpstrFile[1], high word, as far as nMaxFile allows).
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The reason the last file dialog of this thread answered FALSE (0 after
// Cancel or a success).
DWORD CommDlgExtendedError();

// The dialog's items, for programs and tests that drive it.
inline constexpr int kFileDialogFolderId = 1120;  // STATIC: the current folder
inline constexpr int kFileDialogListId = 1121;    // the list of folders and files
inline constexpr int kFileDialogNameId = 1122;    // EDIT: the file name
inline constexpr int kFileDialogFilterId = 1123;  // COMBOBOX: the filters
// The list answers these (the values of the list-box messages): the row
// count, a row's text (folders end in '\'; lParam: room for MAX_PATH
// units), a row's rectangle in its client area (lParam: RECT*; rows above
// the first row shown lie above it), the selected row (-1 for none) and
// the first row shown.
inline constexpr UINT kFileListGetCurSel = 0x0188;
inline constexpr UINT kFileListGetTopIndex = 0x018E;
inline constexpr UINT kFileListGetText = 0x0189;
inline constexpr UINT kFileListGetCount = 0x018B;
inline constexpr UINT kFileListGetItemRect = 0x0198;
