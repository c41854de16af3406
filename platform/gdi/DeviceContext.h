// Device contexts: drawing state (selected objects, colours, modes,
// origins, clipping) over a surface. A window context draws on a window's
// surface at an origin and inside a clip that the window layer gives; a
// memory context draws on the bitmap selected into it.
//
// Coordinates: a logical point p lands on the surface at
// p - window origin + viewport origin + the context's origin. A clip region
// selected into the context is in device units (from the context's origin)
// and further limits the context's own clip.
#pragma once

#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

class CBitmap;
class CBrush;
class CFont;
class CPen;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Line drawing modes (SetROP2).
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;
// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_STRETCHBLT = 0x0800;
// Text alignment (SetTextAlign).
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class CDeviceContext : public CGdiObject {
public:
  // A window context: the surface, logical (0, 0) at origin, drawing only
  // inside clip (surface coordinates).
  CDeviceContext(CSurface* surface, POINT origin, const CRegion& clip);
  // A memory context holding the default 1 x 1 monochrome bitmap.
  CDeviceContext();
  ~CDeviceContext() override;
  static CDeviceContext* FromHandle(HDC dc) { return gdi::Find<CDeviceContext>(dc, EGdiKind::DeviceContext); }
  HDC Handle() const { return gdi::HandleOf<HDC>(this); }

  bool IsMemory() const { return m_memory; }
  bool IsMonochrome() const;
  int BitsPerPixel() const;

  struct SState {
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(0xFF, 0xFF, 0xFF);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT windowOrigin{0, 0};
    POINT viewportOrigin{0, 0};
    POINT position{0, 0};
    bool clipped = false;
    CRegion clip;
  };
  SState& State() { return m_state; }
  const SState& State() const { return m_state; }

  // Selection, with the counts that keep selected objects alive.
  CGdiObject* Select(CGdiObject* object);
  int Save();
  bool Restore(int level);
  void SelectClip(const CRegion* region);

  // Logical to surface coordinates.
  POINT ToSurface(int x, int y) const;
  RECT ToSurface(const RECT& r) const;
  // Device units (selected clip regions) to surface coordinates.
  POINT DeviceOrigin() const { return m_origin; }

  // The surface to draw on (null for nothing), with a DIB section's bits
  // read in; EndDrawing writes them back.
  CSurface* BeginDrawing();
  void EndDrawing();
  // The surface to read from, as a blit's source.
  CSurface* SourceSurface();

  // Where drawing may go, in surface coordinates, inside the surface.
  const std::vector<RECT>& ClipRects() const { return m_clipRects; }
  RECT ClipBounds() const { return m_clipBounds; }
  bool Visible(int x, int y) const;

  // The colour that lands on this context's surface (black or white on a
  // monochrome one).
  uint32_t DeviceColor(COLORREF color) const;
  // Fills the part of r (surface coordinates) inside the clip.
  void FillSurfaceRect(const RECT& r, uint32_t xrgb);
  // Puts one pixel through the line drawing mode.
  void PlotPixel(CSurface& surface, int x, int y, uint32_t xrgb);
  // Applies the line drawing mode over the part of r inside the clip.
  void FillSurfaceRectRop2(const RECT& r, uint32_t xrgb);

private:
  void Hold(SState& state);
  void Release(SState& state);
  void UpdateClip();
  CSurface* Surface();

  bool m_memory;
  CSurface* m_windowSurface = nullptr;
  POINT m_origin{0, 0};
  CRegion m_baseClip;
  SState m_state;
  std::vector<SState> m_saved;
  std::vector<RECT> m_clipRects;
  RECT m_clipBounds{0, 0, 0, 0};
  bool m_drawingDib = false;
};

// Draws on a context for the length of a call: the surface with a DIB
// section's bits read in, written back at the end. Sets
// ERROR_INVALID_HANDLE for a handle that names no context.
class CDrawingScope {
public:
  explicit CDrawingScope(HDC dc);
  ~CDrawingScope();
  CDrawingScope(const CDrawingScope&) = delete;
  CDrawingScope& operator=(const CDrawingScope&) = delete;
  bool Valid() const { return m_context != nullptr; }
  CDeviceContext& Context() { return *m_context; }
  // Null when there is nothing to draw on.
  CSurface* Surface() { return m_surface; }

private:
  CDeviceContext* m_context;
  CSurface* m_surface = nullptr;
};

// Window contexts for the window layer (GetDC, BeginPaint): clip is in
// surface coordinates; the region form copies the region.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip);
HDC CreateSurfaceDC(CSurface* surface, POINT origin, HRGN clip);
BOOL DeleteSurfaceDC(HDC dc);

// A memory context (the argument may be null or any context).
HDC CreateCompatibleDC(HDC dc);
// Memory contexts only; the selected objects stay.
BOOL DeleteDC(HDC dc);
// Answers the saved level (1, 2, ...) or 0.
int SaveDC(HDC dc);
// A level from SaveDC, or -1 for the last one.
BOOL RestoreDC(HDC dc, int level);
// A pen, brush, font or bitmap: answers the one it replaces. A region: the
// context's clip becomes a copy of it; answers the region kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int GetDeviceCaps(HDC dc, int index);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
// Null removes the selected clip. Answers the kind of the clip.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The clip's bounds in logical coordinates.
int GetClipBox(HDC dc, RECT* box);
// 1 and the selected clip copied into region, 0 when none is selected.
int GetClipRgn(HDC dc, HRGN region);

// The display the window layer shows: its size and scale (1, or 2 for the
// doubled screens); LOGPIXELSY is 96 x scale and the stock system font
// follows the scale.
void SetDisplayMetrics(int width, int height, int scale);
int DisplayScale();
