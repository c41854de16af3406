// The tab control: its tabs, their layout and drawing, and selection by taps.
#include "platform/controls/TabControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/ImageList.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr int kPadX = 6;
constexpr int kPadY = 3;
constexpr int kImageGap = 3;

struct STab {
  std::u16string text;
  int image = -1;
  LPARAM data = 0;
  DWORD state = 0;
  RECT rect{};
};

class CTabControl {
public:
  explicit CTabControl(HWND window) : m_window(window) {}
  static CTabControl* Of(HWND window) { return reinterpret_cast<CTabControl*>(GetWindowLongPtrW(window, 0)); }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  bool Bottom() const { return (GetWindowLongW(m_window, GWL_STYLE) & TCS_BOTTOM) != 0; }
  HFONT Font() const { return m_font != nullptr ? m_font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
  int RowHeight() const;
  void Layout();
  void SetItem(STab& tab, const TCITEMW& item);
  void Paint(HDC dc);
  int HitTest(POINT p) const {
    for (size_t i = 0; i < m_tabs.size(); ++i) {
      const RECT& r = m_tabs[i].rect;
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
        return static_cast<int>(i);
    }
    return -1;
  }
  LRESULT Notify(UINT code) {
    NMHDR header{m_window, static_cast<UINT_PTR>(GetDlgCtrlID(m_window)), code};
    HWND parent = GetParent(m_window);
    return parent == nullptr ? 0 : SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  void Tapped(POINT p);

  HWND m_window;
  std::vector<STab> m_tabs;
  int m_selected = -1;
  HIMAGELIST m_images = nullptr;
  HFONT m_font = nullptr;
};

int CTabControl::RowHeight() const {
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
  int height = static_cast<int>(metrics.tmHeight);
  int cx = 0;
  int cy = 0;
  if (m_images != nullptr && ImageList_GetIconSize(m_images, &cx, &cy))
    height = std::max(height, cy);
  return height + 2 * kPadY;
}

void CTabControl::Layout() {
  RECT client{};
  GetClientRect(m_window, &client);
  const int height = RowHeight();
  const int top = Bottom() ? client.bottom - height : 0;
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, Font());
  int x = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  if (m_images != nullptr)
    ImageList_GetIconSize(m_images, &imageWidth, &imageHeight);
  for (STab& tab : m_tabs) {
    SIZE extent{};
    if (!tab.text.empty())
      GetTextExtentPoint32W(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &extent);
    int width = extent.cx + 2 * kPadX;
    if (m_images != nullptr && tab.image >= 0)
      width += imageWidth + (tab.text.empty() ? 0 : kImageGap);
    tab.rect = RECT{x, top, x + width, top + height};
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
}

void CTabControl::SetItem(STab& tab, const TCITEMW& item) {
  if ((item.mask & TCIF_TEXT) && item.pszText != nullptr)
    tab.text = item.pszText;
  if (item.mask & TCIF_IMAGE)
    tab.image = item.iImage;
  if (item.mask & TCIF_PARAM)
    tab.data = item.lParam;
  if (item.mask & TCIF_STATE)
    tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

void CTabControl::Paint(HDC dc) {
  RECT client{};
  GetClientRect(m_window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int height = RowHeight();
  const bool bottom = Bottom();
  // The display area's frame, in the shadow colour.
  RECT display{client.left, bottom ? client.top : client.top + height, client.right,
               bottom ? client.bottom - height : client.bottom};
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  FrameRect(dc, &display, shadow);
  HGDIOBJ oldFont = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int imageWidth = 0;
  int imageHeight = 0;
  if (m_images != nullptr)
    ImageList_GetIconSize(m_images, &imageWidth, &imageHeight);
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    const STab& tab = m_tabs[i];
    const bool selected = static_cast<int>(i) == m_selected;
    RECT r = tab.rect;
    // The selected tab reaches over the frame's edge into the display area.
    RECT fill{r.left + 1, bottom ? r.top - 1 : r.top + 1, r.right - 1, bottom ? r.bottom - 1 : r.bottom + 1};
    if (!selected)
      fill = RECT{r.left + 1, bottom ? r.top : r.top + 1, r.right - 1, bottom ? r.bottom - 1 : r.bottom};
    RECT outline{r.left, r.top, r.right, r.bottom};
    FrameRect(dc, &outline, shadow);
    FillRect(dc, &fill, GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
    int x = r.left + kPadX;
    if (m_images != nullptr && tab.image >= 0) {
      ImageList_Draw(m_images, tab.image, dc, x, r.top + (r.bottom - r.top - imageHeight) / 2, ILD_TRANSPARENT);
      x += imageWidth + kImageGap;
    }
    RECT text{x, r.top, r.right - kPadX, r.bottom};
    DrawTextW(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (m_selected >= 0 && static_cast<size_t>(m_selected) < m_tabs.size()) {
    // Open the frame under the selected tab.
    const RECT& r = m_tabs[static_cast<size_t>(m_selected)].rect;
    RECT gap{r.left + 1, bottom ? display.bottom - 1 : display.top, r.right - 1, bottom ? display.bottom : display.top + 1};
    FillRect(dc, &gap, GetSysColorBrush(COLOR_WINDOW));
  }
  SelectObject(dc, oldFont);
}

void CTabControl::Tapped(POINT p) {
  const int index = HitTest(p);
  if (index < 0 || index == m_selected)
    return;
  HWND self = m_window;
  if (Notify(TCN_SELCHANGING) != 0 || !IsWindow(self))
    return;
  m_selected = index;
  InvalidateRect(m_window, nullptr, TRUE);
  Notify(TCN_SELCHANGE);
}

LRESULT CTabControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
  const bool valid = index >= 0 && static_cast<size_t>(index) < m_tabs.size();
  switch (message) {
  case WM_SIZE:
  case WM_STYLECHANGED:
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case WM_SETFONT:
    m_font = reinterpret_cast<HFONT>(wParam);
    Layout();
    if (LOWORD(lParam) != 0)
      InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(m_font);
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    Paint(dc);
    EndPaint(m_window, &paint);
    return 0;
  }
  case WM_LBUTTONDOWN:
    Tapped(POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
    return 0;
  case TCM_INSERTITEMW: {
    const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
    if (item == nullptr || index < 0)
      return -1;
    const size_t at = std::min(static_cast<size_t>(index), m_tabs.size());
    STab tab;
    SetItem(tab, *item);
    m_tabs.insert(m_tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    if (m_selected < 0)
      m_selected = 0;
    else if (static_cast<size_t>(m_selected) >= at)
      ++m_selected;
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return static_cast<LRESULT>(at);
  }
  case TCM_SETITEMW:
    if (!valid || lParam == 0)
      return FALSE;
    SetItem(m_tabs[static_cast<size_t>(index)], *reinterpret_cast<const TCITEMW*>(lParam));
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return TRUE;
  case TCM_GETITEMW: {
    auto* item = reinterpret_cast<TCITEMW*>(lParam);
    if (!valid || item == nullptr)
      return FALSE;
    const STab& tab = m_tabs[static_cast<size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
      const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
      std::copy_n(tab.text.begin(), n, item->pszText);
      item->pszText[n] = 0;
    }
    if (item->mask & TCIF_IMAGE)
      item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
      item->lParam = tab.data;
    if (item->mask & TCIF_STATE)
      item->dwState = tab.state & item->dwStateMask;
    return TRUE;
  }
  case TCM_DELETEITEM:
    if (!valid)
      return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    if (m_selected == index)
      m_selected = m_tabs.empty() ? -1 : std::min(index, static_cast<int>(m_tabs.size()) - 1);
    else if (m_selected > index)
      --m_selected;
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return TRUE;
  case TCM_DELETEALLITEMS:
    m_tabs.clear();
    m_selected = -1;
    InvalidateRect(m_window, nullptr, TRUE);
    return TRUE;
  case TCM_GETITEMCOUNT:
    return static_cast<LRESULT>(m_tabs.size());
  case TCM_GETITEMRECT:
    if (!valid || lParam == 0)
      return FALSE;
    *reinterpret_cast<RECT*>(lParam) = m_tabs[static_cast<size_t>(index)].rect;
    return TRUE;
  case TCM_GETCURSEL:
    return m_selected;
  case TCM_SETCURSEL: {
    if (!valid)
      return -1;
    const int previous = m_selected;
    m_selected = index;
    InvalidateRect(m_window, nullptr, TRUE);
    return previous;
  }
  case TCM_HITTEST: {
    auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
    if (info == nullptr)
      return -1;
    const int hit = HitTest(info->pt);
    info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
    return hit;
  }
  case TCM_SETIMAGELIST: {
    HIMAGELIST previous = m_images;
    m_images = reinterpret_cast<HIMAGELIST>(lParam);
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
  }
  case TCM_GETIMAGELIST:
    return reinterpret_cast<LRESULT>(m_images);
  case TCM_ADJUSTRECT: {
    auto* r = reinterpret_cast<RECT*>(lParam);
    if (r == nullptr)
      return 0;
    const int height = RowHeight();
    const int sign = wParam ? -1 : 1;
    r->left += sign * kTabBorder;
    r->right -= sign * kTabBorder;
    if (Bottom()) {
      r->top += sign * kTabBorder;
      r->bottom -= sign * (height + kTabBorder);
    } else {
      r->top += sign * (height + kTabBorder);
      r->bottom -= sign * kTabBorder;
    }
    return 0;
  }
  default:
    return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<CTabControl>(window, message, wParam, lParam);
}


BOOL RegisterTabControlClass(HINSTANCE) { return RegisterControlClasses(); }

BOOL UnregisterTabControlClass(HINSTANCE instance) { return UnregisterClassW(kTabControlClass, instance); }
