// The trackbar: range and position, geometry, drawing, taps, drags and keys.
#include "platform/controls/Trackbar.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr LRESULT kWantArrows = 0x0001;  // WM_GETDLGCODE
constexpr int kChannel = 4;               // the channel's thickness
constexpr int kTick = 3;

enum class EDrag { None, Thumb, Channel };

class CTrackbar {
public:
  explicit CTrackbar(HWND window) : m_window(window) {}
  static CTrackbar* Of(HWND window) { return reinterpret_cast<CTrackbar*>(GetWindowLongPtrW(window, 0)); }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  bool Vertical() const { return (GetWindowLongW(m_window, GWL_STYLE) & TBS_VERT) != 0; }
  // Lengths along the channel and across it.
  int Length() const {
    RECT client{};
    GetClientRect(m_window, &client);
    return Vertical() ? client.bottom : client.right;
  }
  int Breadth() const {
    RECT client{};
    GetClientRect(m_window, &client);
    return Vertical() ? client.right : client.bottom;
  }
  int First() const { return kTrackbarMargin + kTrackbarThumb / 2; }
  int Last() const { return std::max(First(), Length() - kTrackbarMargin - kTrackbarThumb / 2); }
  int Offset(int position) const {
    if (m_max <= m_min)
      return First();
    return First() + static_cast<int>(static_cast<long long>(position - m_min) * (Last() - First()) / (m_max - m_min));
  }
  int PositionAt(int offset) const {
    if (Last() <= First())
      return m_min;
    const long long span = static_cast<long long>(m_max) - m_min;
    const long long at = std::clamp(offset, First(), Last()) - First();
    return m_min + static_cast<int>((at * span + (Last() - First()) / 2) / (Last() - First()));
  }
  // A rectangle given along and across the channel, in client terms.
  RECT Oriented(int alongStart, int alongEnd, int acrossStart, int acrossEnd) const {
    return Vertical() ? RECT{acrossStart, alongStart, acrossEnd, alongEnd} : RECT{alongStart, acrossStart, alongEnd, acrossEnd};
  }
  int ChannelTop() const { return std::max(0, Breadth() / 2 - kChannel / 2 - 2); }
  RECT ChannelRect() const { return Oriented(First(), Last(), ChannelTop(), ChannelTop() + kChannel); }
  RECT ThumbRect() const {
    const int at = Offset(m_position);
    const int top = std::max(0, ChannelTop() - 6);
    return Oriented(at - kTrackbarThumb / 2, at + kTrackbarThumb / 2, top, ChannelTop() + kChannel + 6);
  }
  void SetPosition(int position) {
    position = std::clamp(position, m_min, m_max);
    if (position != m_position) {
      m_position = position;
      InvalidateRect(m_window, nullptr, TRUE);
    }
  }
  void SetRange(int low, int high, bool redraw) {
    m_min = low;
    m_max = std::max(low, high);
    m_position = std::clamp(m_position, m_min, m_max);
    if (redraw)
      InvalidateRect(m_window, nullptr, TRUE);
  }
  void Notify(WORD code) {
    HWND parent = GetParent(m_window);
    if (parent == nullptr)
      return;
    const WORD position = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? static_cast<WORD>(m_position) : 0;
    SendMessageW(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                 reinterpret_cast<LPARAM>(m_window));
  }
  void Move(WORD code, int position) {
    SetPosition(position);
    Notify(code);
  }
  int Along(LPARAM lParam) const {
    return Vertical() ? static_cast<SHORT>(HIWORD(lParam)) : static_cast<SHORT>(LOWORD(lParam));
  }
  void PointerDown(LPARAM lParam);
  void PointerMove(LPARAM lParam);
  void PointerUp();
  bool Key(WPARAM key);
  void Paint(HDC dc);

  HWND m_window;
  int m_min = 0;
  int m_max = 100;
  int m_position = 0;
  int m_line = 1;
  int m_page = 20;
  int m_frequency = 1;
  EDrag m_drag = EDrag::None;
  int m_grab = 0;  // where on the thumb the pen took it
  bool m_keyMoved = false;
};

void CTrackbar::PointerDown(LPARAM lParam) {
  SetFocus(m_window);
  const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  const RECT thumb = ThumbRect();
  SetCapture(m_window);
  if (p.x >= thumb.left && p.x < thumb.right && p.y >= thumb.top && p.y < thumb.bottom) {
    m_drag = EDrag::Thumb;
    m_grab = Along(lParam) - Offset(m_position);
    return;
  }
  m_drag = EDrag::Channel;
  if (Along(lParam) < Offset(m_position))
    Move(TB_PAGEUP, m_position - m_page);
  else
    Move(TB_PAGEDOWN, m_position + m_page);
}

void CTrackbar::PointerMove(LPARAM lParam) {
  if (m_drag != EDrag::Thumb)
    return;
  const int position = PositionAt(Along(lParam) - m_grab);
  if (position != m_position)
    Move(TB_THUMBTRACK, position);
}

void CTrackbar::PointerUp() {
  const EDrag drag = m_drag;
  m_drag = EDrag::None;
  if (GetCapture() == m_window)
    ReleaseCapture();
  HWND self = m_window;
  if (drag == EDrag::Thumb)
    Notify(TB_THUMBPOSITION);
  // The parent may have destroyed the trackbar meanwhile.
  if (drag != EDrag::None && IsWindow(self))
    Notify(TB_ENDTRACK);
}

bool CTrackbar::Key(WPARAM key) {
  // Noted before the parent hears of the move (it may destroy the trackbar).
  const bool moves = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR ||
                     key == VK_NEXT || key == VK_HOME || key == VK_END;
  if (moves)
    m_keyMoved = true;
  switch (key) {
  case VK_LEFT:
  case VK_UP:
    Move(TB_LINEUP, m_position - m_line);
    return true;
  case VK_RIGHT:
  case VK_DOWN:
    Move(TB_LINEDOWN, m_position + m_line);
    return true;
  case VK_PRIOR:
    Move(TB_PAGEUP, m_position - m_page);
    return true;
  case VK_NEXT:
    Move(TB_PAGEDOWN, m_position + m_page);
    return true;
  case VK_HOME:
    Move(TB_TOP, m_min);
    return true;
  case VK_END:
    Move(TB_BOTTOM, m_max);
    return true;
  default:
    return false;
  }
}

void CTrackbar::Paint(HDC dc) {
  RECT client{};
  GetClientRect(m_window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT channel = ChannelRect();
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE));
  const RECT thumb = ThumbRect();
  if ((style & TBS_NOTICKS) == 0) {
    HBRUSH text = GetSysColorBrush(COLOR_BTNTEXT);
    const int top = (Vertical() ? thumb.right : thumb.bottom) + 2;
    auto tick = [&](int position) {
      const int at = Offset(position);
      RECT mark = Oriented(at, at + 1, top, top + kTick);
      FillRect(dc, &mark, text);
    };
    tick(m_min);
    if ((style & TBS_AUTOTICKS) && m_frequency > 0)
      for (long long position = static_cast<long long>(m_min) + m_frequency; position < m_max; position += m_frequency)
        tick(static_cast<int>(position));
    tick(m_max);
  }
  RECT knob = thumb;
  FillRect(dc, &knob, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &knob, EDGE_RAISED, BF_RECT);
}

LRESULT CTrackbar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_GETDLGCODE:
    return kWantArrows;
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    Paint(dc);
    EndPaint(m_window, &paint);
    return 0;
  }
  case WM_SIZE:
    InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    PointerDown(lParam);
    return 0;
  case WM_MOUSEMOVE:
    PointerMove(lParam);
    return 0;
  case WM_LBUTTONUP:
    PointerUp();
    return 0;
  case WM_CAPTURECHANGED:
    if (m_drag != EDrag::None && reinterpret_cast<HWND>(lParam) != m_window)
      m_drag = EDrag::None;
    return 0;
  case WM_KEYDOWN:
    Key(wParam);
    return 0;
  case WM_KEYUP:
    if (m_keyMoved) {
      m_keyMoved = false;
      Notify(TB_ENDTRACK);
    }
    return 0;
  case TBM_GETPOS:
    return m_position;
  case TBM_GETRANGEMIN:
    return m_min;
  case TBM_GETRANGEMAX:
    return m_max;
  case TBM_SETPOS:
    SetPosition(static_cast<int>(lParam));
    return 0;
  case TBM_SETRANGE:
    SetRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), wParam != 0);
    return 0;
  case TBM_SETRANGEMIN:
    SetRange(static_cast<int>(lParam), std::max(m_max, static_cast<int>(lParam)), wParam != 0);
    return 0;
  case TBM_SETRANGEMAX:
    SetRange(std::min(m_min, static_cast<int>(lParam)), static_cast<int>(lParam), wParam != 0);
    return 0;
  case TBM_SETTICFREQ:
    m_frequency = std::max(1, static_cast<int>(wParam));
    InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case TBM_GETNUMTICS: {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE));
    if (style & TBS_NOTICKS)
      return 0;
    if ((style & TBS_AUTOTICKS) == 0 || m_max == m_min)
      return m_max == m_min ? 1 : 2;
    return 1 + (static_cast<long long>(m_max) - m_min - 1) / m_frequency + 1;
  }
  case TBM_SETPAGESIZE: {
    const int old = m_page;
    m_page = static_cast<int>(lParam);
    return old;
  }
  case TBM_GETPAGESIZE:
    return m_page;
  case TBM_SETLINESIZE: {
    const int old = m_line;
    m_line = static_cast<int>(lParam);
    return old;
  }
  case TBM_GETLINESIZE:
    return m_line;
  case TBM_GETTHUMBRECT:
  case TBM_GETCHANNELRECT:
    if (lParam != 0)
      *reinterpret_cast<RECT*>(lParam) = message == TBM_GETTHUMBRECT ? ThumbRect() : ChannelRect();
    return 0;
  default:
    return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<CTrackbar>(window, message, wParam, lParam);
}


BOOL RegisterTrackbarClass(HINSTANCE) { return RegisterControlClasses(); }

BOOL UnregisterTrackbarClass(HINSTANCE instance) { return UnregisterClassW(kTrackbarClass, instance); }
