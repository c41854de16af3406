#include "platform/gdi/Paint.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Error.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/SystemColors.h"

namespace {

RECT Normalized(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// A square of the pen's width at each point of the line, last point left
// out (surface coordinates).
void DrawLine(CDeviceContext& c, CSurface& surface, POINT from, POINT to, int width, uint32_t color) {
  const int offset = (width - 1) / 2;
  if (from.y == to.y || from.x == to.x) {
    RECT r;
    if (from.y == to.y) {
      if (from.x == to.x)
        return;
      r = from.x < to.x ? RECT{from.x, from.y, to.x, from.y + 1} : RECT{to.x + 1, from.y, from.x + 1, from.y + 1};
    } else {
      r = from.y < to.y ? RECT{from.x, from.y, from.x + 1, to.y} : RECT{from.x, to.y + 1, from.x + 1, from.y + 1};
    }
    c.FillSurfaceRectRop2(RECT{r.left - offset, r.top - offset, r.right - offset + width - 1,
                               r.bottom - offset + width - 1},
                          color);
    return;
  }
  int x = from.x;
  int y = from.y;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {
    if (width == 1) {
      c.PlotPixel(surface, x, y, color);
    } else {
      for (int py = 0; py < width; ++py)
        for (int px = 0; px < width; ++px)
          c.PlotPixel(surface, x - offset + px, y - offset + py, color);
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

bool PenLine(CDrawingScope& drawing, POINT from, POINT to) {
  CDeviceContext& c = drawing.Context();
  const CPen* pen = c.State().pen;
  if (!drawing.Surface() || !pen || pen->DrawsNothing())
    return true;
  DrawLine(c, *drawing.Surface(), c.ToSurface(from.x, from.y), c.ToSurface(to.x, to.y), pen->Width(),
           c.DeviceColor(pen->Color()));
  return true;
}

const CBrush* BrushOf(HBRUSH brush) { return CBrush::FromHandle(brush); }

void InvertSurfacePixel(CDeviceContext& c, CSurface& surface, int x, int y) {
  if (c.Visible(x, y))
    surface.Row(y)[x] ^= 0x00FFFFFF;
}

// Ellipse membership of the pixel centre (x, y) in the box of width a and
// height b centred at (cx2 / 2, cy2 / 2), all in doubled units.
bool InEllipse(long long x2, long long y2, long long a, long long b) {
  if (a <= 0 || b <= 0)
    return false;
  return x2 * x2 * b * b + y2 * y2 * a * a <= a * a * b * b;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  CDrawingScope drawing(dc);
  const CBrush* found = BrushOf(brush);
  if (!drawing.Valid() || !rect || !found)
    return 0;
  if (found->IsHollow() || !drawing.Surface())
    return 1;
  CDeviceContext& c = drawing.Context();
  c.FillSurfaceRect(c.ToSurface(*rect), c.DeviceColor(found->Color()));
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  CDrawingScope drawing(dc);
  const CBrush* found = BrushOf(brush);
  if (!drawing.Valid() || !rect || !found)
    return 0;
  if (found->IsHollow() || !drawing.Surface() || rect->left >= rect->right || rect->top >= rect->bottom)
    return 1;
  CDeviceContext& c = drawing.Context();
  const RECT r = c.ToSurface(*rect);
  const uint32_t color = c.DeviceColor(found->Color());
  c.FillSurfaceRect(RECT{r.left, r.top, r.right, r.top + 1}, color);
  c.FillSurfaceRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  c.FillSurfaceRect(RECT{r.left, r.top, r.left + 1, r.bottom}, color);
  c.FillSurfaceRect(RECT{r.right - 1, r.top, r.right, r.bottom}, color);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !rect)
    return FALSE;
  if (!drawing.Surface())
    return TRUE;
  CDeviceContext& c = drawing.Context();
  const RECT r = c.ToSurface(*rect);
  for (const RECT& clip : c.ClipRects()) {
    const RECT part{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                    std::min(r.bottom, clip.bottom)};
    for (LONG y = part.top; y < part.bottom; ++y) {
      uint32_t* row = drawing.Surface()->Row(y);
      for (LONG x = part.left; x < part.right; ++x)
        row[x] ^= 0x00FFFFFF;
    }
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !rect)
    return FALSE;
  if (!drawing.Surface() || rect->left >= rect->right || rect->top >= rect->bottom)
    return TRUE;
  CDeviceContext& c = drawing.Context();
  CSurface& surface = *drawing.Surface();
  const RECT r = c.ToSurface(*rect);
  // Every other pixel of the frame, counted from the top left corner.
  const auto invert = [&](LONG x, LONG y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0)
      InvertSurfacePixel(c, surface, x, y);
  };
  for (LONG x = r.left; x < r.right; ++x) {
    invert(x, r.top);
    if (r.bottom - 1 > r.top)
      invert(x, r.bottom - 1);
  }
  for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
    invert(r.left, y);
    if (r.right - 1 > r.left)
      invert(r.right - 1, y);
  }
  return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !rect)
    return FALSE;
  CDeviceContext& c = drawing.Context();
  RECT inner = *rect;
  struct SBorder {
    UINT raised, sunken;
    int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    int monoColor, flatColor;
  };
  const SBorder borders[2] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
       COLOR_WINDOWFRAME, COLOR_BTNSHADOW},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
       COLOR_WINDOW, COLOR_BTNFACE},
  };
  for (const SBorder& border : borders) {
    if (!(edge & (border.raised | border.sunken)))
      continue;
    int topLeft, bottomRight;
    if (flags & BF_MONO) {
      topLeft = bottomRight = border.monoColor;
    } else if (flags & BF_FLAT) {
      topLeft = bottomRight = border.flatColor;
    } else if (edge & border.raised) {
      topLeft = border.raisedTopLeft;
      bottomRight = border.raisedBottomRight;
    } else {
      topLeft = border.sunkenTopLeft;
      bottomRight = border.sunkenBottomRight;
    }
    if (drawing.Surface() && inner.left < inner.right && inner.top < inner.bottom) {
      const RECT r = c.ToSurface(inner);
      const uint32_t light = c.DeviceColor(GetSysColor(topLeft));
      const uint32_t dark = c.DeviceColor(GetSysColor(bottomRight));
      if (flags & BF_LEFT)
        c.FillSurfaceRect(RECT{r.left, r.top, r.left + 1, r.bottom}, light);
      if (flags & BF_TOP)
        c.FillSurfaceRect(RECT{r.left, r.top, r.right, r.top + 1}, light);
      if (flags & BF_RIGHT)
        c.FillSurfaceRect(RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
      if (flags & BF_BOTTOM)
        c.FillSurfaceRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    }
    if (flags & BF_LEFT)
      ++inner.left;
    if (flags & BF_TOP)
      ++inner.top;
    if (flags & BF_RIGHT)
      --inner.right;
    if (flags & BF_BOTTOM)
      --inner.bottom;
  }
  if ((flags & BF_MIDDLE) && drawing.Surface() && inner.left < inner.right && inner.top < inner.bottom)
    c.FillSurfaceRect(c.ToSurface(inner),
                      c.DeviceColor(GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)));
  if (flags & BF_ADJUST)
    *rect = inner;
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  CDeviceContext* c = CDeviceContext::FromHandle(dc);
  if (!c)
    return FALSE;
  if (previous)
    *previous = c->State().position;
  c->State().position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid())
    return FALSE;
  PenLine(drawing, drawing.Context().State().position, POINT{x, y});
  drawing.Context().State().position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !points || count < 2)
    return FALSE;
  for (int i = 0; i + 1 < count; ++i)
    PenLine(drawing, points[i], points[i + 1]);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid())
    return FALSE;
  if (!drawing.Surface())
    return TRUE;
  CDeviceContext& c = drawing.Context();
  RECT r = c.ToSurface(Normalized(RECT{left, top, right, bottom}));
  const CPen* pen = c.State().pen;
  const CBrush* brush = c.State().brush;
  if (!pen || pen->DrawsNothing()) {
    if (brush && !brush->IsHollow())
      c.FillSurfaceRectRop2(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, c.DeviceColor(brush->Color()));
    return TRUE;
  }
  const int w = std::min<int>(pen->Width(), std::max<int>(1, std::min(r.right - r.left, r.bottom - r.top) / 2));
  if (brush && !brush->IsHollow() && r.right - r.left > 2 * w && r.bottom - r.top > 2 * w)
    c.FillSurfaceRectRop2(RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, c.DeviceColor(brush->Color()));
  const uint32_t color = c.DeviceColor(pen->Color());
  c.FillSurfaceRectRop2(RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + w)}, color);
  if (r.bottom - w > r.top + w) {
    c.FillSurfaceRectRop2(RECT{r.left, r.bottom - w, r.right, r.bottom}, color);
    c.FillSurfaceRectRop2(RECT{r.left, r.top + w, std::min(r.right, r.left + w), r.bottom - w}, color);
    if (r.right - w > r.left + w)
      c.FillSurfaceRectRop2(RECT{r.right - w, r.top + w, r.right, r.bottom - w}, color);
  } else if (r.bottom > r.top + w) {
    c.FillSurfaceRectRop2(RECT{r.left, r.top + w, r.right, r.bottom}, color);
  }
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid())
    return FALSE;
  if (!drawing.Surface())
    return TRUE;
  CDeviceContext& c = drawing.Context();
  const RECT r = c.ToSurface(Normalized(RECT{left, top, right, bottom}));
  const CPen* pen = c.State().pen;
  const CBrush* brush = c.State().brush;
  const bool outline = pen && !pen->DrawsNothing();
  const int w = outline ? pen->Width() : 0;
  const long long a = r.right - r.left;
  const long long b = r.bottom - r.top;
  const uint32_t penColor = outline ? c.DeviceColor(pen->Color()) : 0;
  const bool fill = brush && !brush->IsHollow();
  const uint32_t brushColor = fill ? c.DeviceColor(brush->Color()) : 0;
  for (LONG y = r.top; y < r.bottom; ++y) {
    const long long y2 = 2LL * y + 1 - (r.top + r.bottom);
    for (LONG x = r.left; x < r.right; ++x) {
      const long long x2 = 2LL * x + 1 - (r.left + r.right);
      if (!InEllipse(x2, y2, a, b))
        continue;
      const bool inside = InEllipse(x2, y2, a - 2 * w, b - 2 * w);
      if (!inside && outline)
        c.PlotPixel(*drawing.Surface(), x, y, penColor);
      else if (inside && fill)
        c.PlotPixel(*drawing.Surface(), x, y, brushColor);
    }
  }
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !drawing.Surface())
    return CLR_INVALID;
  const POINT p = drawing.Context().ToSurface(x, y);
  if (!drawing.Context().Visible(p.x, p.y))
    return CLR_INVALID;
  return CSurface::ToColorRef(drawing.Surface()->Row(p.y)[p.x]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !drawing.Surface())
    return CLR_INVALID;
  CDeviceContext& c = drawing.Context();
  const POINT p = c.ToSurface(x, y);
  if (!c.Visible(p.x, p.y))
    return CLR_INVALID;
  const uint32_t value = c.DeviceColor(color);
  drawing.Surface()->Row(p.y)[p.x] = value;
  return CSurface::ToColorRef(value);
}
