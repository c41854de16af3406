// Image lists as two strips: the pictures in colour (transparent pixels
// black) and, for masked lists, a monochrome mask (transparent pixels
// white), drawn by an AND of the mask and an OR of the pictures.
#include "platform/controls/ImageList.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Image.h"

struct HIMAGELIST__ {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  int count = 0;
  int capacity = 0;
  int grow = 4;
  COLORREF background = CLR_NONE;
  HBITMAP pictures = nullptr;
  HBITMAP mask = nullptr;
};

namespace {

// A bitmap's size; false for something that is not one.
bool BitmapSize(HBITMAP bitmap, int& width, int& height) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0)
    return false;
  width = info.bmWidth;
  height = info.bmHeight;
  return true;
}

// Makes room for `more` images, keeping those there.
bool Reserve(HIMAGELIST list, int more) {
  if (list->count + more <= list->capacity)
    return true;
  const int capacity = std::max(list->count + more, list->capacity + std::max(1, list->grow));
  HBITMAP pictures = CreateBitmap(capacity * list->cx, list->cy, 1, 32, nullptr);
  HBITMAP mask = list->masked ? CreateBitmap(capacity * list->cx, list->cy, 1, 1, nullptr) : nullptr;
  if (pictures == nullptr || (list->masked && mask == nullptr)) {
    if (pictures != nullptr)
      DeleteObject(pictures);
    if (mask != nullptr)
      DeleteObject(mask);
    return false;
  }
  HDC to = CreateCompatibleDC(nullptr);
  HDC from = CreateCompatibleDC(nullptr);
  const int width = list->count * list->cx;
  HGDIOBJ oldTo = SelectObject(to, pictures);
  PatBlt(to, 0, 0, capacity * list->cx, list->cy, BLACKNESS);
  HGDIOBJ oldFrom = nullptr;
  if (list->pictures != nullptr) {
    oldFrom = SelectObject(from, list->pictures);
    BitBlt(to, 0, 0, width, list->cy, from, 0, 0, SRCCOPY);
  }
  if (mask != nullptr) {
    SelectObject(to, mask);
    PatBlt(to, 0, 0, capacity * list->cx, list->cy, BLACKNESS);
    if (list->mask != nullptr) {
      SelectObject(from, list->mask);
      BitBlt(to, 0, 0, width, list->cy, from, 0, 0, SRCCOPY);
    }
  }
  SelectObject(to, oldTo);
  if (oldFrom != nullptr)
    SelectObject(from, oldFrom);
  DeleteDC(to);
  DeleteDC(from);
  if (list->pictures != nullptr)
    DeleteObject(list->pictures);
  if (list->mask != nullptr)
    DeleteObject(list->mask);
  list->pictures = pictures;
  list->mask = mask;
  list->capacity = capacity;
  return true;
}

// Adds the pictures of `image`; the mask from `mask` or from `maskColour`
// (CLR_NONE: neither, all opaque).
int AddImages(HIMAGELIST list, HBITMAP image, HBITMAP mask, COLORREF maskColour) {
  int width = 0;
  int height = 0;
  if (list == nullptr || !BitmapSize(image, width, height) || width < list->cx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const int added = width / list->cx;
  if (!Reserve(list, added)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  const int first = list->count;
  const int x = first * list->cx;
  const int w = added * list->cx;
  const int h = std::min(height, list->cy);
  HDC to = CreateCompatibleDC(nullptr);
  HDC from = CreateCompatibleDC(nullptr);
  HGDIOBJ oldTo = SelectObject(to, list->pictures);
  HGDIOBJ oldFrom = SelectObject(from, image);
  BitBlt(to, x, 0, w, h, from, 0, 0, SRCCOPY);
  if (list->masked) {
    SelectObject(to, list->mask);
    if (mask != nullptr) {
      SelectObject(from, mask);
      BitBlt(to, x, 0, w, h, from, 0, 0, SRCCOPY);
    } else if (maskColour != CLR_NONE) {
      // Colour to monochrome: the source's background colour becomes white.
      SetBkColor(from, maskColour);
      BitBlt(to, x, 0, w, h, from, 0, 0, SRCCOPY);
    }
    // Blacken the transparent pixels of the pictures: D and not S, the
    // mask's white coming out white and its black black.
    SelectObject(to, list->pictures);
    SelectObject(from, list->mask);
    SetBkColor(to, RGB(255, 255, 255));
    SetTextColor(to, RGB(0, 0, 0));
    BitBlt(to, x, 0, w, h, from, x, 0, 0x00220326);
  }
  SelectObject(to, oldTo);
  SelectObject(from, oldFrom);
  DeleteDC(to);
  DeleteDC(from);
  list->count += added;
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx < 1 || cy < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new HIMAGELIST__;
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  list->grow = std::max(1, grow);
  if (!Reserve(list, std::max(1, initial))) {
    delete list;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (list == nullptr)
    return FALSE;
  if (list->pictures != nullptr)
    DeleteObject(list->pictures);
  if (list->mask != nullptr)
    DeleteObject(list->mask);
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) { return AddImages(list, image, mask, CLR_NONE); }

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
  return AddImages(list, image, nullptr, maskColour);
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF maskColour, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, flags));
  int width = 0;
  int height = 0;
  if (!BitmapSize(bitmap, width, height)) {
    if (bitmap != nullptr)
      DeleteObject(bitmap);
    return nullptr;
  }
  if (cx < 1)
    cx = height;
  const UINT listFlags = ILC_COLOR32 | (maskColour != CLR_NONE ? ILC_MASK : 0);
  HIMAGELIST list = ImageList_Create(cx, height, listFlags, std::max(1, width / cx), grow);
  if (list != nullptr && AddImages(list, bitmap, nullptr, maskColour) < 0) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  DeleteObject(bitmap);
  return list;
}

HIMAGELIST ImageList_LoadBitmapW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF maskColour) {
  return ImageList_LoadImageW(module, name, cx, grow, maskColour, IMAGE_BITMAP, 0);
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  if (list == nullptr || index < 0 || index >= list->count || dc == nullptr)
    return FALSE;
  HDC from = CreateCompatibleDC(nullptr);
  const int sourceX = index * list->cx;
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ old = nullptr;
  if ((style & ILD_MASK) != 0) {
    if (list->masked) {
      old = SelectObject(from, list->mask);
      BitBlt(dc, x, y, list->cx, list->cy, from, sourceX, 0, SRCCOPY);
    } else {
      PatBlt(dc, x, y, list->cx, list->cy, BLACKNESS);
    }
  } else if (list->masked) {
    const bool see = (style & ILD_TRANSPARENT) != 0 || list->background == CLR_NONE;
    old = SelectObject(from, list->mask);
    if (see) {
      BitBlt(dc, x, y, list->cx, list->cy, from, sourceX, 0, SRCAND);
    } else {
      // White of the mask as the background colour, black as black.
      SetBkColor(dc, list->background);
      BitBlt(dc, x, y, list->cx, list->cy, from, sourceX, 0, SRCCOPY);
    }
    SelectObject(from, list->pictures);
    BitBlt(dc, x, y, list->cx, list->cy, from, sourceX, 0, SRCPAINT);
  } else {
    old = SelectObject(from, list->pictures);
    BitBlt(dc, x, y, list->cx, list->cy, from, sourceX, 0, SRCCOPY);
  }
  if (old != nullptr)
    SelectObject(from, old);
  DeleteDC(from);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (list == nullptr || cx == nullptr || cy == nullptr)
    return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list == nullptr ? 0 : list->count; }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (list == nullptr || index < -1 || index >= list->count)
    return FALSE;
  if (index == -1) {
    list->count = 0;
    return TRUE;
  }
  // Slide the images after it one place left.
  HDC dc = CreateCompatibleDC(nullptr);
  const int after = (list->count - index - 1) * list->cx;
  HGDIOBJ old = SelectObject(dc, list->pictures);
  BitBlt(dc, index * list->cx, 0, after, list->cy, dc, (index + 1) * list->cx, 0, SRCCOPY);
  if (list->mask != nullptr) {
    SelectObject(dc, list->mask);
    BitBlt(dc, index * list->cx, 0, after, list->cy, dc, (index + 1) * list->cx, 0, SRCCOPY);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  --list->count;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
  if (list == nullptr)
    return CLR_NONE;
  const COLORREF previous = list->background;
  list->background = colour;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return list == nullptr ? CLR_NONE : list->background; }
