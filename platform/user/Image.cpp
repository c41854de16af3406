// Bitmaps, icons and cursors from resources and .bmp files, through the
// drawing layer's BMP reader.
#include "platform/user/Image.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTypes.h"

namespace {

// Larger .bmp files are refused unread.
constexpr DWORD kMaxPictureFile = 64u << 20;

HBITMAP BitmapOfResource(HINSTANCE module, LPCWSTR name, LPCWSTR type) {
  HRSRC resource = FindResourceW(module, name, type);
  if (resource == nullptr)
    return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  HBITMAP bitmap = CreateBitmapFromPackedDib(data, SizeofResource(module, resource));
  if (bitmap == nullptr)
    SetLastError(ERROR_INVALID_DATA);
  return bitmap;
}

HBITMAP BitmapOfFile(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  std::vector<BYTE> bytes;
  bool read = high == 0 && size <= kMaxPictureFile;
  if (read) {
    bytes.resize(size);
    DWORD got = 0;
    read = size == 0 || (ReadFile(file, bytes.data(), size, &got, nullptr) && got == size);
  }
  CloseHandle(file);
  if (!read) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HBITMAP bitmap = CreateBitmapFromBmpFile(bytes.data(), bytes.size());
  if (bitmap == nullptr)
    SetLastError(ERROR_INVALID_DATA);
  return bitmap;
}

// The picture stretched to the size (the picture itself when it has it).
HBITMAP Stretched(HBITMAP picture, int width, int height) {
  BITMAP info{};
  GetObjectW(picture, sizeof(info), &info);
  if (width <= 0)
    width = info.bmWidth;
  if (height <= 0)
    height = info.bmHeight;
  if (width == info.bmWidth && height == info.bmHeight)
    return picture;
  HBITMAP sized = CreateBitmap(width, height, 1, 32, nullptr);
  if (sized == nullptr) {
    DeleteObject(picture);
    return nullptr;
  }
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, picture);
  HGDIOBJ oldTo = SelectObject(to, sized);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(picture);
  return sized;
}

bool IsSystemNumber(HINSTANCE module, LPCWSTR name) {
  const auto number = reinterpret_cast<uintptr_t>(name);
  return module == nullptr && IS_INTRESOURCE(name) && number >= 32512 && number <= 32767;
}

// The stand-in for every system icon and cursor: a square of the icon
// size in the window colour with a frame, made once.
HBITMAP SystemStandIn() {
  static HBITMAP standIn = [] {
    const int side = GetSystemMetrics(SM_CXICON);
    HBITMAP bitmap = CreateBitmap(side, side, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, side, side};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWTEXT));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
  }();
  return standIn;
}

HICON LoadIconPicture(HINSTANCE module, LPCWSTR name) {
  if (IsSystemNumber(module, name))
    return reinterpret_cast<HICON>(SystemStandIn());
  HBITMAP bitmap = BitmapOfResource(module, name, RT_ICON);
  if (bitmap == nullptr && GetLastError() != ERROR_INVALID_DATA)
    bitmap = BitmapOfResource(module, name, RT_BITMAP);
  return reinterpret_cast<HICON>(bitmap);
}

BOOL DestroyPicture(HICON icon) {
  auto* bitmap = reinterpret_cast<HBITMAP>(icon);
  if (bitmap == SystemStandIn())
    return TRUE;
  return DeleteObject(bitmap);
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) { return BitmapOfResource(module, name, RT_BITMAP); }

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP picture = nullptr;
  if (flags & LR_LOADFROMFILE) {
    if (name == nullptr || IS_INTRESOURCE(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    picture = BitmapOfFile(name);
  } else if (type == IMAGE_BITMAP) {
    picture = BitmapOfResource(module, name, RT_BITMAP);
  } else {
    if (IsSystemNumber(module, name))
      return SystemStandIn();
    picture = reinterpret_cast<HBITMAP>(LoadIconPicture(module, name));
  }
  if (picture == nullptr)
    return nullptr;
  if (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE)) {
    if (width == 0)
      width = GetSystemMetrics(SM_CXICON);
    if (height == 0)
      height = GetSystemMetrics(SM_CYICON);
  }
  return Stretched(picture, width, height);
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) { return LoadIconPicture(module, name); }
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) { return LoadIconPicture(module, name); }
BOOL DestroyIcon(HICON icon) { return DestroyPicture(icon); }
BOOL DestroyCursor(HCURSOR cursor) { return DestroyPicture(cursor); }

namespace {

std::atomic<HCURSOR> g_cursor{nullptr};

}  // namespace

HCURSOR SetCursor(HCURSOR cursor) { return g_cursor.exchange(cursor); }
HCURSOR GetCursor() { return g_cursor.load(); }
