// Image lists: a row of same-sized pictures, each with an optional mask.
// A masked list (ILC_MASK) keeps, per image, which pixels are transparent:
// from a mask bitmap (white = transparent) or from a mask colour
// (ImageList_AddMasked, ImageList_LoadImage). Drawing a masked image with
// ILD_TRANSPARENT, or with ILD_NORMAL while the list's background colour
// is CLR_NONE (the default), leaves the target showing through those
// pixels; with a background colour set, ILD_NORMAL fills them with it.
// Images of an unmasked list are copied whole.
#pragma once

#include "platform/Types.h"
#include "platform/controls/CommonControls.h"

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILC_COLORDDB = 0x00FE;

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_MASK = 0x0010;  // the mask alone: black where opaque, white where transparent

// Images of cx by cy pixels; `initial` and `grow` are room hints. Null for
// a size below 1 (ERROR_INVALID_PARAMETER).
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Cuts `image` into pictures of the list's width (its height is the
// list's); the mask bitmap (may be null: all opaque) is cut the same way.
// The index of the first new image, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, the pixels of `maskColour` transparent (masked lists).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
// A bitmap resource (or with LR_LOADFROMFILE a file) cut into images `cx`
// wide and as high as the bitmap; `maskColour` CLR_NONE makes an unmasked
// list. Only IMAGE_BITMAP. Null when the picture cannot be loaded.
HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF maskColour, UINT type,
                                UINT flags);
HIMAGELIST ImageList_LoadBitmapW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF maskColour);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
int ImageList_GetImageCount(HIMAGELIST list);
// Removes one image (-1: all).
BOOL ImageList_Remove(HIMAGELIST list, int index);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
