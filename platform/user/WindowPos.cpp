// Visibility, positions, Z order and coordinates.
#include "platform/user/Window.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/Error.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowTree.h"

struct HDWP__ {
  std::vector<WINDOWPOS> positions;
};

namespace {

HWND const kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000));

std::mutex g_deferLock;
std::unordered_set<HDWP>& DeferLists() {
  static auto* lists = new std::unordered_set<HDWP>;
  return *lists;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (Empty(r))
    return RECT{0, 0, 0, 0};
  return r;
}

// User lock held: restacks the window as `insertAfter` asks; true when
// the order changed.
bool Restack(CWindow* window, HWND insertAfter) {
  std::vector<CWindow*>& siblings = SiblingsOf(window);
  const std::vector<CWindow*> before = siblings;
  if (insertAfter == HWND_TOPMOST) {
    if (window->parent == nullptr)
      window->exStyle |= WS_EX_TOPMOST;
    PlaceAtFront(window);
  } else if (insertAfter == HWND_NOTOPMOST) {
    window->exStyle &= ~WS_EX_TOPMOST;
    PlaceAtFront(window);
  } else if (insertAfter == HWND_TOP) {
    PlaceAtFront(window);
  } else if (insertAfter == HWND_BOTTOM) {
    if (window->parent == nullptr)
      window->exStyle &= ~WS_EX_TOPMOST;
    siblings.erase(std::find(siblings.begin(), siblings.end(), window));
    siblings.push_back(window);
  } else {
    CWindow* after = WindowOf(insertAfter);
    if (after == nullptr || after == window || SiblingsOf(after) != siblings)
      return false;
    siblings.erase(std::find(siblings.begin(), siblings.end(), window));
    siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, window);
  }
  return siblings != before;
}

}  // namespace

HWND ActiveWindowHandle();

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    const bool visible = (found->style & WS_VISIBLE) != 0;
    if (visible)
      position.flags &= ~SWP_SHOWWINDOW;
    else
      position.flags &= ~SWP_HIDEWINDOW;
    if (flags & SWP_NOMOVE) {
      position.x = found->rect.left;
      position.y = found->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      position.cx = found->rect.right - found->rect.left;
      position.cy = found->rect.bottom - found->rect.top;
    }
  }
  if ((position.flags & SWP_NOSENDCHANGING) == 0)
    SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  bool activate = false;
  bool hidActive = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr)
      return FALSE;
    const RECT oldRect = found->rect;
    const bool wasVisible = IsReallyVisible(found);
    const int cx = std::max(position.cx, 0);
    const int cy = std::max(position.cy, 0);
    const RECT newRect{position.x, position.y, position.x + cx, position.y + cy};
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = newRect.right - newRect.left != oldRect.right - oldRect.left ||
                       newRect.bottom - newRect.top != oldRect.bottom - oldRect.top;
    found->rect = newRect;
    if (sized && found->parent == nullptr)
      found->surface.Resize(cx, cy);
    bool restacked = false;
    if ((position.flags & SWP_NOZORDER) == 0)
      restacked = Restack(found, position.hwndInsertAfter);
    if (position.flags & SWP_SHOWWINDOW)
      found->style |= WS_VISIBLE;
    if (position.flags & SWP_HIDEWINDOW)
      found->style &= ~WS_VISIBLE;
    if (position.flags & SWP_FRAMECHANGED)
      found->scrollBars = found->style & (WS_VSCROLL | WS_HSCROLL);
    const bool nowVisible = IsReallyVisible(found);
    const bool changed = moved || sized || restacked || wasVisible != nowVisible ||
                         (position.flags & SWP_FRAMECHANGED) != 0;
    if (changed && (position.flags & SWP_NOREDRAW) == 0) {
      if (nowVisible)
        InvalidateWindow(found, nullptr, true, true);
      if (found->parent != nullptr && wasVisible && (moved || sized || !nowVisible)) {
        RECT area = oldRect;
        InvalidateWindow(found->parent, &area, true, false);
      }
    } else if (sized || (position.flags & SWP_FRAMECHANGED)) {
      // A new surface has nothing on it: paint it even without redraw.
      InvalidateWindow(found, nullptr, true, true);
    }
    ScreenChanged(found);
    activate = found->parent == nullptr && nowVisible && (position.flags & SWP_NOACTIVATE) == 0 &&
               (found->exStyle & WS_EX_NOACTIVATE) == 0;
    hidActive = !nowVisible && ActiveWindowHandle() == window;
  }
  SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (activate)
    SetActiveWindow(window);
  if (hidActive) {
    UserGuard guard(UserLock());
    if (CWindow* found = WindowOf(window))
      ActivateAnotherThan(found);
  }
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  bool wasVisible = false;
  bool child = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    wasVisible = (found->style & WS_VISIBLE) != 0;
    child = found->parent != nullptr;
  }
  const bool show = command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED &&
                    command != SW_SHOWMINNOACTIVE;
  const bool noActivate = child || command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || !show;
  if (show == wasVisible) {
    if (show && !noActivate && GetActiveWindow() != window)
      SetActiveWindow(window);
    return wasVisible ? TRUE : FALSE;
  }
  SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (noActivate)
    flags |= SWP_NOACTIVATE;
  SetWindowPos(window, nullptr, 0, 0, 0, 0, flags);
  return wasVisible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new HDWP__;
  list->positions.reserve(static_cast<size_t>(count));
  std::lock_guard<std::mutex> guard(g_deferLock);
  DeferLists().insert(list);
  return list;
}

HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  {
    std::lock_guard<std::mutex> guard(g_deferLock);
    if (DeferLists().count(positions) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  if (!IsWindow(window)) {
    std::lock_guard<std::mutex> guard(g_deferLock);
    DeferLists().erase(positions);
    delete positions;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  positions->positions.push_back(WINDOWPOS{window, insertAfter, x, y, width, height, flags});
  return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
  {
    std::lock_guard<std::mutex> guard(g_deferLock);
    if (DeferLists().erase(positions) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  std::unique_ptr<HDWP__> list(positions);
  BOOL all = TRUE;
  for (const WINDOWPOS& each : list->positions)
    if (!SetWindowPos(each.hwnd, each.hwndInsertAfter, each.x, each.y, each.cx, each.cy, each.flags))
      all = FALSE;
  return all;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (window == kDesktop) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    *rect = screen;
    return TRUE;
  }
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  const POINT origin = WindowOriginOnScreen(found);
  *rect = RECT{origin.x, origin.y, origin.x + (found->rect.right - found->rect.left),
               origin.y + (found->rect.bottom - found->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (window == kDesktop)
    return GetWindowRect(window, rect);
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  const RECT client = ClientArea(found);
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

namespace {
// The client origin on screen of a window, the desktop or null.
bool OriginOf(HWND window, POINT& origin) {
  if (window == nullptr || window == kDesktop) {
    origin = POINT{0, 0};
    return true;
  }
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return false;
  origin = ClientOriginOnScreen(found);
  return true;
}
}  // namespace

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  UserGuard guard(UserLock());
  POINT a{}, b{};
  if (!OriginOf(from, a) || !OriginOf(to, b))
    return 0;
  const LONG dx = a.x - b.x;
  const LONG dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  if (!IsWindow(window) || point == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MapWindowPoints(window, nullptr, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  if (!IsWindow(window) || point == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MapWindowPoints(nullptr, window, point, 1);
  return TRUE;
}

namespace {
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT ScreenRectOf(const CWindow* window) {
  const POINT origin = WindowOriginOnScreen(window);
  return RECT{origin.x, origin.y, origin.x + (window->rect.right - window->rect.left),
              origin.y + (window->rect.bottom - window->rect.top)};
}

bool Holds(const CWindow* window, POINT screen) {
  return Contains(ScreenRectOf(window), screen) && ShapeHolds(window, screen);
}

CWindow* Deepest(CWindow* window, POINT screen) {
  for (CWindow* child : window->children)
    if ((child->style & WS_VISIBLE) && (child->style & WS_DISABLED) == 0 && Holds(child, screen))
      return Deepest(child, screen);
  return window;
}
}  // namespace

bool ShapeHolds(const CWindow* window, POINT screen) {
  if (window->shape == nullptr)
    return true;
  const POINT origin = WindowOriginOnScreen(window);
  return PtInRegion(window->shape, screen.x - origin.x, screen.y - origin.y) != FALSE;
}

HWND WindowFromPoint(POINT point) {
  UserGuard guard(UserLock());
  for (CWindow* top : TopLevelWindows())
    if ((top->style & WS_VISIBLE) && Holds(top, point))
      return Deepest(top, point)->handle;
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(parent);
  if (found == nullptr)
    return nullptr;
  const RECT client = ClientArea(found);
  if (!Contains(RECT{0, 0, client.right - client.left, client.bottom - client.top}, clientPoint))
    return nullptr;
  for (CWindow* child : found->children) {
    if (!Contains(child->rect, clientPoint))
      continue;
    if (child->shape == nullptr ||
        PtInRegion(child->shape, clientPoint.x - child->rect.left, clientPoint.y - child->rect.top))
      return child->handle;
  }
  return parent;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  if (region != nullptr && RegionOf(region) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (found->shape != nullptr && found->shape != region)
    DeleteObject(found->shape);
  found->shape = region;
  if (redraw && IsReallyVisible(found)) {
    InvalidateWindow(found, nullptr, true, true);
    // What the old shape covered of the parent shows again.
    if (found->parent != nullptr) {
      RECT area = found->rect;
      InvalidateWindow(found->parent, &area, true, false);
    }
    ScreenChanged(found);
  }
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr || found->shape == nullptr)
    return RGN_ERROR;
  return CombineRgn(region, found->shape, nullptr, RGN_COPY);
}

// Geometry shared by the folder.

RECT FrameInsets(DWORD style, DWORD exStyle) {
  const LONG border = (style & (WS_BORDER | WS_DLGFRAME)) != 0 ? 1 : 0;
  const LONG edge = (exStyle & WS_EX_CLIENTEDGE) != 0 ? 2 : 0;
  const LONG caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  return RECT{border + edge, border + caption + edge, border + edge, border + edge};
}

RECT ClientArea(const CWindow* window) {
  const RECT insets = FrameInsets(window->style, window->exStyle);
  const LONG width = window->rect.right - window->rect.left;
  const LONG height = window->rect.bottom - window->rect.top;
  RECT client{insets.left, insets.top, width - insets.right, height - insets.bottom};
  if (window->scrollBars & WS_VSCROLL)
    client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (window->scrollBars & WS_HSCROLL)
    client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

POINT WindowOriginOnScreen(const CWindow* window) {
  if (window->parent == nullptr)
    return POINT{window->rect.left, window->rect.top};
  const POINT base = ClientOriginOnScreen(window->parent);
  return POINT{base.x + window->rect.left, base.y + window->rect.top};
}

POINT ClientOriginOnScreen(const CWindow* window) {
  const POINT origin = WindowOriginOnScreen(window);
  const RECT client = ClientArea(window);
  return POINT{origin.x + client.left, origin.y + client.top};
}

POINT OriginOnTopSurface(const CWindow* window) {
  const CWindow* top = window;
  while (top->parent != nullptr)
    top = top->parent;
  const POINT mine = WindowOriginOnScreen(window);
  return POINT{mine.x - top->rect.left, mine.y - top->rect.top};
}

RECT VisibleClipOnTopSurface(const CWindow* window, bool wholeWindow) {
  const POINT origin = OriginOnTopSurface(window);
  RECT clip{origin.x, origin.y, origin.x + (window->rect.right - window->rect.left),
            origin.y + (window->rect.bottom - window->rect.top)};
  if (!wholeWindow) {
    const RECT client = ClientArea(window);
    clip = RECT{origin.x + client.left, origin.y + client.top, origin.x + client.right, origin.y + client.bottom};
  }
  for (const CWindow* up = window->parent; up != nullptr; up = up->parent) {
    const POINT at = OriginOnTopSurface(up);
    const RECT client = ClientArea(up);
    clip = Intersect(clip, RECT{at.x + client.left, at.y + client.top, at.x + client.right, at.y + client.bottom});
  }
  return clip;
}
