// Bitmaps: device bitmaps (32-bit colour, or 1-bit monochrome whose pixels
// are black or white) and DIB sections of 24 or 32 bits whose pixels the
// caller reaches through a pointer. Every bitmap draws through a CSurface;
// a DIB section keeps its bits as the caller sees them and the surface in
// step with them around each drawing call.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

class CBitmap : public CGdiObject {
public:
  // A device bitmap of 1 or 32 bits a pixel, white (1 bit: black).
  CBitmap(int width, int height, int bitsPerPixel);
  // A DIB section of 24 or 32 bits; bottomUp for a positive header height.
  static CBitmap* MakeDibSection(int width, int height, int bitsPerPixel, bool bottomUp);
  static CBitmap* FromHandle(HBITMAP bitmap) { return gdi::Find<CBitmap>(bitmap, EGdiKind::Bitmap); }

  int Width() const { return m_surface.Width(); }
  int Height() const { return m_surface.Height(); }
  int BitsPerPixel() const { return m_bitsPerPixel; }
  bool IsMonochrome() const { return m_bitsPerPixel == 1; }
  bool IsDibSection() const { return m_bits != nullptr; }
  // Bytes per row of the caller's view (DIB sections: padded to 4 bytes;
  // device bitmaps: padded to 2 bytes as their rows are given).
  int RowBytes() const;
  void* Bits() { return m_bits.get(); }

  // The surface, with a DIB section's bits read into it first.
  CSurface& SurfaceForReading();
  // After drawing on the surface: a DIB section's bits take its pixels.
  void SurfaceWritten();
  CSurface& RawSurface() { return m_surface; }

  // The DC the bitmap is selected into, or null (one at a time).
  void* Owner() const { return m_owner; }
  void SetOwner(void* owner) { m_owner = owner; }

  int Describe(int size, void* buffer) const override;

private:
  CSurface m_surface;
  int m_bitsPerPixel;
  bool m_bottomUp = true;
  std::unique_ptr<uint32_t[]> m_bits;
  void* m_owner = nullptr;
};

// Bits (may be null) are rows top down, each padded to 2 bytes: 1 bit a
// pixel (most significant first, 1 = white), 24 (blue, green, red) or 32
// (xRGB). Other depths are refused.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The format of the context's surface: a memory context's selected bitmap
// (monochrome for a fresh one), 32 bits for a window's. A width or height
// of 0 makes a 1 x 1 monochrome bitmap; a negative one is refused.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 24 or 32 bits, BI_RGB, positive height = bottom-up rows; *bits receives
// the pixel pointer. Rows are padded to 4 bytes (a 24-bit row of w pixels
// takes 3w + w mod 4 bytes).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
