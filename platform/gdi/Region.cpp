#include "platform/gdi/Region.h"

#include <algorithm>

#include "platform/Error.h"

namespace {

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

struct SSpan {
  LONG left;
  LONG right;
};

// The spans of a banded region in the band [top, bottom), which no
// rectangle edge crosses.
void SpansIn(const std::vector<RECT>& rects, LONG top, LONG bottom, std::vector<SSpan>& spans) {
  spans.clear();
  for (const RECT& r : rects) {
    if (r.top > top)
      break;
    if (r.top <= top && r.bottom >= bottom)
      spans.push_back({r.left, r.right});
  }
}

bool Keep(bool inA, bool inB, int mode) {
  switch (mode) {
  case RGN_AND: return inA && inB;
  case RGN_OR: return inA || inB;
  case RGN_XOR: return inA != inB;
  case RGN_DIFF: return inA && !inB;
  default: return false;
  }
}

bool InSpans(const std::vector<SSpan>& spans, LONG x) {
  for (const SSpan& s : spans)
    if (x >= s.left && x < s.right)
      return true;
  return false;
}

}  // namespace

CRegion::CRegion(const RECT& rect) {
  if (!EmptyRect(rect))
    m_rects.push_back(rect);
}

RECT CRegion::Bounds() const {
  if (m_rects.empty())
    return RECT{0, 0, 0, 0};
  RECT box = m_rects.front();
  for (const RECT& r : m_rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int CRegion::Kind() const {
  if (m_rects.empty())
    return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool CRegion::Contains(int x, int y) const {
  for (const RECT& r : m_rects) {
    if (r.top > y)
      break;
    if (y < r.bottom && x >= r.left && x < r.right)
      return true;
  }
  return false;
}

bool CRegion::Intersects(const RECT& rect) const {
  for (const RECT& r : m_rects)
    if (std::max(r.left, rect.left) < std::min(r.right, rect.right) &&
        std::max(r.top, rect.top) < std::min(r.bottom, rect.bottom))
      return true;
  return false;
}

void CRegion::Offset(int dx, int dy) {
  for (RECT& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool CRegion::operator==(const CRegion& other) const {
  if (m_rects.size() != other.m_rects.size())
    return false;
  for (size_t i = 0; i < m_rects.size(); ++i) {
    const RECT& a = m_rects[i];
    const RECT& b = other.m_rects[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
      return false;
  }
  return true;
}

CRegion CRegion::Combine(const CRegion& a, const CRegion& b, int mode) {
  // Cut both regions at every top and bottom edge, combine the spans of each
  // band by their edges, and merge bands that come out alike.
  std::vector<LONG> ys;
  for (const CRegion* region : {&a, &b})
    for (const RECT& r : region->m_rects) {
      ys.push_back(r.top);
      ys.push_back(r.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  CRegion result;
  std::vector<SSpan> spansA, spansB, spans, previous;
  std::vector<LONG> xs;
  size_t previousStart = 0;
  LONG previousBottom = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const LONG top = ys[i];
    const LONG bottom = ys[i + 1];
    SpansIn(a.m_rects, top, bottom, spansA);
    SpansIn(b.m_rects, top, bottom, spansB);
    xs.clear();
    for (const auto* list : {&spansA, &spansB})
      for (const SSpan& s : *list) {
        xs.push_back(s.left);
        xs.push_back(s.right);
      }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    spans.clear();
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      if (!Keep(InSpans(spansA, xs[k]), InSpans(spansB, xs[k]), mode))
        continue;
      if (!spans.empty() && spans.back().right == xs[k])
        spans.back().right = xs[k + 1];
      else
        spans.push_back({xs[k], xs[k + 1]});
    }
    if (spans.empty())
      continue;
    const bool sameAsPrevious =
        previousBottom == top && spans.size() == previous.size() &&
        std::equal(spans.begin(), spans.end(), previous.begin(),
                   [](const SSpan& x, const SSpan& y) { return x.left == y.left && x.right == y.right; });
    if (sameAsPrevious && !result.m_rects.empty()) {
      for (size_t k = previousStart; k < result.m_rects.size(); ++k)
        result.m_rects[k].bottom = bottom;
    } else {
      previousStart = result.m_rects.size();
      for (const SSpan& s : spans)
        result.m_rects.push_back(RECT{s.left, top, s.right, bottom});
      previous = spans;
    }
    previousBottom = bottom;
  }
  return result;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Edges given in either order make the same rectangle, as on the device.
  const RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return gdi::HandleOf<HRGN>(gdi::Register(new CGdiRegion(CRegion(rect))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect)
    return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  if (!region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  region->Region() =
      CRegion(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  CGdiRegion* target = CGdiRegion::FromHandle(destination);
  CGdiRegion* a = CGdiRegion::FromHandle(source1);
  if (!target || !a || mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  if (mode == RGN_COPY) {
    target->Region() = a->Region();
    return target->Region().Kind();
  }
  CGdiRegion* b = CGdiRegion::FromHandle(source2);
  if (!b) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return RGN_ERROR;
  }
  target->Region() = CRegion::Combine(a->Region(), b->Region(), mode);
  return target->Region().Kind();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  return region && region->Region().Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  return region && rect && region->Region().Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  CGdiRegion* first = CGdiRegion::FromHandle(a);
  CGdiRegion* second = CGdiRegion::FromHandle(b);
  return first && second && first->Region() == second->Region() ? TRUE : FALSE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  if (!region)
    return RGN_ERROR;
  region->Region().Offset(dx, dy);
  return region->Region().Kind();
}

int GetRgnBox(HRGN handle, RECT* box) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  if (!region || !box)
    return RGN_ERROR;
  *box = region->Region().Bounds();
  return region->Region().Kind();
}

HRGN CopyRegion(HRGN handle) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  if (!region)
    return nullptr;
  return gdi::HandleOf<HRGN>(gdi::Register(new CGdiRegion(region->Region())));
}

const CRegion* RegionOf(HRGN handle) {
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  return region ? &region->Region() : nullptr;
}
