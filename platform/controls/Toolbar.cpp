// The toolbar: its buttons, their layout into rows, drawing and taps.
#include "platform/controls/Toolbar.h"

#include <algorithm>
#include <vector>

#include "platform/Error.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/ImageList.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Image.h"
#include "platform/user/User.h"

namespace {

constexpr int kSeparatorWidth = 8;
constexpr WORD kClicked = 0;  // BN_CLICKED

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

struct SButton {
  TBBUTTON button;
  RECT rect;
};

class CToolbar {
public:
  explicit CToolbar(HWND window) : m_window(window) {}
  ~CToolbar() {
    if (m_ownedList != nullptr)
      ImageList_Destroy(m_ownedList);
  }
  static CToolbar* Of(HWND window) { return reinterpret_cast<CToolbar*>(GetWindowLongPtrW(window, 0)); }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The toolbar destroys `list` when it goes or is replaced.
  void Adopt(HIMAGELIST list) { m_ownedList = list; }

private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE)); }
  int IndexOf(int command) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
      if (m_buttons[i].button.idCommand == command)
        return static_cast<int>(i);
    return -1;
  }
  // Places the buttons in rows `limit` pixels long (-1: the client's).
  void Layout(int limit = -1);
  void AutoSize();
  void Changed() {
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
  }
  void SetState(int index, BYTE state) {
    m_buttons[static_cast<size_t>(index)].button.fsState = state;
    InvalidateRect(m_window, &m_buttons[static_cast<size_t>(index)].rect, TRUE);
  }
  LRESULT ChangeState(WPARAM command, BYTE bit, bool on) {
    const int index = IndexOf(static_cast<int>(command));
    if (index < 0)
      return FALSE;
    const BYTE state = m_buttons[static_cast<size_t>(index)].button.fsState;
    SetState(index, on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit));
    if (bit == TBSTATE_HIDDEN)
      Changed();
    return TRUE;
  }
  LRESULT AddButtons(int count, const TBBUTTON* buttons);
  LRESULT ButtonInfo(bool set, WPARAM wParam, TBBUTTONINFOW* info);
  void Paint(HDC dc);
  int HitTest(POINT p) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
      if (Inside(m_buttons[i].rect, p))
        return static_cast<int>(i);
    return -1;
  }
  void PointerDown(POINT p);
  void PointerMove(POINT p);
  void PointerUp(POINT p);

  HWND m_window;
  HWND m_notify = nullptr;
  std::vector<SButton> m_buttons;
  HIMAGELIST m_images = nullptr;
  HIMAGELIST m_disabled = nullptr;
  HIMAGELIST m_ownedList = nullptr;
  SIZE m_bitmap{16, 15};
  SIZE m_button{24, 22};
  UINT m_structSize = sizeof(TBBUTTON);
  int m_rows = 0;
  int m_tapped = -1;  // the button held down
};

void CToolbar::Layout(int limit) {
  const bool vertical = (Style() & CCS_VERT) != 0;
  const bool wrap = (Style() & TBSTYLE_WRAPABLE) != 0;
  if (limit < 0) {
    RECT client{};
    GetClientRect(m_window, &client);
    limit = vertical ? client.bottom : client.right;
  }
  int along = 0;  // position along the row
  int across = 0;  // the row's offset
  const int rowStep = vertical ? m_button.cx : m_button.cy;
  m_rows = 0;
  for (SButton& entry : m_buttons) {
    const TBBUTTON& button = entry.button;
    if (button.fsState & TBSTATE_HIDDEN) {
      entry.rect = RECT{};
      continue;
    }
    const bool separator = (button.fsStyle & TBSTYLE_SEP) != 0;
    const int separatorSize = button.iBitmap > 0 ? button.iBitmap : kSeparatorWidth;
    const int length = separator ? separatorSize : (vertical ? m_button.cy : m_button.cx);
    if (m_rows == 0)
      m_rows = 1;
    if (wrap && along > 0 && along + length > limit) {
      along = 0;
      across += rowStep;
      ++m_rows;
    }
    if (vertical)
      entry.rect = RECT{across, along, across + m_button.cx, along + length};
    else
      entry.rect = RECT{along, across, along + length, across + m_button.cy};
    along += length;
  }
}

void CToolbar::AutoSize() {
  const DWORD style = Style();
  if (style & CCS_NORESIZE) {
    Layout();
    return;
  }
  RECT window{};
  GetWindowRect(m_window, &window);
  HWND parent = GetParent(m_window);
  POINT origin{window.left, window.top};
  if (parent != nullptr)
    ScreenToClient(parent, &origin);
  RECT parentClient{0, 0, window.right - window.left, window.bottom - window.top};
  if (parent != nullptr)
    GetClientRect(parent, &parentClient);
  const bool vertical = (style & CCS_VERT) != 0;
  const bool align = (style & CCS_NOPARENTALIGN) == 0;
  int x = origin.x;
  int y = origin.y;
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  if (vertical && align) {
    y = 0;
    height = parentClient.bottom;
  } else if (!vertical && align) {
    x = 0;
    width = parentClient.right;
  }
  // The rows at the length the bar takes, then its thickness from them.
  Layout(vertical ? height : width);
  const int thickness = std::max(1, m_rows) * (vertical ? m_button.cx : m_button.cy);
  if (vertical) {
    width = thickness;
    if (align)
      x = (style & CCS_BOTTOM) == CCS_BOTTOM ? parentClient.right - width : 0;
  } else {
    height = thickness;
    if (align && (style & CCS_NOMOVEY) == 0)
      y = (style & CCS_BOTTOM) == CCS_BOTTOM ? parentClient.bottom - height : 0;
  }
  SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

LRESULT CToolbar::AddButtons(int count, const TBBUTTON* buttons) {
  if (count < 0 || (count > 0 && buttons == nullptr))
    return FALSE;
  for (int i = 0; i < count; ++i)
    m_buttons.push_back(SButton{buttons[i], RECT{}});
  Changed();
  return TRUE;
}

LRESULT CToolbar::ButtonInfo(bool set, WPARAM wParam, TBBUTTONINFOW* info) {
  if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOW))
    return -1;
  const int index = (info->dwMask & TBIF_BYINDEX)
                        ? (wParam < m_buttons.size() ? static_cast<int>(wParam) : -1)
                        : IndexOf(static_cast<int>(wParam));
  if (index < 0)
    return -1;
  TBBUTTON& button = m_buttons[static_cast<size_t>(index)].button;
  if (!set) {
    if (info->dwMask & TBIF_IMAGE)
      info->iImage = button.iBitmap;
    if (info->dwMask & TBIF_STATE)
      info->fsState = button.fsState;
    if (info->dwMask & TBIF_STYLE)
      info->fsStyle = button.fsStyle;
    if (info->dwMask & TBIF_COMMAND)
      info->idCommand = button.idCommand;
    if (info->dwMask & TBIF_LPARAM)
      info->lParam = button.dwData;
    if (info->dwMask & TBIF_SIZE) {
      const RECT& r = m_buttons[static_cast<size_t>(index)].rect;
      info->cx = static_cast<WORD>(r.right - r.left);
    }
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0)
      info->pszText[0] = 0;
    return index;
  }
  if (info->dwMask & TBIF_IMAGE)
    button.iBitmap = info->iImage;
  if (info->dwMask & TBIF_STATE)
    button.fsState = info->fsState;
  if (info->dwMask & TBIF_STYLE)
    button.fsStyle = info->fsStyle;
  if (info->dwMask & TBIF_COMMAND)
    button.idCommand = info->idCommand;
  if (info->dwMask & TBIF_LPARAM)
    button.dwData = info->lParam;
  if (info->dwMask & (TBIF_STATE | TBIF_STYLE))
    Layout();
  InvalidateRect(m_window, nullptr, TRUE);
  return TRUE;
}

void CToolbar::Paint(HDC dc) {
  RECT client{};
  GetClientRect(m_window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (const SButton& entry : m_buttons) {
    const TBBUTTON& button = entry.button;
    if (button.fsState & TBSTATE_HIDDEN)
      continue;
    RECT r = entry.rect;
    if (button.fsStyle & TBSTYLE_SEP) {
      // An etched line across the middle.
      if (Style() & CCS_VERT) {
        RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      } else {
        RECT line{(r.left + r.right) / 2 - 1, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      }
      continue;
    }
    const bool down = (button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    if (button.fsState & TBSTATE_CHECKED) {
      RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      FillRect(dc, &inner, GetSysColorBrush(COLOR_3DLIGHT));
    }
    if (down)
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    const bool greyed = (button.fsState & TBSTATE_ENABLED) == 0 || (button.fsState & TBSTATE_INDETERMINATE) != 0;
    HIMAGELIST list = greyed && m_disabled != nullptr ? m_disabled : m_images;
    if (list != nullptr && button.iBitmap >= 0) {
      const int x = r.left + (r.right - r.left - m_bitmap.cx) / 2 + (down ? 1 : 0);
      const int y = r.top + (r.bottom - r.top - m_bitmap.cy) / 2 + (down ? 1 : 0);
      ImageList_Draw(list, button.iBitmap, dc, x, y, ILD_TRANSPARENT);
    }
  }
}

void CToolbar::PointerDown(POINT p) {
  const int index = HitTest(p);
  if (index < 0)
    return;
  const TBBUTTON& button = m_buttons[static_cast<size_t>(index)].button;
  if ((button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_ENABLED) == 0)
    return;
  m_tapped = index;
  SetCapture(m_window);
  SetState(index, static_cast<BYTE>(button.fsState | TBSTATE_PRESSED));
}

void CToolbar::PointerMove(POINT p) {
  if (m_tapped < 0)
    return;
  SButton& entry = m_buttons[static_cast<size_t>(m_tapped)];
  const bool on = Inside(entry.rect, p);
  const bool pressed = (entry.button.fsState & TBSTATE_PRESSED) != 0;
  if (on != pressed)
    SetState(m_tapped, on ? static_cast<BYTE>(entry.button.fsState | TBSTATE_PRESSED)
                          : static_cast<BYTE>(entry.button.fsState & ~TBSTATE_PRESSED));
}

void CToolbar::PointerUp(POINT p) {
  const int index = m_tapped;
  m_tapped = -1;
  if (GetCapture() == m_window)
    ReleaseCapture();
  if (index < 0 || static_cast<size_t>(index) >= m_buttons.size())
    return;
  SButton& entry = m_buttons[static_cast<size_t>(index)];
  BYTE state = static_cast<BYTE>(entry.button.fsState & ~TBSTATE_PRESSED);
  const bool chosen = Inside(entry.rect, p) && (state & TBSTATE_ENABLED) != 0;
  if (chosen && (entry.button.fsStyle & TBSTYLE_CHECK))
    state ^= TBSTATE_CHECKED;
  SetState(index, state);
  if (!chosen)
    return;
  HWND notify = m_notify != nullptr ? m_notify : GetParent(m_window);
  if (notify != nullptr)
    SendMessageW(notify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(entry.button.idCommand), kClicked),
                 reinterpret_cast<LPARAM>(m_window));
}

LRESULT CToolbar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
  const bool on = LOWORD(lParam) != 0;
  switch (message) {
  case WM_SIZE:
    Layout();
    InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case WM_STYLECHANGED:
    Changed();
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
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    PointerDown(PointOf(lParam));
    return 0;
  case WM_MOUSEMOVE:
    PointerMove(PointOf(lParam));
    return 0;
  case WM_LBUTTONUP:
    PointerUp(PointOf(lParam));
    return 0;
  case WM_CANCELMODE:
  case WM_CAPTURECHANGED:
    if (m_tapped >= 0 && (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != m_window)) {
      const int tapped = m_tapped;
      m_tapped = -1;
      SetState(tapped, static_cast<BYTE>(m_buttons[static_cast<size_t>(tapped)].button.fsState & ~TBSTATE_PRESSED));
      if (message == WM_CANCELMODE && GetCapture() == m_window)
        ReleaseCapture();
    }
    return 0;
  case TB_BUTTONSTRUCTSIZE:
    m_structSize = static_cast<UINT>(wParam);
    return 0;
  case TB_ADDBUTTONS:
  case TB_ADDBUTTONSW:
    return AddButtons(index, reinterpret_cast<const TBBUTTON*>(lParam));
  case TB_DELETEBUTTON:
    if (index < 0 || static_cast<size_t>(index) >= m_buttons.size())
      return FALSE;
    if (m_tapped >= 0) {
      m_tapped = -1;
      if (GetCapture() == m_window)
        ReleaseCapture();
    }
    m_buttons.erase(m_buttons.begin() + index);
    Changed();
    return TRUE;
  case TB_GETBUTTON:
    if (index < 0 || static_cast<size_t>(index) >= m_buttons.size() || lParam == 0)
      return FALSE;
    *reinterpret_cast<TBBUTTON*>(lParam) = m_buttons[static_cast<size_t>(index)].button;
    return TRUE;
  case TB_BUTTONCOUNT:
    return static_cast<LRESULT>(m_buttons.size());
  case TB_COMMANDTOINDEX:
    return IndexOf(index);
  case TB_GETITEMRECT: {
    if (index < 0 || static_cast<size_t>(index) >= m_buttons.size() || lParam == 0)
      return FALSE;
    *reinterpret_cast<RECT*>(lParam) = m_buttons[static_cast<size_t>(index)].rect;
    return TRUE;
  }
  case TB_SETBUTTONSIZE:
    m_button = SIZE{std::max<LONG>(1, LOWORD(lParam)), std::max<LONG>(1, HIWORD(lParam))};
    Changed();
    return TRUE;
  case TB_GETBUTTONSIZE:
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_button.cx), static_cast<WORD>(m_button.cy)));
  case TB_SETBITMAPSIZE:
    m_bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
    // Buttons are at least as big as their pictures.
    m_button.cx = std::max(m_button.cx, m_bitmap.cx);
    m_button.cy = std::max(m_button.cy, m_bitmap.cy);
    Changed();
    return TRUE;
  case TB_AUTOSIZE:
    AutoSize();
    InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case TB_GETROWS:
    return m_rows;
  case TB_SETPARENT: {
    HWND previous = m_notify != nullptr ? m_notify : GetParent(m_window);
    m_notify = reinterpret_cast<HWND>(wParam);
    return reinterpret_cast<LRESULT>(previous);
  }
  case TB_SETIMAGELIST:
  case TB_SETDISABLEDIMAGELIST: {
    HIMAGELIST& slot = message == TB_SETIMAGELIST ? m_images : m_disabled;
    HIMAGELIST previous = slot;
    slot = reinterpret_cast<HIMAGELIST>(lParam);
    if (previous == m_ownedList && previous != nullptr) {
      ImageList_Destroy(m_ownedList);
      m_ownedList = nullptr;
      previous = nullptr;
    }
    InvalidateRect(m_window, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
  }
  case TB_GETIMAGELIST:
    return reinterpret_cast<LRESULT>(m_images);
  case TB_GETDISABLEDIMAGELIST:
    return reinterpret_cast<LRESULT>(m_disabled);
  case TB_SETSTYLE:
    SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG_PTR>(lParam));
    Changed();
    return 0;
  case TB_GETSTYLE:
    return static_cast<LRESULT>(Style());
  case TB_GETSTATE: {
    const int at = IndexOf(index);
    return at < 0 ? -1 : m_buttons[static_cast<size_t>(at)].button.fsState;
  }
  case TB_SETSTATE: {
    const int at = IndexOf(index);
    if (at < 0)
      return FALSE;
    const bool hidden = ((m_buttons[static_cast<size_t>(at)].button.fsState ^ LOWORD(lParam)) & TBSTATE_HIDDEN) != 0;
    SetState(at, static_cast<BYTE>(LOWORD(lParam)));
    if (hidden)
      Changed();
    return TRUE;
  }
  case TB_ENABLEBUTTON:
    return ChangeState(wParam, TBSTATE_ENABLED, on);
  case TB_CHECKBUTTON:
    return ChangeState(wParam, TBSTATE_CHECKED, on);
  case TB_PRESSBUTTON:
    return ChangeState(wParam, TBSTATE_PRESSED, on);
  case TB_HIDEBUTTON:
    return ChangeState(wParam, TBSTATE_HIDDEN, on);
  case TB_INDETERMINATE:
    return ChangeState(wParam, TBSTATE_INDETERMINATE, on);
  case TB_ISBUTTONENABLED:
  case TB_ISBUTTONCHECKED: {
    const int at = IndexOf(index);
    if (at < 0)
      return FALSE;
    const BYTE bit = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : TBSTATE_CHECKED;
    return (m_buttons[static_cast<size_t>(at)].button.fsState & bit) != 0;
  }
  case TB_GETBUTTONINFOW:
  case TB_SETBUTTONINFOW:
    return ButtonInfo(message == TB_SETBUTTONINFOW, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
  default:
    return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<CToolbar>(window, message, wParam, lParam);
}


HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE module, UINT_PTR bitmapId,
                     const TBBUTTON* buttons, int count, int buttonWidth, int buttonHeight, int bitmapWidth,
                     int bitmapHeight, UINT structSize) {
  HWND toolbar = CreateWindowExW(0, kToolbarClass, nullptr, style | WS_CHILD, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), module, nullptr);
  if (toolbar == nullptr)
    return nullptr;
  SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, structSize, 0);
  if (bitmapWidth > 0 && bitmapHeight > 0)
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0,
                 MAKELPARAM(static_cast<WORD>(bitmapWidth), static_cast<WORD>(bitmapHeight)));
  if (buttonWidth > 0 && buttonHeight > 0)
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0,
                 MAKELPARAM(static_cast<WORD>(buttonWidth), static_cast<WORD>(buttonHeight)));
  if (bitmapId != 0 && bitmaps > 0) {
    const int cx = bitmapWidth > 0 ? bitmapWidth : 16;
    HIMAGELIST list = ImageList_LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)), cx, 0, CLR_NONE);
    if (list != nullptr) {
      while (ImageList_GetImageCount(list) > bitmaps)
        ImageList_Remove(list, ImageList_GetImageCount(list) - 1);
      SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
      CToolbar::Of(toolbar)->Adopt(list);
    }
  }
  if (count > 0)
    SendMessageW(toolbar, TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons));
  SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
  return toolbar;
}

BOOL RegisterToolbarClass(HINSTANCE) { return RegisterControlClasses(); }

BOOL UnregisterToolbarClass(HINSTANCE instance) { return UnregisterClassW(kToolbarClass, instance); }
