// A pixel surface in memory: what every window, memory bitmap and screen
// is drawn on. Pixels are 32-bit xRGB (0x00RRGGBB), rows top down.
// The drawing interface (GDI) draws on surfaces; the backends composite
// and show them.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

class CSurface {
public:
  CSurface() = default;
  CSurface(int width, int height, uint32_t fill = 0x00FFFFFF);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
  // Makes the surface width x height, every pixel fill (a negative size is 0).
  void Resize(int width, int height, uint32_t fill = 0x00FFFFFF);

  uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
  const uint32_t* Row(int y) const {
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
  }
  // 0 outside the surface.
  uint32_t Pixel(int x, int y) const;
  // Nothing outside the surface.
  void SetPixel(int x, int y, uint32_t xrgb);
  // Fills the part of the rectangle inside the surface (right and bottom
  // excluded).
  void FillRect(const RECT& rect, uint32_t xrgb);
  // Copies the source rectangle to (x, y), clipped to both surfaces; the
  // source may be this surface (overlap is handled).
  void CopyFrom(const CSurface& source, const RECT& from, int x, int y);

  static uint32_t FromColorRef(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
  }
  static COLORREF ToColorRef(uint32_t xrgb) {
    return RGB(static_cast<BYTE>(xrgb >> 16), static_cast<BYTE>(xrgb >> 8), static_cast<BYTE>(xrgb));
  }

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};
