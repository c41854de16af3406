// The clipboard: data blocks by format, set by the thread that has it
// open. Memory formats take a block of LocalAlloc (platform/Memory.h),
// CF_BITMAP a bitmap; once set, the clipboard owns the data and frees it
// when it is emptied or the format is set again. Other programs' data
// arrive through the backend's bridge (platform/backend/ClipboardBridge.h)
// when one is installed.
#pragma once

#include "platform/Types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_UNICODETEXT = 13;
// A list of files (a DROPFILES block, platform/com/DataObject.h).
inline constexpr UINT CF_HDROP = 15;

// Opens the clipboard for the calling thread (again, for the thread that
// has it open); FALSE with ERROR_ACCESS_DENIED while another thread has it.
BOOL OpenClipboard(HWND owner);
// FALSE with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has it.
BOOL CloseClipboard();
// Frees every format; the window that opened the clipboard owns it now.
BOOL EmptyClipboard();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// Refused (null) without the clipboard open by the calling thread
// (ERROR_CLIPBOARD_NOT_OPEN), for format 0 or null data
// (ERROR_INVALID_PARAMETER), and for data that is not of the format
// (ERROR_INVALID_DATA): CF_UNICODETEXT a block with a NUL unit inside it,
// CF_TEXT a block with a NUL byte inside it, CF_BITMAP a bitmap. When
// refused the caller keeps the data. Answers the data.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The data of the format (owned by the clipboard), or null; needs the
// clipboard open by the calling thread.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format set after `format` (0: the first), in the order they were
// set; 0 at the end (ERROR_SUCCESS) or without the clipboard open.
UINT EnumClipboardFormats(UINT format);

// A number from 0xC000 for the name, the same for the same name without
// regard to case; 0 for an empty or null name.
UINT RegisterClipboardFormatW(LPCWSTR name);
// The registered name, as GetWindowTextW copies; 0 for other formats.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int capacity);
