#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/Error.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/StockObjects.h"

namespace {

struct SDisplay {
  std::atomic<int> width{240};
  std::atomic<int> height{320};
  std::atomic<int> scale{1};
};
SDisplay& Display() {
  static SDisplay display;
  return display;
}

void HoldObject(CGdiObject* object) {
  if (object)
    object->AddSelection();
}
void ReleaseObject(CGdiObject* object) {
  if (object)
    object->RemoveSelection();
}

// A line drawing mode applied to pen p and destination d, bit by bit: the
// mode's four result bits are indexed by (p, d).
uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  const unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
  uint32_t result = 0;
  if (table & 1)
    result |= ~p & ~d;
  if (table & 2)
    result |= ~p & d;
  if (table & 4)
    result |= p & ~d;
  if (table & 8)
    result |= p & d;
  return result & 0x00FFFFFF;
}

template <class F> auto WithContext(HDC dc, F&& f, decltype(f(std::declval<CDeviceContext&>())) failure) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return failure;
  }
  return f(*context);
}

}  // namespace

CDeviceContext::CDeviceContext(CSurface* surface, POINT origin, const CRegion& clip)
    : CGdiObject(EGdiKind::DeviceContext), m_memory(false), m_windowSurface(surface), m_origin(origin),
      m_baseClip(clip) {
  m_state.pen = gdi::StockPen(BLACK_PEN);
  m_state.brush = gdi::StockBrush(WHITE_BRUSH);
  m_state.font = gdi::StockSystemFont();
  Hold(m_state);
  UpdateClip();
}

CDeviceContext::CDeviceContext() : CGdiObject(EGdiKind::DeviceContext), m_memory(true) {
  m_state.pen = gdi::StockPen(BLACK_PEN);
  m_state.brush = gdi::StockBrush(WHITE_BRUSH);
  m_state.font = gdi::StockSystemFont();
  m_state.bitmap = gdi::StockDefaultBitmap();
  Hold(m_state);
  UpdateClip();
}

CDeviceContext::~CDeviceContext() {
  for (SState& state : m_saved)
    Release(state);
  Release(m_state);
}

void CDeviceContext::Hold(SState& state) {
  HoldObject(state.pen);
  HoldObject(state.brush);
  HoldObject(state.font);
  if (state.bitmap) {
    state.bitmap->AddSelection();
    if (!state.bitmap->IsStock())
      state.bitmap->SetOwner(this);
  }
}

void CDeviceContext::Release(SState& state) {
  ReleaseObject(state.pen);
  ReleaseObject(state.brush);
  ReleaseObject(state.font);
  if (state.bitmap) {
    state.bitmap->RemoveSelection();
    if (state.bitmap->Selections() == 0)
      state.bitmap->SetOwner(nullptr);
  }
}

bool CDeviceContext::IsMonochrome() const { return m_memory && m_state.bitmap && m_state.bitmap->IsMonochrome(); }

int CDeviceContext::BitsPerPixel() const {
  if (m_memory && m_state.bitmap)
    return m_state.bitmap->BitsPerPixel();
  return 32;
}

CSurface* CDeviceContext::Surface() {
  if (m_memory)
    return m_state.bitmap ? &m_state.bitmap->RawSurface() : nullptr;
  return m_windowSurface;
}

CGdiObject* CDeviceContext::Select(CGdiObject* object) {
  CGdiObject* previous = nullptr;
  switch (object->Kind()) {
  case EGdiKind::Pen:
    previous = m_state.pen;
    m_state.pen = static_cast<CPen*>(object);
    break;
  case EGdiKind::Brush:
    previous = m_state.brush;
    m_state.brush = static_cast<CBrush*>(object);
    break;
  case EGdiKind::Font:
    previous = m_state.font;
    m_state.font = static_cast<CFont*>(object);
    break;
  case EGdiKind::Bitmap: {
    auto* bitmap = static_cast<CBitmap*>(object);
    // A bitmap goes into one memory context at a time.
    if (!m_memory || (bitmap->Owner() && bitmap->Owner() != this))
      return nullptr;
    previous = m_state.bitmap;
    m_state.bitmap = bitmap;
    if (!bitmap->IsStock())
      bitmap->SetOwner(this);
    object->AddSelection();
    ReleaseObject(previous);
    auto* old = static_cast<CBitmap*>(previous);
    if (old && old->Selections() == 0)
      old->SetOwner(nullptr);
    UpdateClip();
    return previous;
  }
  default:
    return nullptr;
  }
  object->AddSelection();
  ReleaseObject(previous);
  return previous;
}

int CDeviceContext::Save() {
  m_saved.push_back(m_state);
  Hold(m_saved.back());
  return static_cast<int>(m_saved.size());
}

bool CDeviceContext::Restore(int level) {
  const int count = static_cast<int>(m_saved.size());
  if (level < 0)
    level = count + 1 + level;
  if (level < 1 || level > count)
    return false;
  Release(m_state);
  m_state = m_saved[level - 1];
  // The restored state keeps the hold its saved copy had.
  for (int i = count - 1; i >= level; --i)
    Release(m_saved[i]);
  m_saved.resize(level - 1);
  if (m_state.bitmap && !m_state.bitmap->IsStock())
    m_state.bitmap->SetOwner(this);
  UpdateClip();
  return true;
}

void CDeviceContext::SelectClip(const CRegion* region) {
  m_state.clipped = region != nullptr;
  m_state.clip = region ? *region : CRegion();
  UpdateClip();
}

void CDeviceContext::UpdateClip() {
  CSurface* surface = Surface();
  RECT bounds{0, 0, surface ? surface->Width() : 0, surface ? surface->Height() : 0};
  CRegion clip(bounds);
  if (!m_memory)
    clip = CRegion::Combine(clip, m_baseClip, RGN_AND);
  if (m_state.clipped) {
    CRegion selected = m_state.clip;
    selected.Offset(m_origin.x, m_origin.y);
    clip = CRegion::Combine(clip, selected, RGN_AND);
  }
  m_clipRects = clip.Rects();
  m_clipBounds = clip.Bounds();
}

POINT CDeviceContext::ToSurface(int x, int y) const {
  return POINT{x - m_state.windowOrigin.x + m_state.viewportOrigin.x + m_origin.x,
               y - m_state.windowOrigin.y + m_state.viewportOrigin.y + m_origin.y};
}

RECT CDeviceContext::ToSurface(const RECT& r) const {
  const POINT a = ToSurface(r.left, r.top);
  const POINT b = ToSurface(r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

CSurface* CDeviceContext::BeginDrawing() {
  if (m_memory && m_state.bitmap && m_state.bitmap->IsDibSection()) {
    m_drawingDib = true;
    return &m_state.bitmap->SurfaceForReading();
  }
  m_drawingDib = false;
  CSurface* surface = Surface();
  return surface && !surface->IsEmpty() ? surface : nullptr;
}

void CDeviceContext::EndDrawing() {
  if (m_drawingDib && m_state.bitmap)
    m_state.bitmap->SurfaceWritten();
  m_drawingDib = false;
}

CSurface* CDeviceContext::SourceSurface() {
  if (m_memory && m_state.bitmap)
    return &m_state.bitmap->SurfaceForReading();
  return m_windowSurface;
}

bool CDeviceContext::Visible(int x, int y) const {
  if (x < m_clipBounds.left || x >= m_clipBounds.right || y < m_clipBounds.top || y >= m_clipBounds.bottom)
    return false;
  if (m_clipRects.size() == 1)
    return true;
  for (const RECT& r : m_clipRects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return true;
  return false;
}

uint32_t CDeviceContext::DeviceColor(COLORREF color) const {
  const uint32_t xrgb = CSurface::FromColorRef(color);
  if (!IsMonochrome())
    return xrgb;
  const int luminance = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
  return luminance >= 128 ? 0xFFFFFF : 0x000000;
}

void CDeviceContext::FillSurfaceRect(const RECT& r, uint32_t xrgb) {
  CSurface* surface = Surface();
  if (!surface)
    return;
  for (const RECT& clip : m_clipRects) {
    const RECT part{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                    std::min(r.bottom, clip.bottom)};
    if (part.left < part.right && part.top < part.bottom)
      surface->FillRect(part, xrgb);
  }
}

void CDeviceContext::PlotPixel(CSurface& surface, int x, int y, uint32_t xrgb) {
  if (!Visible(x, y))
    return;
  uint32_t& pixel = surface.Row(y)[x];
  pixel = m_state.rop2 == R2_COPYPEN ? xrgb : Rop2(m_state.rop2, xrgb, pixel);
}

void CDeviceContext::FillSurfaceRectRop2(const RECT& r, uint32_t xrgb) {
  if (m_state.rop2 == R2_COPYPEN) {
    FillSurfaceRect(r, xrgb);
    return;
  }
  CSurface* surface = Surface();
  if (!surface)
    return;
  for (const RECT& clip : m_clipRects) {
    const RECT part{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                    std::min(r.bottom, clip.bottom)};
    for (LONG y = part.top; y < part.bottom; ++y) {
      uint32_t* row = surface->Row(y);
      for (LONG x = part.left; x < part.right; ++x)
        row[x] = Rop2(m_state.rop2, xrgb, row[x]);
    }
  }
}

CDrawingScope::CDrawingScope(HDC dc) : m_context(CDeviceContext::FromHandle(dc)) {
  if (!m_context)
    SetLastError(ERROR_INVALID_HANDLE);
  else
    m_surface = m_context->BeginDrawing();
}

CDrawingScope::~CDrawingScope() {
  if (m_context)
    m_context->EndDrawing();
}

HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip) {
  if (!surface)
    return nullptr;
  return gdi::Register(new CDeviceContext(surface, origin, CRegion(clip)))->Handle();
}

HDC CreateSurfaceDC(CSurface* surface, POINT origin, HRGN clip) {
  const CRegion* region = RegionOf(clip);
  if (!surface || !region)
    return nullptr;
  return gdi::Register(new CDeviceContext(surface, origin, *region))->Handle();
}

BOOL DeleteSurfaceDC(HDC dc) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  if (!context)
    return FALSE;
  gdi::UnregisterObject(context);
  delete context;
  return TRUE;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !CDeviceContext::FromHandle(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return gdi::Register(new CDeviceContext())->Handle();
}

BOOL DeleteDC(HDC dc) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  if (!context || !context->IsMemory()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return DeleteSurfaceDC(dc);
}

int SaveDC(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.Save(); }, 0);
}

BOOL RestoreDC(HDC dc, int level) {
  return WithContext(dc, [&](CDeviceContext& c) { return c.Restore(level) ? TRUE : FALSE; }, FALSE);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  CGdiObject* object = gdi::FindObject(handle);
  if (!context || !object || object->Kind() == EGdiKind::DeviceContext) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (object->Kind() == EGdiKind::Region) {
    context->SelectClip(&static_cast<CGdiRegion*>(object)->Region());
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(static_cast<CGdiRegion*>(object)->Region().Kind()));
  }
  return gdi::HandleOf<HGDIOBJ>(context->Select(object));
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  return WithContext(
      dc,
      [&](CDeviceContext& c) -> HGDIOBJ {
        const auto& state = c.State();
        switch (kind) {
        case OBJ_PEN: return gdi::HandleOf<HGDIOBJ>(state.pen);
        case OBJ_BRUSH: return gdi::HandleOf<HGDIOBJ>(state.brush);
        case OBJ_FONT: return gdi::HandleOf<HGDIOBJ>(state.font);
        case OBJ_BITMAP: return gdi::HandleOf<HGDIOBJ>(state.bitmap);
        default: return nullptr;
        }
      },
      static_cast<HGDIOBJ>(nullptr));
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return WithContext(dc, [&](CDeviceContext& c) { return std::exchange(c.State().textColor, color & 0xFFFFFF); },
                     CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.State().textColor; }, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return WithContext(dc, [&](CDeviceContext& c) { return std::exchange(c.State().bkColor, color & 0xFFFFFF); },
                     CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.State().bkColor; }, CLR_INVALID);
}
int SetBkMode(HDC dc, int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT)
    return 0;
  return WithContext(dc, [&](CDeviceContext& c) { return std::exchange(c.State().bkMode, mode); }, 0);
}
int GetBkMode(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.State().bkMode; }, 0);
}
int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE)
    return 0;
  return WithContext(dc, [&](CDeviceContext& c) { return std::exchange(c.State().rop2, mode); }, 0);
}
int GetROP2(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.State().rop2; }, 0);
}
UINT SetTextAlign(HDC dc, UINT align) {
  return WithContext(dc, [&](CDeviceContext& c) { return std::exchange(c.State().textAlign, align); }, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) {
  return WithContext(dc, [](CDeviceContext& c) { return c.State().textAlign; }, GDI_ERROR);
}

int GetDeviceCaps(HDC dc, int index) {
  return WithContext(
      dc,
      [&](CDeviceContext& c) {
        switch (index) {
        case HORZRES: return Display().width.load();
        case VERTRES: return Display().height.load();
        case BITSPIXEL: return c.BitsPerPixel();
        case PLANES: return 1;
        case NUMCOLORS: return c.IsMonochrome() ? 2 : -1;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96 * Display().scale.load();
        default: return 0;
        }
      },
      0);
}

namespace {

BOOL SetOrigin(HDC dc, POINT CDeviceContext::SState::*member, int x, int y, bool relative, POINT* previous) {
  return WithContext(
      dc,
      [&](CDeviceContext& c) {
        POINT& origin = c.State().*member;
        if (previous)
          *previous = origin;
        origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
        return TRUE;
      },
      FALSE);
}

BOOL GetOrigin(HDC dc, POINT CDeviceContext::SState::*member, POINT* origin) {
  if (!origin)
    return FALSE;
  return WithContext(
      dc,
      [&](CDeviceContext& c) {
        *origin = c.State().*member;
        return TRUE;
      },
      FALSE);
}

// The clip as a region in device units: the selected one, or all of the
// surface seen from the context's origin.
CRegion CurrentClip(CDeviceContext& c) {
  if (c.State().clipped)
    return c.State().clip;
  CRegion all(RECT{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF});
  return all;
}

RECT LogicalToDevice(CDeviceContext& c, int left, int top, int right, int bottom) {
  const POINT a = c.ToSurface(left, top);
  const POINT b = c.ToSurface(right, bottom);
  const POINT o = c.DeviceOrigin();
  return RECT{a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y};
}

int ChangeClip(HDC dc, int left, int top, int right, int bottom, int mode) {
  return WithContext(
      dc,
      [&](CDeviceContext& c) {
        const CRegion rect(LogicalToDevice(c, left, top, right, bottom));
        const CRegion clip = CRegion::Combine(CurrentClip(c), rect, mode);
        c.SelectClip(&clip);
        return clip.Kind();
      },
      RGN_ERROR);
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &CDeviceContext::SState::windowOrigin, x, y, false, previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &CDeviceContext::SState::windowOrigin, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  return SetOrigin(dc, &CDeviceContext::SState::windowOrigin, dx, dy, true, previous);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &CDeviceContext::SState::viewportOrigin, x, y, false, previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
  return GetOrigin(dc, &CDeviceContext::SState::viewportOrigin, origin);
}

int SelectClipRgn(HDC dc, HRGN handle) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  if (!context)
    return RGN_ERROR;
  if (!handle) {
    context->SelectClip(nullptr);
    return SIMPLEREGION;
  }
  const CRegion* region = RegionOf(handle);
  if (!region)
    return RGN_ERROR;
  context->SelectClip(region);
  return region->Kind();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, RGN_DIFF);
}

int GetClipBox(HDC dc, RECT* box) {
  if (!box)
    return RGN_ERROR;
  return WithContext(
      dc,
      [&](CDeviceContext& c) {
        const RECT bounds = c.ClipBounds();
        const POINT zero = c.ToSurface(0, 0);
        *box = RECT{bounds.left - zero.x, bounds.top - zero.y, bounds.right - zero.x, bounds.bottom - zero.y};
        if (c.ClipRects().empty())
          return NULLREGION;
        return c.ClipRects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
      },
      RGN_ERROR);
}

int GetClipRgn(HDC dc, HRGN handle) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  CGdiRegion* region = CGdiRegion::FromHandle(handle);
  if (!context || !region)
    return -1;
  if (!context->State().clipped)
    return 0;
  region->Region() = context->State().clip;
  return 1;
}

void SetDisplayMetrics(int width, int height, int scale) {
  Display().width = width;
  Display().height = height;
  Display().scale = scale < 1 ? 1 : scale;
  SetSystemFontScale(Display().scale);
}

int DisplayScale() { return Display().scale.load(); }
