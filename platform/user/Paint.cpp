#include "platform/user/Paint.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTree.h"

namespace {

HWND const kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000));

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a))
    return b;
  if (Empty(b))
    return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Where GetDC(null) draws: a surface of the screen's size that is not shown.
CSurface& ScreenScratch() {
  static CSurface* surface = new CSurface;
  return *surface;
}

// A context on the surface that draws only where the clip and the
// rectangle (surface coordinates) meet; null when memory fails.
HDC MakeClippedSurfaceDC(CSurface& surface, const RECT& area, const CRegion& clip) {
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  HRGN piece = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& part : clip.Rects()) {
    const RECT inArea = Intersect(part, area);
    if (Empty(inArea))
      continue;
    SetRectRgn(piece, inArea.left, inArea.top, inArea.right, inArea.bottom);
    CombineRgn(visible, visible, piece, RGN_OR);
  }
  DeleteObject(piece);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, visible);
  DeleteObject(visible);
  return dc;
}

// The title in the system font, left in the caption bar (surface
// coordinates) and cut off at its end.
void DrawCaptionText(CSurface& surface, const RECT& bar, const CRegion& clip, const std::u16string& title,
                     bool active) {
  if (title.empty() || Empty(bar))
    return;
  // The caption's part of the frame's clip.
  HDC dc = MakeClippedSurfaceDC(surface, bar, clip);
  if (dc == nullptr)
    return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT text{bar.left + 3 * DisplayScale(), bar.top, bar.right - 2 * DisplayScale(), bar.bottom};
  DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  DeleteSurfaceDC(dc);
}

// A context on the top-level surface clipped to what the window shows of
// the part: its visible rectangle, its and its ancestors' shapes.
HDC MakeDC(CWindow* window, bool wholeWindow, const RECT* clientPart) {
  CWindow* top = TopLevelOf(window);
  POINT origin = OriginOnTopSurface(window);
  RECT clip = VisibleClipOnTopSurface(window, wholeWindow);
  if (!wholeWindow) {
    const RECT client = ClientArea(window);
    origin.x += client.left;
    origin.y += client.top;
  }
  if (clientPart != nullptr)
    clip = Intersect(clip, Offset(*clientPart, origin.x, origin.y));
  HRGN visible = ShapedClip(window, clip);
  HDC dc = CreateSurfaceDC(&top->surface, origin, visible);
  DeleteObject(visible);
  return dc;
}

void DrawCaptionButton(CSurface& surface, const RECT& button, const CRegion& clip, const std::u16string& text) {
  HDC dc = MakeClippedSurfaceDC(surface, button, clip);
  if (dc == nullptr)
    return;
  const LONG scale = DisplayScale();
  RECT face{button.left + 2 * scale, button.top + 2 * scale, button.right - 2 * scale, button.bottom - 2 * scale};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  DeleteSurfaceDC(dc);
}

void FillOnSurface(CSurface& surface, const RECT& rect, const CRegion& clip, int colorIndex) {
  FillClipped(surface, rect, clip, GetSysColor(colorIndex));
}

void Validate(CWindow* window, const RECT* rect) {
  if (rect == nullptr) {
    window->update = RECT{0, 0, 0, 0};
    window->erase = false;
    window->internalPaint = false;
    return;
  }
  // A bounding rectangle loses nothing only when the part covers it whole.
  const RECT part = Intersect(window->update, *rect);
  if (part.left == window->update.left && part.top == window->update.top && part.right == window->update.right &&
      part.bottom == window->update.bottom) {
    window->update = RECT{0, 0, 0, 0};
    window->erase = false;
  }
}

}  // namespace

void FillClipped(CSurface& surface, const RECT& rect, const CRegion& clip, COLORREF colour) {
  const uint32_t pixel = CSurface::FromColorRef(colour);
  for (const RECT& piece : clip.Rects()) {
    const RECT part = Intersect(rect, piece);
    if (!Empty(part))
      surface.FillRect(part, pixel);
  }
}

void InvalidateWindow(CWindow* window, const RECT* rect, bool erase, bool frame) {
  const RECT area = ClientArea(window);
  const RECT client{0, 0, area.right - area.left, area.bottom - area.top};
  const RECT part = rect != nullptr ? Intersect(*rect, client) : client;
  if (!Empty(part)) {
    window->update = Union(window->update, part);
    window->erase = window->erase || erase;
  }
  if (frame && (FrameInsets(window->style, window->exStyle).top > 0 || window->scrollBars != 0))
    window->frameDirty = true;
  if (!Empty(part) || window->frameDirty)
    NotePaint(window);
  // The children this part covers draw again over what the parent paints.
  const RECT inParent = Offset(part, area.left, area.top);
  for (CWindow* child : window->children) {
    if ((child->style & WS_VISIBLE) == 0)
      continue;
    const RECT parentClient = Offset(inParent, -area.left, -area.top);
    const RECT covered = Intersect(parentClient, child->rect);
    if (Empty(covered))
      continue;
    const RECT childArea = ClientArea(child);
    RECT inChild = Offset(covered, -child->rect.left - childArea.left, -child->rect.top - childArea.top);
    InvalidateWindow(child, &inChild, true, true);
  }
}

HRGN ShapedClip(const CWindow* window, const RECT& clip) {
  HRGN visible = CreateRectRgnIndirect(&clip);
  for (const CWindow* up = window; up != nullptr; up = up->parent) {
    if (up->shape == nullptr)
      continue;
    HRGN shape = CopyRegion(up->shape);
    const POINT at = OriginOnTopSurface(up);
    OffsetRgn(shape, at.x, at.y);
    CombineRgn(visible, visible, shape, RGN_AND);
    DeleteObject(shape);
  }
  return visible;
}

void DrawFrame(CWindow* window) {
  CWindow* top = TopLevelOf(window);
  const POINT origin = OriginOnTopSurface(window);
  HRGN visible = ShapedClip(window, VisibleClipOnTopSurface(window, true));
  const CRegion clip = *RegionOf(visible);
  DeleteObject(visible);
  const LONG width = window->rect.right - window->rect.left;
  const LONG height = window->rect.bottom - window->rect.top;
  CSurface& surface = top->surface;
  const RECT outer{origin.x, origin.y, origin.x + width, origin.y + height};
  RECT inner = outer;
  if (window->style & (WS_BORDER | WS_DLGFRAME)) {
    FillOnSurface(surface, RECT{outer.left, outer.top, outer.right, outer.top + 1}, clip, COLOR_WINDOWFRAME);
    FillOnSurface(surface, RECT{outer.left, outer.bottom - 1, outer.right, outer.bottom}, clip, COLOR_WINDOWFRAME);
    FillOnSurface(surface, RECT{outer.left, outer.top, outer.left + 1, outer.bottom}, clip, COLOR_WINDOWFRAME);
    FillOnSurface(surface, RECT{outer.right - 1, outer.top, outer.right, outer.bottom}, clip, COLOR_WINDOWFRAME);
    inner = RECT{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
  }
  if ((window->style & WS_CAPTION) == WS_CAPTION) {
    const LONG caption = GetSystemMetrics(SM_CYCAPTION);
    const bool active = window->parent == nullptr && GetActiveWindow() == window->handle;
    RECT bar{inner.left, inner.top, inner.right, inner.top + caption};
    FillOnSurface(surface, bar, clip, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const RECT button = CaptionButtonArea(window);
    if (!Empty(button)) {
      const RECT onSurface{origin.x + button.left, origin.y + button.top, origin.x + button.right,
                           origin.y + button.bottom};
      DrawCaptionButton(surface, onSurface, clip, window->captionButton);
      bar.right = onSurface.left;
    }
    DrawCaptionText(surface, bar, clip, window->title, active);
    inner.top += caption;
  }
  if (window->exStyle & WS_EX_CLIENTEDGE) {
    FillOnSurface(surface, RECT{inner.left, inner.top, inner.right, inner.top + 1}, clip, COLOR_BTNSHADOW);
    FillOnSurface(surface, RECT{inner.left, inner.top, inner.left + 1, inner.bottom}, clip, COLOR_BTNSHADOW);
    FillOnSurface(surface, RECT{inner.left, inner.bottom - 1, inner.right, inner.bottom}, clip, COLOR_BTNHIGHLIGHT);
    FillOnSurface(surface, RECT{inner.right - 1, inner.top, inner.right, inner.bottom}, clip, COLOR_BTNHIGHLIGHT);
    FillOnSurface(surface, RECT{inner.left + 1, inner.top + 1, inner.right - 1, inner.top + 2}, clip, COLOR_3DDKSHADOW);
    FillOnSurface(surface, RECT{inner.left + 1, inner.top + 1, inner.left + 2, inner.bottom - 1}, clip, COLOR_3DDKSHADOW);
    FillOnSurface(surface, RECT{inner.left + 1, inner.bottom - 2, inner.right - 1, inner.bottom - 1}, clip, COLOR_3DLIGHT);
    FillOnSurface(surface, RECT{inner.right - 2, inner.top + 1, inner.right - 1, inner.bottom - 1}, clip, COLOR_3DLIGHT);
  }
  DrawScrollBars(window, surface, origin, clip);
  window->frameDirty = false;
}

RECT CaptionButtonArea(const CWindow* window) {
  if (window->captionButton.empty() || (window->style & WS_CAPTION) != WS_CAPTION)
    return RECT{0, 0, 0, 0};
  const LONG width = window->rect.right - window->rect.left;
  const LONG caption = GetSystemMetrics(SM_CYCAPTION);
  return RECT{std::max<LONG>(1, width - 1 - 2 * caption), 1, width - 1, 1 + caption};
}

BOOL SetCaptionButton(HWND window, LPCWSTR text, UINT command) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  found->captionButton = text != nullptr ? text : u"";
  found->captionCommand = command;
  found->frameDirty = true;
  NotePaint(found);
  ScreenChanged(found);
  return TRUE;
}

BOOL GetCaptionButtonRect(HWND window, LPRECT rect) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr || rect == nullptr)
    return FALSE;
  const RECT area = CaptionButtonArea(found);
  if (Empty(area)) {
    *rect = area;
    return FALSE;
  }
  const POINT origin = WindowOriginOnScreen(found);
  *rect = RECT{origin.x + area.left, origin.y + area.top, origin.x + area.right, origin.y + area.bottom};
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  UserGuard guard(UserLock());
  if (window == nullptr || window == kDesktop) {
    for (CWindow* top : TopLevelWindows())
      InvalidateWindow(top, nullptr, erase != FALSE, true);
    return TRUE;
  }
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  InvalidateWindow(found, rect, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  Validate(found, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  if (rect != nullptr)
    *rect = Empty(found->update) ? RECT{0, 0, 0, 0} : found->update;
  return Empty(found->update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  bool frame = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr || paint == nullptr)
      return nullptr;
    frame = found->frameDirty;
    found->frameDirty = false;
  }
  if (frame)
    SendMessageW(window, WM_NCPAINT, 1, 0);
  HDC dc = nullptr;
  bool erase = false;
  RECT part{};
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr)
      return nullptr;
    part = Empty(found->update) ? RECT{0, 0, 0, 0} : found->update;
    erase = found->erase;
    Validate(found, nullptr);
    dc = MakeDC(found, false, &part);
  }
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = part;
  paint->fErase = TRUE;
  if (erase && !Empty(part))
    paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr)
    return FALSE;
  DeleteSurfaceDC(paint->hdc);
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  ScreenChanged(found);
  return TRUE;
}

HDC GetDC(HWND window) {
  UserGuard guard(UserLock());
  if (window == nullptr || window == kDesktop) {
    CSurface& scratch = ScreenScratch();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (scratch.Width() != width || scratch.Height() != height)
      scratch.Resize(width, height);
    return CreateSurfaceDC(&scratch, POINT{0, 0}, RECT{0, 0, width, height});
  }
  CWindow* found = CheckedWindow(window);
  return found != nullptr ? MakeDC(found, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND window) {
  UserGuard guard(UserLock());
  if (window == nullptr || window == kDesktop)
    return GetDC(nullptr);
  CWindow* found = CheckedWindow(window);
  return found != nullptr ? MakeDC(found, true, nullptr) : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
  if (!DeleteSurfaceDC(dc))
    return 0;
  UserGuard guard(UserLock());
  if (CWindow* found = WindowOf(window))
    ScreenChanged(found);
  return 1;
}

BOOL UpdateWindow(HWND window) {
  bool paint = false;
  bool frame = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    if (!IsReallyVisible(found))
      return TRUE;
    paint = !Empty(found->update) || found->internalPaint;
    frame = found->frameDirty;
    if (frame && !paint)
      found->frameDirty = false;
  }
  if (paint)
    SendMessageW(window, WM_PAINT, 0, 0);
  else if (frame)
    SendMessageW(window, WM_NCPAINT, 1, 0);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  std::vector<HWND> updates;
  {
    UserGuard guard(UserLock());
    std::vector<CWindow*> targets;
    if (window == nullptr || window == kDesktop) {
      targets = TopLevelWindows();
      rect = nullptr;
    } else {
      CWindow* found = CheckedWindow(window);
      if (found == nullptr)
        return FALSE;
      targets.push_back(found);
    }
    for (CWindow* target : targets) {
      if (flags & RDW_INVALIDATE)
        InvalidateWindow(target, rect, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0);
      if (flags & RDW_INTERNALPAINT) {
        target->internalPaint = true;
        NotePaint(target);
      }
      if (flags & RDW_VALIDATE) {
        Validate(target, rect);
        if (flags & RDW_NOFRAME)
          target->frameDirty = false;
      }
      if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        std::vector<CWindow*> all;
        struct Walk {
          static void Down(CWindow* w, std::vector<CWindow*>& out, bool children) {
            out.push_back(w);
            if (children)
              for (CWindow* c : w->children)
                Down(c, out, children);
          }
        };
        Walk::Down(target, all, (flags & RDW_ALLCHILDREN) != 0);
        for (CWindow* each : all)
          updates.push_back(each->handle);
      }
    }
  }
  for (HWND each : updates)
    UpdateWindow(each);
  return TRUE;
}
