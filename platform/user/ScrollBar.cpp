#include "platform/user/ScrollBar.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTree.h"

namespace {

// The delays of a held arrow or track: the first repeat, then each next.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 50;
constexpr UINT_PTR kRepeatTimer = 0xFFF0;

enum class EPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Where the parts of a bar lie along its axis, in window coordinates.
struct SBarGeometry {
  RECT rect{};
  bool vertical = true;
  int start = 0;  // the bar's first pixel along the axis
  int end = 0;
  int arrow = 0;  // each arrow's length
  int trackStart = 0;
  int trackEnd = 0;
  bool hasThumb = false;
  int thumbStart = 0;
  int thumbEnd = 0;
};

// The pointer's hold on a bar; at most one, as the capture is one.
struct STrack {
  HWND window = nullptr;
  int bar = SB_VERT;
  EPart part = EPart::None;
  int grab = 0;  // the pointer's distance from the thumb's start
  POINT last{};  // the pointer in window coordinates
};

STrack g_track;  // user lock held

bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

int LastPosition(const SScrollData& data) {
  const int span = data.page > 0 ? static_cast<int>(data.page) - 1 : 0;
  return std::max(data.minimum, data.maximum - span);
}

bool CanScroll(const SScrollData& data) {
  return LastPosition(data) > data.minimum;
}

bool Enabled(const CWindow* window, const SScrollData& data) {
  return CanScroll(data) && (window->style & WS_DISABLED) == 0 &&
         data.disabledArrows != ESB_DISABLE_BOTH;
}

DWORD StyleBit(int bar) {
  return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

SBarGeometry Geometry(const CWindow* window, int bar) {
  SBarGeometry g;
  g.rect = ScrollBarRect(window, bar);
  g.vertical = bar == SB_VERT;
  g.start = g.vertical ? g.rect.top : g.rect.left;
  g.end = g.vertical ? g.rect.bottom : g.rect.right;
  const int across = g.vertical ? g.rect.right - g.rect.left : g.rect.bottom - g.rect.top;
  const int length = g.end - g.start;
  g.arrow = std::min(across, length / 2);
  g.trackStart = g.start + g.arrow;
  g.trackEnd = g.end - g.arrow;
  const SScrollData& data = window->scroll[bar];
  if (!Enabled(window, data))
    return g;
  const int track = g.trackEnd - g.trackStart;
  const int smallest = std::max(across / 2, 4);
  const int range = data.maximum - data.minimum + 1;
  int thumb =
      data.page > 0 ? static_cast<int>(static_cast<int64_t>(track) * data.page / range) : across;
  thumb = std::max(thumb, smallest);
  if (thumb > track)
    return g;
  const int last = LastPosition(data);
  const int along = data.minimum == last
                        ? 0
                        : static_cast<int>(static_cast<int64_t>(track - thumb) *
                                           (data.position - data.minimum) / (last - data.minimum));
  g.hasThumb = true;
  g.thumbStart = g.trackStart + along;
  g.thumbEnd = g.thumbStart + thumb;
  return g;
}

EPart PartAt(const SBarGeometry& g, POINT point) {
  const int at = g.vertical ? point.y : point.x;
  if (at < g.trackStart)
    return EPart::LineUp;
  if (at >= g.trackEnd)
    return EPart::LineDown;
  if (!g.hasThumb)
    return EPart::None;
  if (at < g.thumbStart)
    return EPart::PageUp;
  if (at >= g.thumbEnd)
    return EPart::PageDown;
  return EPart::Thumb;
}

WORD CodeOf(EPart part) {
  switch (part) {
    case EPart::LineUp:
      return SB_LINEUP;
    case EPart::PageUp:
      return SB_PAGEUP;
    case EPart::PageDown:
      return SB_PAGEDOWN;
    case EPart::LineDown:
      return SB_LINEDOWN;
    default:
      return SB_ENDSCROLL;
  }
}

// The arrow of a part refuses the pointer when it is disabled.
bool Refused(const SScrollData& data, EPart part) {
  if (part == EPart::LineUp || part == EPart::PageUp)
    return (data.disabledArrows & ESB_DISABLE_LTUP) != 0;
  if (part == EPart::LineDown || part == EPart::PageDown)
    return (data.disabledArrows & ESB_DISABLE_RTDN) != 0;
  return false;
}

// The position a thumb whose start is at `start` stands for.
int PositionOfThumb(const CWindow* window, int bar, const SBarGeometry& g, int start) {
  const SScrollData& data = window->scroll[bar];
  const int free = (g.trackEnd - g.trackStart) - (g.thumbEnd - g.thumbStart);
  const int last = LastPosition(data);
  if (free <= 0)
    return data.minimum;
  const int along = std::clamp(start - g.trackStart, 0, free);
  return data.minimum +
         static_cast<int>((static_cast<int64_t>(along) * (last - data.minimum) + free / 2) / free);
}

POINT ToWindow(const CWindow* window, LPARAM screenPoint) {
  const POINT origin = WindowOriginOnScreen(window);
  return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(screenPoint))) - origin.x,
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(screenPoint))) - origin.y};
}

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void SendScroll(HWND window, int bar, WORD code, int position) {
  SendMessageW(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

void RepeatTimer(HWND window, UINT, UINT_PTR, DWORD) {
  int bar = SB_VERT;
  WORD code = SB_ENDSCROLL;
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr || g_track.window != window || g_track.part == EPart::Thumb ||
        g_track.part == EPart::None) {
      KillTimer(window, kRepeatTimer);
      return;
    }
    // Repeats only while the pointer stays on the part it went down on
    // (the track's part moves as the thumb does).
    const SBarGeometry g = Geometry(found, g_track.bar);
    if (!Contains(g.rect, g_track.last) || PartAt(g, g_track.last) != g_track.part)
      return;
    bar = g_track.bar;
    code = CodeOf(g_track.part);
  }
  SetTimer(window, kRepeatTimer, kNextRepeat, RepeatTimer);
  SendScroll(window, bar, code, 0);
}

void Redraw(CWindow* window) {
  if (!IsReallyVisible(window))
    return;
  window->frameDirty = true;
  NotePaint(window);
}

// User lock held: the bars the frame should reserve after a change of
// scroll information; answers whether the style changed.
bool FollowScrollability(CWindow* window, int bar) {
  const SScrollData& data = window->scroll[bar];
  const DWORD bit = StyleBit(bar);
  const bool want = CanScroll(data) || (data.disableNoScroll && (window->style & bit) != 0);
  const bool has = (window->style & bit) != 0;
  if (want == has)
    return false;
  window->style = want ? (window->style | bit) : (window->style & ~bit);
  return true;
}

void ApplyFrame(HWND window) {
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool BarIndex(int bar) {
  return bar == SB_VERT || bar == SB_HORZ;
}

// A filled triangle pointing along the axis (towards the start when `up`).
void DrawArrowGlyph(CSurface& surface, const RECT& box, bool vertical, bool up, const CRegion& clip,
                    COLORREF colour) {
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  const int size = std::max(2, std::min(width, height) / 4);
  const int cx = box.left + width / 2;
  const int cy = box.top + height / 2;
  for (int row = 0; row < size; ++row) {
    const int half = up ? row : size - 1 - row;
    RECT line{};
    if (vertical) {
      const int y = cy - size / 2 + row;
      line = RECT{cx - half, y, cx + half + 1, y + 1};
    } else {
      const int x = cx - size / 2 + row;
      line = RECT{x, cy - half, x + 1, cy + half + 1};
    }
    FillClipped(surface, line, clip, colour);
  }
}

void DrawButton(CSurface& surface, const RECT& box, const CRegion& clip) {
  FillClipped(surface, box, clip, GetSysColor(COLOR_BTNFACE));
  const COLORREF edge = GetSysColor(COLOR_BTNSHADOW);
  FillClipped(surface, RECT{box.left, box.top, box.right, box.top + 1}, clip, edge);
  FillClipped(surface, RECT{box.left, box.bottom - 1, box.right, box.bottom}, clip, edge);
  FillClipped(surface, RECT{box.left, box.top, box.left + 1, box.bottom}, clip, edge);
  FillClipped(surface, RECT{box.right - 1, box.top, box.right, box.bottom}, clip, edge);
}

RECT AlongRect(const SBarGeometry& g, int from, int to) {
  return g.vertical ? RECT{g.rect.left, from, g.rect.right, to}
                    : RECT{from, g.rect.top, to, g.rect.bottom};
}

RECT OnSurface(const RECT& r, POINT origin) {
  return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

}  // namespace

RECT ScrollBarRect(const CWindow* window, int bar) {
  if ((window->scrollBars & StyleBit(bar)) == 0)
    return RECT{0, 0, 0, 0};
  const RECT client = ClientArea(window);
  if (bar == SB_VERT)
    return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
                client.bottom};
  return RECT{client.left, client.bottom, client.right,
              client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void DrawScrollBars(CWindow* window, CSurface& surface, POINT origin, const CRegion& clip) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    const SBarGeometry g = Geometry(window, bar);
    if (Empty(g.rect))
      continue;
    const bool enabled = Enabled(window, window->scroll[bar]);
    FillClipped(surface, OnSurface(g.rect, origin), clip, GetSysColor(COLOR_SCROLLBAR));
    const RECT first = OnSurface(AlongRect(g, g.start, g.trackStart), origin);
    const RECT second = OnSurface(AlongRect(g, g.trackEnd, g.end), origin);
    DrawButton(surface, first, clip);
    DrawButton(surface, second, clip);
    const COLORREF glyph = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    DrawArrowGlyph(surface, first, g.vertical, true, clip, glyph);
    DrawArrowGlyph(surface, second, g.vertical, false, clip, glyph);
    if (g.hasThumb)
      DrawButton(surface, OnSurface(AlongRect(g, g.thumbStart, g.thumbEnd), origin), clip);
  }
  if ((window->scrollBars & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL)) {
    const RECT v = ScrollBarRect(window, SB_VERT);
    const RECT h = ScrollBarRect(window, SB_HORZ);
    FillClipped(surface, OnSurface(RECT{v.left, h.top, v.right, h.bottom}, origin), clip,
                GetSysColor(COLOR_BTNFACE));
  }
}

LRESULT ScrollBarHit(const CWindow* window, POINT screen) {
  const POINT origin = WindowOriginOnScreen(window);
  const POINT at{screen.x - origin.x, screen.y - origin.y};
  if (Contains(ScrollBarRect(window, SB_VERT), at))
    return HTVSCROLL;
  if (Contains(ScrollBarRect(window, SB_HORZ), at))
    return HTHSCROLL;
  return HTNOWHERE;
}

LRESULT ScrollTrackHit(const CWindow* window) {
  if (g_track.window != window->handle || g_track.part == EPart::None)
    return HTNOWHERE;
  return g_track.bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
}

LRESULT ScrollBarPointer(HWND window, UINT message, WPARAM hit, LPARAM screenPoint) {
  if (hit != static_cast<WPARAM>(HTVSCROLL) && hit != static_cast<WPARAM>(HTHSCROLL))
    return 0;
  const int bar = hit == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ;
  WORD code = SB_ENDSCROLL;
  int position = 0;
  bool send = false;
  bool end = false;
  bool thumbEnd = false;
  bool startRepeat = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return 0;
    const POINT at = ToWindow(found, screenPoint);
    SScrollData& data = found->scroll[bar];
    const SBarGeometry g = Geometry(found, bar);
    if (message == WM_NCLBUTTONDOWN) {
      if (!Enabled(found, data))
        return 0;
      const EPart part = PartAt(g, at);
      if (part == EPart::None || Refused(data, part))
        return 0;
      g_track = STrack{window, bar, part, (g.vertical ? at.y : at.x) - g.thumbStart, at};
      data.trackPosition = data.position;
      if (part == EPart::Thumb) {
        code = SB_THUMBTRACK;
        position = data.position;
      } else {
        code = CodeOf(part);
        startRepeat = true;
      }
      send = part != EPart::Thumb;
    } else if (g_track.window == window && g_track.bar == bar && g_track.part != EPart::None) {
      g_track.last = at;
      if (g_track.part == EPart::Thumb && g.hasThumb) {
        const int start = (g.vertical ? at.y : at.x) - g_track.grab;
        const int now = PositionOfThumb(found, bar, g, start);
        if (message == WM_NCMOUSEMOVE && now != data.trackPosition) {
          data.trackPosition = now;
          code = SB_THUMBTRACK;
          position = now;
          send = true;
        }
        if (message == WM_NCLBUTTONUP) {
          data.trackPosition = now;
          position = now;
          thumbEnd = true;
        }
      }
      if (message == WM_NCLBUTTONUP) {
        end = true;
        g_track = STrack{};
      }
    } else {
      return 0;
    }
  }
  if (message == WM_NCLBUTTONDOWN)
    SetCapture(window);
  if (startRepeat)
    SetTimer(window, kRepeatTimer, kFirstRepeat, RepeatTimer);
  if (send)
    SendScroll(window, bar, code, position);
  if (end) {
    KillTimer(window, kRepeatTimer);
    if (GetCapture() == window)
      ReleaseCapture();
    if (thumbEnd)
      SendScroll(window, bar, SB_THUMBPOSITION, position);
    SendScroll(window, bar, SB_ENDSCROLL, 0);
  }
  return 0;
}

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  bool restyled = false;
  int position = 0;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return 0;
    if (info == nullptr || !BarIndex(bar)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    SScrollData& data = found->scroll[bar];
    const SScrollData before = data;
    if (info->fMask & SIF_RANGE) {
      data.minimum = info->nMin;
      data.maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
      data.page = info->nPage;
    const int64_t size = static_cast<int64_t>(data.maximum) - data.minimum + 1;
    if (static_cast<int64_t>(data.page) > size)
      data.page = static_cast<UINT>(size);
    if (info->fMask & SIF_POS)
      data.position = info->nPos;
    data.position = std::clamp(data.position, data.minimum, LastPosition(data));
    data.everSet = true;
    data.disableNoScroll = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    if (g_track.window != window || g_track.bar != bar || g_track.part != EPart::Thumb)
      data.trackPosition = data.position;
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
      restyled = FollowScrollability(found, bar);
    position = data.position;
    const bool changed = before.minimum != data.minimum || before.maximum != data.maximum ||
                         before.page != data.page || before.position != data.position;
    if (redraw && changed && !restyled)
      Redraw(found);
  }
  if (restyled)
    ApplyFrame(window);
  return position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  if (info == nullptr || !BarIndex(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SScrollData& data = found->scroll[bar];
  if (!data.everSet && (found->style & StyleBit(bar)) == 0) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  if (info->fMask & SIF_RANGE) {
    info->nMin = data.minimum;
    info->nMax = data.maximum;
  }
  if (info->fMask & SIF_PAGE)
    info->nPage = data.page;
  if (info->fMask & SIF_POS)
    info->nPos = data.position;
  if (info->fMask & SIF_TRACKPOS)
    info->nTrackPos = data.trackPosition;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  SCROLLINFO before{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &before))
    before.nPos = 0;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return before.nPos;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return BarIndex(bar) ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  const BOOL known = GetScrollInfo(window, bar, &info);
  if (minimum != nullptr)
    *minimum = known ? info.nMin : 0;
  if (maximum != nullptr)
    *maximum = known ? info.nMax : 0;
  return known;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    DWORD bits = 0;
    if (bar == SB_VERT || bar == SB_BOTH)
      bits |= WS_VSCROLL;
    if (bar == SB_HORZ || bar == SB_BOTH)
      bits |= WS_HSCROLL;
    if (bits == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const DWORD style = show ? (found->style | bits) : (found->style & ~bits);
    if (style == found->style && (found->scrollBars & bits) == (style & bits))
      return TRUE;
    found->style = style;
  }
  ApplyFrame(window);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return FALSE;
  bool changed = false;
  for (int each : {SB_HORZ, SB_VERT}) {
    if (static_cast<int>(bar) != each && bar != static_cast<UINT>(SB_BOTH))
      continue;
    SScrollData& data = found->scroll[each];
    changed = changed || data.disabledArrows != (arrows & ESB_DISABLE_BOTH);
    data.disabledArrows = arrows & ESB_DISABLE_BOTH;
  }
  if (changed)
    Redraw(found);
  return changed ? TRUE : FALSE;
}
