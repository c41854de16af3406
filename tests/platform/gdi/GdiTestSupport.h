// Small helpers of the drawing tests: a surface with a window context over
// it, and pixel maps written as one character a pixel.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

// A surface of the given size filled with fill, and a window context over
// all of it; both go at the end of the test.
class CSurfaceWithDC {
public:
  CSurfaceWithDC(int width, int height, uint32_t fill = 0x123456)
      : m_surface(width, height, fill),
        m_dc(CreateSurfaceDC(&m_surface, POINT{0, 0}, RECT{0, 0, width, height})) {}
  ~CSurfaceWithDC() { DeleteSurfaceDC(m_dc); }
  CSurfaceWithDC(const CSurfaceWithDC&) = delete;
  CSurfaceWithDC& operator=(const CSurfaceWithDC&) = delete;
  HDC dc() const { return m_dc; }
  CSurface& surface() { return m_surface; }
  uint32_t At(int x, int y) const { return m_surface.Pixel(x, y); }

private:
  CSurface m_surface;
  HDC m_dc;
};

// The pixels of a surface block as rows of characters, each pixel named by
// the legend (an unnamed colour is '?').
inline std::vector<std::string> PixelMap(const CSurface& surface, const RECT& block,
                                         const std::map<uint32_t, char>& legend) {
  std::vector<std::string> rows;
  for (LONG y = block.top; y < block.bottom; ++y) {
    std::string row;
    for (LONG x = block.left; x < block.right; ++x) {
      const auto found = legend.find(surface.Pixel(x, y));
      row.push_back(found == legend.end() ? '?' : found->second);
    }
    rows.push_back(row);
  }
  return rows;
}

// The smallest rectangle holding every pixel that is not background.
inline RECT InkBounds(const CSurface& surface, uint32_t background) {
  RECT box{surface.Width(), surface.Height(), 0, 0};
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (surface.Pixel(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Checks that a test released every object it made.
class GdiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Stock objects come into being on first use: make them before counting.
    (void)GetStockObject(WHITE_BRUSH);
    (void)GetSysColorBrush(COLOR_BTNFACE);
    (void)GetStockObject(SYSTEM_FONT);
    m_liveAtStart = gdi::LiveObjectCount();
  }
  void TearDown() override { EXPECT_EQ(gdi::LiveObjectCount(), m_liveAtStart) << "objects left behind"; }

private:
  size_t m_liveAtStart = 0;
};
