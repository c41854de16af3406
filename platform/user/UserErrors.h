// Error words of the window layer (the last-error values it sets beside
// the platform's own, platform/Error.h).
#pragma once

#include "platform/Types.h"

inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;  // no class of that name or atom
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;   // a class of that name is registered
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;   // unregistering an unknown class
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;      // unregistering a class in use
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;       // a child window without a parent
inline constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408; // the call is for the owning thread only
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;      // no queue for that thread
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;          // a window or class long out of range
inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;      // no menu of that handle
inline constexpr DWORD ERROR_INVALID_ACCEL_HANDLE = 1403;     // no accelerator table of that handle
inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;       // the thread has not opened the clipboard
inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;     // a popup menu is tracked already
inline constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;      // no item of that position or command
// Windows of other processes of the session.
inline constexpr DWORD ERROR_MESSAGE_SYNC_ONLY = 1159;   // a message with data posted across processes
inline constexpr DWORD ERROR_TIMEOUT = 1460;             // the other process did not answer in time
inline constexpr DWORD ERROR_MESSAGE_NOT_CROSSING = 1161; // a message whose pointers cannot cross processes
inline constexpr DWORD ERROR_NO_SCROLLBARS = 1447;            // the window has no such scroll bar
