// Regions: sets of pixels kept as rectangles in bands (sorted by top, then
// left; rectangles of a band share top and bottom and do not touch;
// neighbouring bands with equal spans are merged), so that two regions with
// the same pixels have the same rectangles.
#pragma once

#include <vector>

#include "platform/gdi/GdiObject.h"

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
// Region kinds answered by the region calls.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

class CRegion {
public:
  CRegion() = default;
  // The rectangle's pixels (right and bottom excluded); empty when it is.
  explicit CRegion(const RECT& rect);

  bool IsEmpty() const { return m_rects.empty(); }
  const std::vector<RECT>& Rects() const { return m_rects; }
  // The smallest rectangle holding every pixel ({0,0,0,0} when empty).
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  bool Contains(int x, int y) const;
  // Some pixel of the rectangle is in the region.
  bool Intersects(const RECT& rect) const;
  void Offset(int dx, int dy);
  // The region combined with another by RGN_AND, OR, XOR or DIFF.
  static CRegion Combine(const CRegion& a, const CRegion& b, int mode);
  bool operator==(const CRegion& other) const;

private:
  std::vector<RECT> m_rects;
};

class CGdiRegion : public CGdiObject {
public:
  explicit CGdiRegion(CRegion region) : CGdiObject(EGdiKind::Region), m_region(std::move(region)) {}
  CRegion& Region() { return m_region; }
  static CGdiRegion* FromHandle(HRGN region) { return gdi::Find<CGdiRegion>(region, EGdiKind::Region); }

private:
  CRegion m_region;
};

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// destination := source1 <mode> source2 (source2 unused for RGN_COPY); the
// destination may be one of the sources. Answers the kind of the result,
// or RGN_ERROR.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN region, int dx, int dy);
// The bounding rectangle; answers the kind.
int GetRgnBox(HRGN region, RECT* box);

// For the window layer: a new region holding the same pixels (the caller
// owns it), and the pixels of a region handle (null for a bad handle).
HRGN CopyRegion(HRGN region);
const CRegion* RegionOf(HRGN region);
