// The one-band rebar: the band's child, its layout and the messages it
// passes on to the parent.
#include "platform/controls/ReBar.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/Error.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

class CReBar {
public:
  explicit CReBar(HWND window) : m_window(window) {}
  static CReBar* Of(HWND window) { return reinterpret_cast<CReBar*>(GetWindowLongPtrW(window, 0)); }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  bool Vertical() const { return (GetWindowLongW(m_window, GWL_STYLE) & CCS_VERT) != 0; }
  int Gripper() const { return (m_band.fStyle & RBBS_NOGRIPPER) ? 0 : kReBarGripper; }
  int Thickness() const;
  void SizeBar();
  void PlaceChild();
  LRESULT SetBand(const REBARBANDINFOW* info, bool insert);
  void Paint(HDC dc);

  HWND m_window;
  bool m_hasBand = false;
  REBARBANDINFOW m_band{};
};

int CReBar::Thickness() const {
  if (!m_hasBand)
    return 0;
  int thickness = static_cast<int>(Vertical() ? m_band.cxMinChild : m_band.cyMinChild);
  if ((m_band.fStyle & RBBS_VARIABLEHEIGHT) && m_band.hwndChild != nullptr && IsWindow(m_band.hwndChild)) {
    RECT child{};
    GetWindowRect(m_band.hwndChild, &child);
    thickness = std::max(thickness, static_cast<int>(Vertical() ? child.right - child.left : child.bottom - child.top));
  }
  return thickness;
}

void CReBar::SizeBar() {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE));
  if (style & CCS_NORESIZE)
    return;
  RECT window{};
  GetWindowRect(m_window, &window);
  HWND parent = GetParent(m_window);
  POINT origin{window.left, window.top};
  RECT parentClient{0, 0, window.right - window.left, window.bottom - window.top};
  if (parent != nullptr) {
    ScreenToClient(parent, &origin);
    GetClientRect(parent, &parentClient);
  }
  const int thickness = Thickness();
  int x = origin.x;
  int y = origin.y;
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  if (Vertical()) {
    width = thickness;
    if ((style & CCS_NOPARENTALIGN) == 0) {
      x = 0;
      y = 0;
      height = parentClient.bottom;
    }
  } else {
    height = thickness;
    if ((style & CCS_NOPARENTALIGN) == 0) {
      x = 0;
      width = parentClient.right;
      if ((style & CCS_NOMOVEY) == 0)
        y = (style & CCS_BOTTOM) == CCS_BOTTOM ? parentClient.bottom - height : 0;
    }
  }
  SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReBar::PlaceChild() {
  if (!m_hasBand || m_band.hwndChild == nullptr || !IsWindow(m_band.hwndChild))
    return;
  RECT client{};
  GetClientRect(m_window, &client);
  const int grip = Gripper();
  int x = 0;
  int y = 0;
  int width = client.right;
  int height = client.bottom;
  if (Vertical()) {
    y = grip;
    height = std::max(0, height - grip);
    width = std::max(width, static_cast<int>(m_band.cyMinChild));
    height = std::max(height, static_cast<int>(m_band.cxMinChild));
  } else {
    x = grip;
    width = std::max(0, width - grip);
    width = std::max(width, static_cast<int>(m_band.cxMinChild));
    height = std::max(height, static_cast<int>(m_band.cyMinChild));
  }
  SetWindowPos(m_band.hwndChild, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CReBar::SetBand(const REBARBANDINFOW* info, bool insert) {
  if (info == nullptr || info->cbSize < offsetof(REBARBANDINFOW, cyChild) || (insert && m_hasBand) ||
      (!insert && !m_hasBand))
    return FALSE;
  if (insert)
    m_band = REBARBANDINFOW{};
  const UINT mask = info->fMask;
  if (mask & RBBIM_STYLE)
    m_band.fStyle = info->fStyle;
  if (mask & RBBIM_COLORS) {
    m_band.clrFore = info->clrFore;
    m_band.clrBack = info->clrBack;
  }
  if (mask & RBBIM_IMAGE)
    m_band.iImage = info->iImage;
  if (mask & RBBIM_CHILD) {
    if (m_band.hwndChild != nullptr && m_band.hwndChild != info->hwndChild && IsWindow(m_band.hwndChild))
      ShowWindow(m_band.hwndChild, SW_HIDE);
    m_band.hwndChild = info->hwndChild;
    if (m_band.hwndChild != nullptr && GetParent(m_band.hwndChild) != m_window)
      SetParent(m_band.hwndChild, m_window);
  }
  if (mask & RBBIM_CHILDSIZE) {
    m_band.cxMinChild = info->cxMinChild;
    m_band.cyMinChild = info->cyMinChild;
  }
  if (mask & RBBIM_SIZE)
    m_band.cx = info->cx;
  if (mask & RBBIM_ID)
    m_band.wID = info->wID;
  if (mask & RBBIM_BACKGROUND)
    m_band.hbmBack = info->hbmBack;
  m_band.fMask |= mask;
  m_hasBand = true;
  SizeBar();
  PlaceChild();
  InvalidateRect(m_window, nullptr, TRUE);
  return TRUE;
}

void CReBar::Paint(HDC dc) {
  RECT client{};
  GetClientRect(m_window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (m_hasBand && Gripper() > 0) {
    RECT grip = Vertical() ? RECT{2, 2, client.right - 2, 5} : RECT{2, 2, 5, client.bottom - 2};
    DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
  }
}

LRESULT CReBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SIZE:
    PlaceChild();
    return 0;
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    Paint(dc);
    EndPaint(m_window, &paint);
    return 0;
  }
  case WM_COMMAND:
  case WM_NOTIFY:
    if (HWND parent = GetParent(m_window); parent != nullptr)
      return SendMessageW(parent, message, wParam, lParam);
    return 0;
  case RB_INSERTBANDW:
  case 0x0401:  // the narrow form of RB_INSERTBAND: the same record here
    if (static_cast<int>(static_cast<LONG_PTR>(wParam)) > 0 && !m_hasBand)
      return FALSE;
    return SetBand(reinterpret_cast<const REBARBANDINFOW*>(lParam), true);
  case RB_SETBANDINFOW:
    if (wParam != 0)
      return FALSE;
    return SetBand(reinterpret_cast<const REBARBANDINFOW*>(lParam), false);
  case RB_GETBANDINFOW: {
    auto* info = reinterpret_cast<REBARBANDINFOW*>(lParam);
    if (wParam != 0 || !m_hasBand || info == nullptr || info->cbSize < offsetof(REBARBANDINFOW, cyChild))
      return FALSE;
    const UINT mask = info->fMask;
    const UINT size = info->cbSize;
    REBARBANDINFOW band = m_band;
    band.cbSize = size;
    band.fMask = mask;
    band.lpText = info->lpText;
    band.cch = info->cch;
    if ((mask & RBBIM_TEXT) && band.lpText != nullptr && band.cch > 0)
      band.lpText[0] = 0;
    memcpy(info, &band, std::min<size_t>(size, sizeof band));
    return TRUE;
  }
  case RB_DELETEBAND:
    if (wParam != 0 || !m_hasBand)
      return FALSE;
    if (m_band.hwndChild != nullptr && IsWindow(m_band.hwndChild))
      ShowWindow(m_band.hwndChild, SW_HIDE);
    m_hasBand = false;
    m_band = REBARBANDINFOW{};
    SizeBar();
    InvalidateRect(m_window, nullptr, TRUE);
    return TRUE;
  case RB_GETBANDCOUNT:
    return m_hasBand ? 1 : 0;
  case RB_GETROWCOUNT:
    return m_hasBand ? 1 : 0;
  case RB_GETBARHEIGHT: {
    RECT client{};
    GetClientRect(m_window, &client);
    return Vertical() ? client.right : client.bottom;
  }
  default:
    return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ReBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<CReBar>(window, message, wParam, lParam);
}


BOOL RegisterReBarClass(HINSTANCE) { return RegisterControlClasses(); }

BOOL UnregisterReBarClass(HINSTANCE instance) { return UnregisterClassW(kReBarClass, instance); }
