#include "platform/controls/Button.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backend/InputTranslation.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/DialogItems.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

namespace {

struct SButtonState {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the pointer went down on it and it holds the capture
  bool spaceDown = false;
};

// The state lives in the window's extra bytes (the font, then the flags),
// so it goes with the window however the window goes.
constexpr int kFontOffset = 0;
constexpr int kFlagsOffset = static_cast<int>(sizeof(LONG_PTR));
constexpr LONG_PTR kPushed = 0x04, kFocused = 0x08, kTracking = 0x10, kSpaceDown = 0x20, kCheckMask = 0x03;

SButtonState Load(HWND window) {
  SButtonState state;
  state.font = reinterpret_cast<HFONT>(GetWindowLongPtrW(window, kFontOffset));
  const LONG_PTR flags = GetWindowLongPtrW(window, kFlagsOffset);
  state.check = static_cast<UINT>(flags & kCheckMask);
  state.pushed = (flags & kPushed) != 0;
  state.focused = (flags & kFocused) != 0;
  state.tracking = (flags & kTracking) != 0;
  state.spaceDown = (flags & kSpaceDown) != 0;
  return state;
}

void Store(HWND window, const SButtonState& state) {
  SetWindowLongPtrW(window, kFontOffset, reinterpret_cast<LONG_PTR>(state.font));
  const LONG_PTR flags = static_cast<LONG_PTR>(state.check) | (state.pushed ? kPushed : 0) |
                         (state.focused ? kFocused : 0) | (state.tracking ? kTracking : 0) |
                         (state.spaceDown ? kSpaceDown : 0);
  SetWindowLongPtrW(window, kFlagsOffset, flags);
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
DWORD TypeOf(HWND window) { return StyleOf(window) & BS_TYPEMASK; }

bool IsPush(DWORD type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON;
}
bool IsCheckBox(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
void Inset(RECT& rect, int dx, int dy) {
  rect.left += dx;
  rect.right -= dx;
  rect.top += dy;
  rect.bottom -= dy;
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool HasCheck(DWORD type) { return IsCheckBox(type) || IsRadio(type); }

void Notify(HWND window, WORD code) {
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
               reinterpret_cast<LPARAM>(window));
}

UINT OwnerDrawState(HWND window, const SButtonState& state) {
  UINT bits = 0;
  if (state.pushed)
    bits |= ODS_SELECTED;
  if (state.focused)
    bits |= ODS_FOCUS;
  if (!IsWindowEnabled(window))
    bits |= ODS_DISABLED;
  if (state.check == BST_CHECKED)
    bits |= ODS_CHECKED;
  return bits;
}

// A two-pixel line of little squares (no pen needed for any colour).
void ThickLine(HDC dc, POINT from, POINT to, HBRUSH brush) {
  const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  for (int i = 0; i <= steps; ++i) {
    const int x = from.x + (steps == 0 ? 0 : (to.x - from.x) * i / steps);
    const int y = from.y + (steps == 0 ? 0 : (to.y - from.y) * i / steps);
    RECT dot{x, y, x + 2, y + 2};
    FillRect(dc, &dot, brush);
  }
}

// The label inside `area`, aligned by the style; answers where it went.
RECT DrawLabel(HWND window, HDC dc, RECT area, DWORD style, UINT horizontalDefault) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  UINT horizontal = horizontalDefault;
  switch (style & BS_CENTER) {
  case BS_LEFT:
    horizontal = DT_LEFT;
    break;
  case BS_RIGHT:
    horizontal = DT_RIGHT;
    break;
  case BS_CENTER:
    horizontal = DT_CENTER;
    break;
  default:
    break;
  }
  const int count = static_cast<int>(text.size());
  RECT measured = area;
  if (style & BS_MULTILINE) {
    DrawTextW(dc, text.c_str(), count, &measured, horizontal | DT_WORDBREAK | DT_CALCRECT);
  } else {
    DrawTextW(dc, text.c_str(), count, &measured, horizontal | DT_SINGLELINE | DT_CALCRECT);
  }
  const int height = measured.bottom - measured.top;
  const int width = std::min(measured.right - measured.left, area.right - area.left);
  RECT placed = area;
  switch (style & BS_VCENTER) {
  case BS_TOP:
    placed.bottom = placed.top + height;
    break;
  case BS_BOTTOM:
    placed.top = placed.bottom - height;
    break;
  default:
    placed.top = area.top + (area.bottom - area.top - height) / 2;
    placed.bottom = placed.top + height;
    break;
  }
  DrawTextW(dc, text.c_str(), count, &placed, horizontal | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE));
  if (horizontal == DT_CENTER)
    placed.left = area.left + (area.right - area.left - width) / 2;
  else if (horizontal == DT_RIGHT)
    placed.left = area.right - width;
  placed.right = placed.left + width;
  return placed;
}

void PaintPush(HWND window, HDC dc, const RECT& client, const SButtonState& state, DWORD style) {
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const bool enabled = IsWindowEnabled(window) != FALSE;
  RECT face = client;
  FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
  Inset(face, 1, 1);
  if (isDefault) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    Inset(face, 1, 1);
  }
  FillRect(dc, &face, GetSysColorBrush(state.pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : state.pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  RECT area = face;
  Inset(area, 2, 1);
  DrawLabel(window, dc, area, style, DT_CENTER);
  if (state.focused) {
    RECT focus = face;
    Inset(focus, 2, 2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheck(HWND window, HDC dc, const RECT& client, const SButtonState& state, DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const int box = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.bottom - client.top);
  const int gap = box / 3 + 1;
  int top = (client.bottom - box) / 2;
  if ((style & BS_VCENTER) == BS_TOP)
    top = 0;
  else if ((style & BS_VCENTER) == BS_BOTTOM)
    top = client.bottom - box;
  const int left = (style & BS_LEFTTEXT) ? client.right - box : 0;
  RECT mark{left, top, left + box, top + box};
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  HBRUSH paper = GetSysColorBrush(state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  if (IsRadio(type)) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, paper);
    Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
    if (state.check == BST_CHECKED) {
      SelectObject(dc, ink);
      SelectObject(dc, GetStockObject(NULL_PEN));
      const int inset = box / 4 + 1;
      Ellipse(dc, mark.left + inset, mark.top + inset, mark.right - inset + 1, mark.bottom - inset + 1);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
  } else {
    FillRect(dc, &mark, paper);
    FrameRect(dc, &mark, ink);
    if (state.check == BST_INDETERMINATE) {
      RECT inside = mark;
      Inset(inside, 3, 3);
      FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNSHADOW));
    } else if (state.check == BST_CHECKED) {
      const POINT start{mark.left + 2, mark.top + box / 2 - 1};
      const POINT bend{mark.left + box / 2 - 2, mark.bottom - 5};
      const POINT end{mark.right - 4, mark.top + 2};
      ThickLine(dc, start, bend, ink);
      ThickLine(dc, bend, end, ink);
    }
  }
  RECT area = client;
  if (style & BS_LEFTTEXT)
    area.right = mark.left - gap;
  else
    area.left = mark.right + gap;
  if (!enabled)
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const RECT label = DrawLabel(window, dc, area, style, DT_LEFT);
  if (state.focused) {
    RECT focus{label.left - 1, label.top, label.right + 1, label.bottom};
    DrawFocusRect(dc, &focus);
  }
}

void PaintGroup(HWND window, HDC dc, const RECT& client, HBRUSH brush, DWORD style) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int textHeight = static_cast<int>(metrics.tmHeight);
  RECT frame{client.left, client.top + textHeight / 2, client.right, client.bottom};
  FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  if (text.empty())
    return;
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const int margin = std::max(2, static_cast<int>(metrics.tmAveCharWidth));
  int left = client.left + margin;
  if ((style & BS_CENTER) == BS_RIGHT)
    left = client.right - margin - extent.cx;
  else if ((style & BS_CENTER) == BS_CENTER)
    left = client.left + (client.right - client.left - extent.cx) / 2;
  RECT label{left - 2, client.top, left + extent.cx + 2, client.top + textHeight};
  FillRect(dc, &label, brush);
  if (!IsWindowEnabled(window))
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  TextOutW(dc, left, client.top, text.c_str(), static_cast<int>(text.size()));
}

void Paint(HWND window, HDC dc, UINT action) {
  const SButtonState loaded = Load(window);
  const SButtonState* state = &loaded;
  const DWORD style = StyleOf(window);
  const DWORD type = style & BS_TYPEMASK;
  RECT client{};
  GetClientRect(window, &client);
  HWND parent = GetParent(window);
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    draw.itemAction = action;
    draw.itemState = OwnerDrawState(window, *state);
    draw.hwndItem = window;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  const UINT ask = IsPush(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  if (brush == nullptr)
    brush = GetSysColorBrush(COLOR_BTNFACE);
  HGDIOBJ oldFont = SelectObject(dc, state->font != nullptr ? static_cast<HGDIOBJ>(state->font)
                                                            : GetStockObject(SYSTEM_FONT));
  if (type == BS_GROUPBOX) {
    PaintGroup(window, dc, client, brush, style);
  } else {
    FillRect(dc, &client, brush);
    if (HasCheck(type))
      PaintCheck(window, dc, client, *state, style);
    else
      PaintPush(window, dc, client, *state, style);
  }
  SelectObject(dc, oldFont);
}

// Draws at once (a push or a focus change shows before the next message).
void Redraw(HWND window, UINT action) {
  if (!IsWindowVisible(window))
    return;
  HDC dc = GetDC(window);
  if (dc == nullptr)
    return;
  Paint(window, dc, action);
  ReleaseDC(window, dc);
}

void SetPushed(HWND window, SButtonState& state, bool pushed) {
  if (state.pushed == pushed)
    return;
  state.pushed = pushed;
  Store(window, state);
  Redraw(window, ODA_SELECT);
}

void SetCheck(HWND window, SButtonState& state, UINT check) {
  const DWORD type = TypeOf(window);
  if (!HasCheck(type))
    return;
  if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
    check = BST_CHECKED;
  if (state.check == check)
    return;
  state.check = check;
  Store(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// The click: an automatic button's new check, then the parent is told.
void Click(HWND window) {
  if (!IsWindowEnabled(window))
    return;
  SButtonState state = Load(window);
  switch (TypeOf(window)) {
  case BS_AUTOCHECKBOX:
    SetCheck(window, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    break;
  case BS_AUTO3STATE:
    SetCheck(window, state, (state.check + 1) % 3);
    break;
  case BS_AUTORADIOBUTTON:
    for (HWND member : GroupOfItem(window))
      if (member != window && IsRadio(TypeOf(member)) && SendMessageW(member, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        SendMessageW(member, BM_SETCHECK, BST_UNCHECKED, 0);
    SetCheck(window, state, BST_CHECKED);
    break;
  default:
    break;
  }
  Notify(window, BN_CLICKED);
}

bool InsideClient(HWND window, LPARAM lParam) {
  const POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
  RECT client{};
  GetClientRect(window, &client);
  return point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
}

}  // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SButtonState loaded = Load(window);
  SButtonState* state = &loaded;
  const DWORD type = TypeOf(window);
  switch (message) {
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr)
      Paint(window, dc, ODA_DRAWENTIRE);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_PRINTCLIENT:
    Paint(window, reinterpret_cast<HDC>(wParam), ODA_DRAWENTIRE);
    return 0;
  case WM_SETTEXT: {
    const LRESULT done = DefWindowProcW(window, message, wParam, lParam);
    InvalidateRect(window, nullptr, TRUE);
    return done;
  }
  case WM_SETFONT:
    state->font = reinterpret_cast<HFONT>(wParam);
    Store(window, *state);
    if (lParam)
      InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(state->font);
  case WM_ENABLE:
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_GETDLGCODE:
    if (type == BS_GROUPBOX)
      return DLGC_STATIC;
    if (IsRadio(type))
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_DEFPUSHBUTTON)
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW)
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (type == BS_GROUPBOX)
      return 0;
    SetFocus(window);
    SetCapture(window);
    if (!IsWindow(window))
      return 0;
    loaded = Load(window);
    state->tracking = true;
    Store(window, *state);
    SetPushed(window, *state, true);
    return 0;
  case WM_MOUSEMOVE:
    if (state->tracking && GetCapture() == window)
      SetPushed(window, *state, InsideClient(window, lParam));
    return 0;
  case WM_LBUTTONUP:
    if (state->tracking) {
      const bool inside = InsideClient(window, lParam);
      state->tracking = false;
      Store(window, *state);
      SetPushed(window, *state, false);
      if (GetCapture() == window)
        ReleaseCapture();
      if (inside)
        Click(window);
    }
    return 0;
  case WM_CAPTURECHANGED:
    if (state->tracking && reinterpret_cast<HWND>(lParam) != window) {
      state->tracking = false;
      Store(window, *state);
      SetPushed(window, *state, false);
    }
    return 0;
  case WM_KEYDOWN:
    if (wParam == VK_SPACE && type != BS_GROUPBOX) {
      if (!state->spaceDown) {
        state->spaceDown = true;
        Store(window, *state);
        SetPushed(window, *state, true);
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  case WM_KEYUP:
    if (wParam == VK_SPACE && state->spaceDown) {
      state->spaceDown = false;
      Store(window, *state);
      const bool wasPushed = state->pushed;
      SetPushed(window, *state, false);
      if (wasPushed)
        Click(window);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  case WM_SETFOCUS:
    state->focused = true;
    Store(window, *state);
    Redraw(window, ODA_FOCUS);
    if (StyleOf(window) & BS_NOTIFY)
      Notify(window, BN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    state->focused = false;
    state->spaceDown = false;
    Store(window, *state);
    if (state->tracking && GetCapture() == window)
      ReleaseCapture();
    if (IsWindow(window)) {
      loaded = Load(window);
      SetPushed(window, *state, false);
      Redraw(window, ODA_FOCUS);
    }
    if (StyleOf(window) & BS_NOTIFY)
      Notify(window, BN_KILLFOCUS);
    return 0;
  case BM_GETCHECK:
    return HasCheck(type) ? static_cast<LRESULT>(state->check) : 0;
  case BM_SETCHECK:
    SetCheck(window, *state, static_cast<UINT>(wParam));
    return 0;
  case BM_GETSTATE:
    return static_cast<LRESULT>((HasCheck(type) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0) |
                                (state->focused ? BST_FOCUS : 0));
  case BM_SETSTATE:
    SetPushed(window, *state, wParam != 0);
    return 0;
  case BM_SETSTYLE: {
    const DWORD style = (StyleOf(window) & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    if (lParam)
      InvalidateRect(window, nullptr, TRUE);
    return 0;
  }
  case BM_CLICK:
    Click(window);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}
