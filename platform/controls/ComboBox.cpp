// The drop-down list combo box: its items, the field, the popup list and
// their input.
#include "platform/controls/ComboBox.h"

#include "platform/controls/ControlClasses.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CharCase.h"
#include "platform/Error.h"
#include "platform/backend/InputTranslation.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr BYTE kKeyF4 = 0x73;
// WM_GETDLGCODE answers.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantMessage = 0x0004;
constexpr LRESULT kWantChars = 0x0080;

constexpr int kBorder = 1;
constexpr int kTextPadding = 3;
constexpr int kMaxItemHeight = 255;
constexpr int kScrollMark = 3;  // the width of the open list's position mark

struct SComboItem {
  std::u16string text;
  ULONG_PTR data = 0;
};

int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const WCHAR x = LowerCaseUnit(a[i]);
    const WCHAR y = LowerCaseUnit(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerCaseUnit(text[i]) != LowerCaseUnit(prefix[i]))
      return false;
  return true;
}

std::u16string TextOf(LPARAM lParam) {
  const auto* text = reinterpret_cast<LPCWSTR>(lParam);
  return text != nullptr ? std::u16string(text) : std::u16string();
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

class CComboBox {
public:
  explicit CComboBox(HWND window) : m_window(window) {}

  static CComboBox* Of(HWND window) { return reinterpret_cast<CComboBox*>(GetWindowLongPtrW(window, 0)); }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleList(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
  void ForgetList() {
    m_list = nullptr;
    m_dropped = false;
  }

private:
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // The search of CB_FINDSTRING(EXACT): after `start`, round the list.
  int Find(int start, const std::u16string& text, bool exact) const;
  LRESULT Add(const std::u16string& text);
  LRESULT Insert(int index, const std::u16string& text);
  LRESULT Delete(int index);
  void SetSelection(int index);
  // A change by the user: the selection moves and the parent hears of it.
  void UserSelect(int index);
  void Notify(WORD code);

  void Create(const CREATESTRUCTW& create);
  // The control's height follows the field's.
  void FitHeight();
  void MeasureFont();
  int FieldHeight() const { return m_fieldItemHeight + 2 * (kBorder + 2); }
  int Rows() const;
  HBRUSH ColourBrush(HDC dc, HWND of);
  void PaintField(HDC dc);
  void PaintList(HWND list, HDC dc);
  RECT RowRect(int index) const;
  int RowAt(POINT listClient) const;

  void Drop();
  void CloseUp(bool choose);
  void MoveHighlight(int index);
  void KeyDown(WPARAM key, bool alt);
  void Typed(WCHAR unit);
  int Step(int from, WPARAM key) const;

  HWND m_window;
  HWND m_list = nullptr;
  std::vector<SComboItem> m_items;
  int m_selected = -1;
  int m_highlight = -1;  // in the open list
  int m_top = 0;         // the open list's first row
  bool m_dropped = false;
  bool m_tracking = false;  // the pointer went down on the field or the list
  bool m_focused = false;
  HFONT m_font = nullptr;
  int m_itemHeight = 0;
  int m_fieldItemHeight = 0;
  bool m_heightSet = false;  // CB_SETITEMHEIGHT fixed the list's item height
  int m_droppedHeight = 0;
};

int CComboBox::Find(int start, const std::u16string& text, bool exact) const {
  const int count = Count();
  if (count == 0)
    return static_cast<int>(CB_ERR);
  const int first = start < 0 || start >= count ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    const int index = (first + n) % count;
    const std::u16string& item = m_items[static_cast<size_t>(index)].text;
    if (exact ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text))
      return index;
  }
  return static_cast<int>(CB_ERR);
}

LRESULT CComboBox::Add(const std::u16string& text) {
  int at = Count();
  if (GetWindowLongW(m_window, GWL_STYLE) & CBS_SORT) {
    auto after = std::upper_bound(m_items.begin(), m_items.end(), text, [](const std::u16string& value,
                                                                           const SComboItem& item) {
      return CompareNoCase(value, item.text) < 0;
    });
    at = static_cast<int>(after - m_items.begin());
  }
  return Insert(at, text);
}

LRESULT CComboBox::Insert(int index, const std::u16string& text) {
  if (index == -1)
    index = Count();
  if (index < 0 || index > Count())
    return CB_ERR;
  m_items.insert(m_items.begin() + index, SComboItem{text, 0});
  if (m_selected >= index)
    ++m_selected;
  if (m_dropped && m_highlight >= index)
    ++m_highlight;
  InvalidateRect(m_window, nullptr, TRUE);
  if (m_list != nullptr)
    InvalidateRect(m_list, nullptr, TRUE);
  return index;
}

LRESULT CComboBox::Delete(int index) {
  if (!Valid(index))
    return CB_ERR;
  m_items.erase(m_items.begin() + index);
  auto adjust = [index](int& at) {
    if (at == index)
      at = -1;
    else if (at > index)
      --at;
  };
  adjust(m_selected);
  adjust(m_highlight);
  m_top = std::max(0, std::min(m_top, Count() - Rows()));
  InvalidateRect(m_window, nullptr, TRUE);
  if (m_list != nullptr)
    InvalidateRect(m_list, nullptr, TRUE);
  return Count();
}

void CComboBox::SetSelection(int index) {
  if (index == m_selected)
    return;
  m_selected = index;
  InvalidateRect(m_window, nullptr, TRUE);
}

void CComboBox::UserSelect(int index) {
  if (!Valid(index) || index == m_selected)
    return;
  SetSelection(index);
  Notify(CBN_SELCHANGE);
}

void CComboBox::Notify(WORD code) {
  HWND parent = GetParent(m_window);
  if (parent == nullptr)
    return;
  const WORD id = static_cast<WORD>(GetDlgCtrlID(m_window));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(m_window));
}

void CComboBox::MeasureFont() {
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
  const int height = std::max(1, static_cast<int>(metrics.tmHeight) + 2);
  m_fieldItemHeight = height;
  if (!m_heightSet)
    m_itemHeight = height;
}

void CComboBox::Create(const CREATESTRUCTW& create) {
  MeasureFont();
  m_droppedHeight = std::max(m_itemHeight, create.cy - FieldHeight());
  SetWindowPos(m_window, nullptr, 0, 0, create.cx, FieldHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
}

int CComboBox::Rows() const { return std::max(1, std::min(Count(), std::max(1, m_droppedHeight / m_itemHeight))); }

HBRUSH CComboBox::ColourBrush(HDC dc, HWND of) {
  SetTextColor(dc, GetSysColor(IsWindowEnabled(m_window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(m_window); parent != nullptr)
    brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(of)));
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW);
}

void DrawDownArrow(HDC dc, const RECT& button, bool enabled) {
  const int width = std::max(3, (button.right - button.left) / 3) | 1;  // odd: a sharp tip
  const int left = (button.left + button.right - width) / 2;
  const int top = (button.top + button.bottom) / 2 - width / 4;
  HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int row = 0; row <= width / 2; ++row) {
    RECT line{left + row, top + row, left + width - row, top + row + 1};
    FillRect(dc, &line, brush);
  }
}

void CComboBox::PaintField(HDC dc) {
  RECT client;
  GetClientRect(m_window, &client);
  const bool enabled = IsWindowEnabled(m_window) != FALSE;
  HGDIOBJ oldFont = SelectObject(dc, m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
  HBRUSH background = ColourBrush(dc, m_window);
  FillRect(dc, &client, background);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  const int buttonWidth = client.bottom - 2 * kBorder;
  RECT button{client.right - kBorder - buttonWidth, kBorder, client.right - kBorder, client.bottom - kBorder};
  FillRect(dc, &button, GetSysColorBrush(m_dropped ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  RECT edge{button.left - 1, button.top, button.left, button.bottom};
  FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  DrawDownArrow(dc, button, enabled);
  RECT text{kBorder + 1, kBorder + 1, edge.left - 1, client.bottom - kBorder - 1};
  if (m_focused && !m_dropped && enabled) {
    FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  if (Valid(m_selected)) {
    const std::u16string& shown = m_items[static_cast<size_t>(m_selected)].text;
    RECT inner{text.left + kTextPadding - 1, text.top, text.right, text.bottom};
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
}

RECT CComboBox::RowRect(int index) const {
  RECT client{};
  GetClientRect(m_list, &client);
  const int top = (index - m_top) * m_itemHeight;
  return RECT{0, top, client.right, top + m_itemHeight};
}

int CComboBox::RowAt(POINT listClient) const {
  RECT client{};
  GetClientRect(m_list, &client);
  if (!Inside(client, listClient))
    return -1;
  const int index = m_top + listClient.y / m_itemHeight;
  return Valid(index) ? index : -1;
}

void CComboBox::PaintList(HWND list, HDC dc) {
  RECT client;
  GetClientRect(list, &client);
  HGDIOBJ oldFont = SelectObject(dc, m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
  HBRUSH background = ColourBrush(dc, list);
  const COLORREF text = GetTextColor(dc);
  FillRect(dc, &client, background);
  SetBkMode(dc, TRANSPARENT);
  const int last = std::min(Count(), m_top + Rows());
  for (int index = m_top; index < last; ++index) {
    RECT row = RowRect(index);
    if (index == m_highlight) {
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, text);
    }
    const std::u16string& item = m_items[static_cast<size_t>(index)].text;
    RECT inner{row.left + kTextPadding, row.top, row.right - kTextPadding, row.bottom};
    DrawTextW(dc, item.c_str(), static_cast<int>(item.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // A list longer than its rows marks at its right edge which part of it
  // is in view.
  if (Count() > Rows()) {
    const int height = client.bottom;
    RECT mark{client.right - kScrollMark, height * m_top / Count(), client.right,
              height * (m_top + Rows()) / Count()};
    FillRect(dc, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  SelectObject(dc, oldFont);
}

void CComboBox::MoveHighlight(int index) {
  if (!Valid(index))
    return;
  m_highlight = index;
  const int rows = Rows();
  if (index < m_top)
    m_top = index;
  else if (index >= m_top + rows)
    m_top = index - rows + 1;
  if (m_list != nullptr)
    InvalidateRect(m_list, nullptr, TRUE);
}

void CComboBox::Drop() {
  if (m_dropped)
    return;
  HWND self = m_window;
  Notify(CBN_DROPDOWN);
  if (!IsWindow(self) || m_dropped)
    return;
  RECT field;
  GetWindowRect(m_window, &field);
  const int rows = Rows();
  const int height = rows * m_itemHeight + 2 * kBorder;
  int y = field.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
    y = field.top - height;
  m_highlight = m_selected;
  m_top = 0;
  if (Valid(m_highlight) && m_highlight >= rows)
    m_top = std::min(m_highlight, Count() - rows);
  m_list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClass, u"",
                           WS_POPUP | WS_BORDER, field.left, y, field.right - field.left, height, m_window,
                           nullptr, nullptr, this);
  if (m_list == nullptr)
    return;
  m_dropped = true;
  ShowWindow(m_list, SW_SHOWNA);
  SetCapture(m_list);
  InvalidateRect(m_window, nullptr, TRUE);
}

void CComboBox::CloseUp(bool choose) {
  if (!m_dropped)
    return;
  // The parent may destroy the control while it hears of the choice:
  // nothing of it is touched after a notification that did.
  HWND self = m_window;
  m_dropped = false;
  m_tracking = false;
  HWND list = m_list;
  m_list = nullptr;
  if (list != nullptr) {
    SetWindowLongPtrW(list, 0, 0);
    if (GetCapture() == list)
      ReleaseCapture();
    DestroyWindow(list);
  }
  InvalidateRect(m_window, nullptr, TRUE);
  const int chosen = m_highlight;
  Notify(choose ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(self))
    return;
  if (choose && Valid(chosen) && chosen != m_selected) {
    SetSelection(chosen);
    Notify(CBN_SELCHANGE);
    if (!IsWindow(self))
      return;
  }
  Notify(CBN_CLOSEUP);
}

void CComboBox::FitHeight() {
  RECT rect{};
  GetWindowRect(m_window, &rect);
  SetWindowPos(m_window, nullptr, 0, 0, rect.right - rect.left, FieldHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
}

int CComboBox::Step(int from, WPARAM key) const {
  const int last = Count() - 1;
  switch (key) {
  case VK_UP:
  case VK_LEFT:
    return from < 0 ? 0 : std::max(0, from - 1);
  case VK_DOWN:
  case VK_RIGHT:
    return from < 0 ? 0 : std::min(last, from + 1);
  case VK_PRIOR:
    return std::max(0, from - (Rows() - 1));
  case VK_NEXT:
    return std::min(last, std::max(0, from) + Rows() - 1);
  case VK_HOME:
    return 0;
  case VK_END:
    return last;
  default:
    return from;
  }
}

void CComboBox::KeyDown(WPARAM key, bool alt) {
  if (key == kKeyF4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (m_dropped)
      CloseUp(true);
    else
      Drop();
    return;
  }
  if (m_dropped) {
    if (key == VK_RETURN) {
      CloseUp(true);
    } else if (key == VK_ESCAPE) {
      CloseUp(false);
    } else if (Count() > 0) {
      MoveHighlight(Step(m_highlight, key));
    }
    return;
  }
  if (Count() > 0)
    UserSelect(Step(m_selected, key));
}

void CComboBox::Typed(WCHAR unit) {
  if (unit < u' ')
    return;
  const int from = m_dropped ? m_highlight : m_selected;
  const int found = Find(from, std::u16string(1, unit), false);
  if (found < 0)
    return;
  if (m_dropped)
    MoveHighlight(found);
  else
    UserSelect(found);
}

LRESULT CComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
  switch (message) {
  case WM_CREATE:
    Create(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
    return 0;
  case WM_DESTROY:
    if (HWND list = m_list; list != nullptr) {
      ForgetList();
      SetWindowLongPtrW(list, 0, 0);
      if (GetCapture() == list)
        ReleaseCapture();
      DestroyWindow(list);
    }
    return 0;
  case WM_WINDOWPOSCHANGING: {
    auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
    if ((position->flags & SWP_NOSIZE) == 0 && position->cy != FieldHeight()) {
      if (position->cy > FieldHeight())
        m_droppedHeight = position->cy - FieldHeight();
      position->cy = FieldHeight();
    }
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    PaintField(dc);
    EndPaint(m_window, &paint);
    return 0;
  }
  case WM_SETFONT:
    m_font = reinterpret_cast<HFONT>(wParam);
    MeasureFont();
    FitHeight();
    if (LOWORD(lParam) != 0)
      InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(m_font);
  case WM_ENABLE: {
    HWND self = m_window;
    if (!wParam)
      CloseUp(false);
    if (IsWindow(self))
      InvalidateRect(m_window, nullptr, TRUE);
    return 0;
  }
  case WM_SETFOCUS:
    m_focused = true;
    InvalidateRect(m_window, nullptr, TRUE);
    Notify(CBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS: {
    HWND self = m_window;
    m_focused = false;
    CloseUp(false);
    if (!IsWindow(self))
      return 0;
    InvalidateRect(m_window, nullptr, TRUE);
    Notify(CBN_KILLFOCUS);
    return 0;
  }
  case WM_GETDLGCODE: {
    LRESULT code = kWantArrows | kWantChars;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (m_dropped && msg != nullptr && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
      code |= kWantMessage;
    return code;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (GetFocus() != m_window)
      SetFocus(m_window);
    if (m_dropped) {
      CloseUp(false);
    } else {
      Drop();
      m_tracking = m_dropped;
    }
    return 0;
  case WM_KEYDOWN:
    KeyDown(wParam, false);
    return 0;
  case WM_SYSKEYDOWN:
    if (wParam != VK_DOWN && wParam != VK_UP)
      return DefWindowProcW(m_window, message, wParam, lParam);
    KeyDown(wParam, true);
    return 0;
  case WM_CHAR:
    Typed(static_cast<WCHAR>(wParam));
    return 0;
  case WM_GETTEXTLENGTH:
    return Valid(m_selected) ? static_cast<LRESULT>(m_items[static_cast<size_t>(m_selected)].text.size()) : 0;
  case WM_GETTEXT: {
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (buffer == nullptr || wParam == 0)
      return 0;
    const std::u16string shown = Valid(m_selected) ? m_items[static_cast<size_t>(m_selected)].text : u"";
    const size_t copied = std::min<size_t>(shown.size(), wParam - 1);
    std::memcpy(buffer, shown.data(), copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return static_cast<LRESULT>(copied);
  }
  case WM_SETTEXT: {
    const int found = Find(-1, TextOf(lParam), true);
    if (found < 0)
      return CB_ERR;
    SetSelection(found);
    return TRUE;
  }

  case CB_ADDSTRING:
    return Add(TextOf(lParam));
  case CB_INSERTSTRING:
    return Insert(index, TextOf(lParam));
  case CB_DELETESTRING:
    return Delete(index);
  case CB_RESETCONTENT:
    m_items.clear();
    m_selected = m_highlight = -1;
    m_top = 0;
    InvalidateRect(m_window, nullptr, TRUE);
    if (m_list != nullptr)
      InvalidateRect(m_list, nullptr, TRUE);
    return CB_OKAY;
  case CB_GETCOUNT:
    return Count();
  case CB_GETCURSEL:
    return Valid(m_selected) ? m_selected : CB_ERR;
  case CB_SETCURSEL:
    SetSelection(Valid(index) ? index : -1);
    if (m_dropped && Valid(index))
      MoveHighlight(index);
    return Valid(index) ? index : CB_ERR;
  case CB_FINDSTRING:
  case CB_FINDSTRINGEXACT:
    return Find(index, TextOf(lParam), message == CB_FINDSTRINGEXACT);
  case CB_SELECTSTRING: {
    const int found = Find(index, TextOf(lParam), false);
    if (found < 0)
      return CB_ERR;
    SetSelection(found);
    if (m_dropped)
      MoveHighlight(found);
    return found;
  }
  case CB_GETLBTEXT: {
    if (!Valid(index) || lParam == 0)
      return CB_ERR;
    const std::u16string& text = m_items[static_cast<size_t>(index)].text;
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
  }
  case CB_GETLBTEXTLEN:
    return Valid(index) ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].text.size()) : CB_ERR;
  case CB_GETITEMDATA:
    return Valid(index) ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].data) : CB_ERR;
  case CB_SETITEMDATA:
    if (!Valid(index))
      return CB_ERR;
    m_items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
    return TRUE;
  case CB_SHOWDROPDOWN:
    if (wParam)
      Drop();
    else
      CloseUp(false);
    return TRUE;
  case CB_GETDROPPEDSTATE:
    return m_dropped ? TRUE : FALSE;
  case CB_GETDROPPEDCONTROLRECT: {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (rect == nullptr)
      return CB_ERR;
    if (m_list != nullptr) {
      GetWindowRect(m_list, rect);
    } else {
      RECT field;
      GetWindowRect(m_window, &field);
      *rect = RECT{field.left, field.bottom, field.right, field.bottom + Rows() * m_itemHeight + 2 * kBorder};
    }
    return TRUE;
  }
  case CB_SETITEMHEIGHT: {
    const int height = static_cast<int>(lParam);
    if (height <= 0 || height > kMaxItemHeight)
      return CB_ERR;
    if (index == -1) {
      m_fieldItemHeight = height;
      FitHeight();
      InvalidateRect(m_window, nullptr, TRUE);
    } else {
      m_itemHeight = height;
      m_heightSet = true;
    }
    return CB_OKAY;
  }
  case CB_GETITEMHEIGHT:
    return index == -1 ? m_fieldItemHeight : m_itemHeight;
  case CB_GETTOPINDEX:
    return m_top;
  default:
    return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

LRESULT CComboBox::HandleList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    PaintList(list, dc);
    EndPaint(list, &paint);
    return 0;
  }
  case WM_MOUSEACTIVATE:
    return MA_NOACTIVATE;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    const POINT point = PointOf(lParam);
    RECT client;
    GetClientRect(list, &client);
    if (!Inside(client, point)) {
      CloseUp(false);
      return 0;
    }
    m_tracking = true;
    MoveHighlight(RowAt(point));
    return 0;
  }
  case WM_MOUSEMOVE: {
    const int row = RowAt(PointOf(lParam));
    if (row >= 0 && row != m_highlight)
      MoveHighlight(row);
    return 0;
  }
  case WM_LBUTTONUP: {
    const bool tracking = m_tracking;
    m_tracking = false;
    const int row = RowAt(PointOf(lParam));
    if (tracking && row >= 0) {
      m_highlight = row;
      CloseUp(true);
    }
    return 0;
  }
  case WM_CAPTURECHANGED:
    if (reinterpret_cast<HWND>(lParam) != list && m_list == list)
      CloseUp(false);
    return 0;
  default:
    return DefWindowProcW(list, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new CComboBox(window)));
    // Scroll bar styles (templates name WS_VSCROLL for the list) are the
    // list's business: the field never shows one.
    const LONG_PTR style = GetWindowLongW(window, GWL_STYLE);
    if (style & (WS_VSCROLL | WS_HSCROLL))
      SetWindowLongW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  CComboBox* combo = CComboBox::Of(window);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete combo;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (combo == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return combo->Handle(message, wParam, lParam);
}

LRESULT ComboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(list, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(list, message, wParam, lParam);
  }
  CComboBox* combo = CComboBox::Of(list);
  if (combo == nullptr)
    return DefWindowProcW(list, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(list, 0, 0);
    combo->ForgetList();
    return DefWindowProcW(list, message, wParam, lParam);
  }
  return combo->HandleList(list, message, wParam, lParam);
}

BOOL RegisterComboBoxClass(HINSTANCE) {
  return RegisterControlClasses();
}

BOOL UnregisterComboBoxClass(HINSTANCE instance) {
  const BOOL combo = UnregisterClassW(kComboBoxClass, instance);
  const BOOL list = UnregisterClassW(kComboListClass, instance);
  return combo && list;
}
