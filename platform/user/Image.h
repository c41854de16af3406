// Pictures from resources and files: bitmaps, and icons and cursors, which
// are bitmaps here too (HICON and HCURSOR name a bitmap; no masks, no hot
// spots). Each call makes a new bitmap that the caller deletes
// (DeleteObject, DestroyIcon, DestroyCursor), except the system's stand-ins
// for the IDI_ and IDC_ pictures, which stay.
#pragma once

#include "platform/Resource.h"
#include "platform/Types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;

inline LPCWSTR const IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline LPCWSTR const IDI_HAND = MAKEINTRESOURCEW(32513);
inline LPCWSTR const IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline LPCWSTR const IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline LPCWSTR const IDI_ASTERISK = MAKEINTRESOURCEW(32516);
inline LPCWSTR const IDC_ARROW = MAKEINTRESOURCEW(32512);
inline LPCWSTR const IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline LPCWSTR const IDC_WAIT = MAKEINTRESOURCEW(32514);

// The RT_BITMAP resource of the module (null: the program) as a 32-bit
// device bitmap; null when there is none or its BMP data is refused
// (ERROR_INVALID_DATA).
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
// IMAGE_BITMAP from an RT_BITMAP resource, or with LR_LOADFROMFILE from
// the .bmp file `name` names (a device path); IMAGE_ICON and IMAGE_CURSOR
// from an RT_ICON resource (else RT_BITMAP). A width and height other than
// 0 (or LR_DEFAULTSIZE for icons: SM_CXICON) stretch the picture to them.
// Null for other types (ERROR_INVALID_PARAMETER), a missing resource or
// file, or refused data.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);
// A null module with an IDI_ (IDC_) number answers the system's stand-in.
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// The pointer's shape: the layer draws no pointer, so this only keeps the
// cursor (null: none) and answers the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
