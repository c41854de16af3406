#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>

CSurface::CSurface(int width, int height, uint32_t fill) { Resize(width, height, fill); }

void CSurface::Resize(int width, int height, uint32_t fill) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
}

uint32_t CSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return 0;
  return Row(y)[x];
}

void CSurface::SetPixel(int x, int y, uint32_t xrgb) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return;
  Row(y)[x] = xrgb;
}

void CSurface::FillRect(const RECT& rect, uint32_t xrgb) {
  const int left = std::max<int>(rect.left, 0);
  const int top = std::max<int>(rect.top, 0);
  const int right = std::min<int>(rect.right, m_width);
  const int bottom = std::min<int>(rect.bottom, m_height);
  for (int y = top; y < bottom; ++y)
    std::fill(Row(y) + left, Row(y) + std::max(left, right), xrgb);
}

void CSurface::CopyFrom(const CSurface& source, const RECT& from, int x, int y) {
  int sx = from.left;
  int sy = from.top;
  int w = from.right - from.left;
  int h = from.bottom - from.top;
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  w = std::min({w, source.m_width - sx, m_width - x});
  h = std::min({h, source.m_height - sy, m_height - y});
  if (w <= 0 || h <= 0)
    return;
  const size_t bytes = static_cast<size_t>(w) * sizeof(uint32_t);
  if (&source == this && y > sy) {
    for (int row = h - 1; row >= 0; --row)
      std::memmove(Row(y + row) + x, source.Row(sy + row) + sx, bytes);
  } else {
    for (int row = 0; row < h; ++row)
      std::memmove(Row(y + row) + x, source.Row(sy + row) + sx, bytes);
  }
}
