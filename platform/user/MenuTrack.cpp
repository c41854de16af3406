// The tracked popup menu: its window, the layout and drawing of its items,
// the owner-draw messages and the loop that runs until an item is chosen
// or the menu is left.
#include "platform/user/Menu.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Error.h"
#include "platform/backend/InputTranslation.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MenuData.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"

namespace {

// Layout of string items: the check mark's column, then the text, then a
// right margin.
constexpr int kCheckColumn = 16;
constexpr int kRightMargin = 16;

struct STrackedItem {
  SMenuItem item;
  RECT rect{};
};

struct STrack {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  HWND popup = nullptr;
  std::vector<STrackedItem> items;
  int selected = -1;
  bool pressed = false;
  bool done = false;
  UINT command = 0;
};

thread_local STrack* t_track = nullptr;

bool IsSeparator(const SMenuItem& item) { return (item.type & MFT_SEPARATOR) != 0; }
bool IsOwnerDrawn(const SMenuItem& item) { return (item.type & MFT_OWNERDRAW) != 0; }
bool IsSelectable(const SMenuItem& item) { return !IsSeparator(item) && (item.state & MFS_GRAYED) == 0; }

UINT OwnerDrawState(const SMenuItem& item, bool selected) {
  UINT state = selected ? ODS_SELECTED : 0;
  if (item.state & MFS_GRAYED)
    state |= ODS_GRAYED | ODS_DISABLED;
  if (item.state & MFS_CHECKED)
    state |= ODS_CHECKED;
  return state;
}

void DrawItem(STrack& track, HDC dc, int index, UINT action) {
  STrackedItem& tracked = track.items[static_cast<size_t>(index)];
  const SMenuItem& item = tracked.item;
  const bool selected = index == track.selected;
  if (IsOwnerDrawn(item)) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = action;
    draw.itemState = OwnerDrawState(item, selected);
    draw.hwndItem = reinterpret_cast<HWND>(track.menu);
    draw.hDC = dc;
    draw.rcItem = tracked.rect;
    draw.itemData = item.data;
    SendMessageW(track.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  RECT rect = tracked.rect;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (IsSeparator(item)) {
    const int middle = (rect.top + rect.bottom) / 2;
    RECT line{rect.left + 2, middle, rect.right - 2, middle + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  }
  const COLORREF text = (item.state & MFS_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                        : selected                ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                  : GetSysColor(COLOR_MENUTEXT);
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  if (item.state & MFS_CHECKED) {
    const int middle = (rect.top + rect.bottom) / 2;
    HGDIOBJ old = SelectObject(dc, GetStockObject(selected ? WHITE_PEN : BLACK_PEN));
    MoveToEx(dc, rect.left + 4, middle, nullptr);
    LineTo(dc, rect.left + 7, middle + 3);
    LineTo(dc, rect.left + 12, middle - 3);
    SelectObject(dc, old);
  }
  RECT textRect{rect.left + kCheckColumn, rect.top, rect.right - kRightMargin, rect.bottom};
  DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  STrack* track = t_track;
  switch (message) {
  case WM_ERASEBKGND: {
    RECT client;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_MENU));
    return 1;
  }
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (track != nullptr && track->popup == window) {
      HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
      for (size_t i = 0; i < track->items.size(); ++i)
        DrawItem(*track, dc, static_cast<int>(i), ODA_DRAWENTIRE);
      SelectObject(dc, old);
    }
    EndPaint(window, &paint);
    return 0;
  }
  case WM_MOUSEACTIVATE:
    return MA_NOACTIVATE;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = PopupProcedure;
    cls.hbrBackground = GetSysColorBrush(COLOR_MENU);
    cls.lpszClassName = kPopupMenuClass;
    RegisterClassW(&cls);
  });
}

// Measures every item (owner-drawn ones by their owner) and lays them out
// from the top; answers the client size.
SIZE Layout(STrack& track) {
  const int itemHeight = GetSystemMetrics(SM_CYMENU);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int width = 0;
  int top = 0;
  std::vector<int> heights;
  for (STrackedItem& tracked : track.items) {
    const SMenuItem& item = tracked.item;
    int w = 0;
    int h = itemHeight;
    if (IsOwnerDrawn(item)) {
      MEASUREITEMSTRUCT measure{};
      measure.CtlType = ODT_MENU;
      measure.itemID = item.id;
      measure.itemHeight = static_cast<UINT>(itemHeight);
      measure.itemData = item.data;
      SendMessageW(track.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      w = static_cast<int>(std::min<UINT>(measure.itemWidth, 4096));
      h = static_cast<int>(std::min<UINT>(measure.itemHeight, 4096));
    } else if (IsSeparator(item)) {
      h = itemHeight / 2;
    } else {
      SIZE extent{};
      GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
      w = kCheckColumn + extent.cx + kRightMargin;
    }
    width = std::max(width, w);
    tracked.rect = RECT{0, top, 0, top + h};
    top += h;
  }
  for (STrackedItem& tracked : track.items)
    tracked.rect.right = width;
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{width, top};
}

int ItemAt(const STrack& track, POINT point) {
  for (size_t i = 0; i < track.items.size(); ++i) {
    const RECT& r = track.items[i].rect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

void Select(STrack& track, int index) {
  if (index == track.selected)
    return;
  const int previous = track.selected;
  track.selected = index;
  HDC dc = GetDC(track.popup);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (previous >= 0)
    DrawItem(track, dc, previous, ODA_SELECT);
  if (index >= 0)
    DrawItem(track, dc, index, ODA_SELECT);
  SelectObject(dc, old);
  ReleaseDC(track.popup, dc);
}

void Choose(STrack& track, int index) {
  if (index < 0 || !IsSelectable(track.items[static_cast<size_t>(index)].item) ||
      track.items[static_cast<size_t>(index)].item.submenu != nullptr)
    return;
  track.command = track.items[static_cast<size_t>(index)].item.id;
  track.done = true;
}

void MoveSelection(STrack& track, int step) {
  const int count = static_cast<int>(track.items.size());
  int index = track.selected;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (IsSelectable(track.items[static_cast<size_t>(index)].item)) {
      Select(track, index);
      return;
    }
  }
}

void HandlePointer(STrack& track, const MSG& msg) {
  const POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(msg.lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(msg.lParam)))};
  RECT client;
  GetClientRect(track.popup, &client);
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
  const int hit = inside ? ItemAt(track, point) : -1;
  const int selectable = hit >= 0 && IsSelectable(track.items[static_cast<size_t>(hit)].item) ? hit : -1;
  switch (msg.message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (!inside) {
      track.done = true;
      return;
    }
    track.pressed = true;
    Select(track, selectable);
    return;
  case WM_MOUSEMOVE:
    if (track.pressed)
      Select(track, selectable);
    return;
  case WM_LBUTTONUP:
    track.pressed = false;
    if (selectable >= 0)
      Choose(track, selectable);
    return;
  default:
    return;
  }
}

void HandleKey(STrack& track, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
    return;
  switch (msg.wParam) {
  case VK_ESCAPE:
    track.done = true;
    return;
  case VK_UP:
    MoveSelection(track, -1);
    return;
  case VK_DOWN:
    MoveSelection(track, 1);
    return;
  case VK_RETURN:
    Choose(track, track.selected);
    return;
  default:
    return;
  }
}

POINT PlacePopup(UINT flags, int x, int y, SIZE size, const TPMPARAMS* params) {
  if (flags & TPM_RIGHTALIGN)
    x -= size.cx;
  else if (flags & TPM_CENTERALIGN)
    x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN)
    y -= size.cy;
  else if (flags & TPM_VCENTERALIGN)
    y -= size.cy / 2;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (params != nullptr && params->cbSize == sizeof(TPMPARAMS)) {
    const RECT& keep = params->rcExclude;
    const bool overlaps = x < keep.right && x + size.cx > keep.left && y < keep.bottom && y + size.cy > keep.top;
    if (overlaps) {
      if (keep.bottom + size.cy <= screenHeight)
        y = keep.bottom;
      else if (keep.top - size.cy >= 0)
        y = keep.top - size.cy;
    }
  }
  x = std::max(0, std::min(x, screenWidth - size.cx));
  y = std::max(0, std::min(y, screenHeight - size.cy));
  return POINT{x, y};
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (t_track != nullptr) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  STrack track;
  track.menu = menu;
  track.owner = owner;
  t_track = &track;
  if ((flags & TPM_NONOTIFY) == 0)
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
  {
    MenuGuard guard(MenuLock());
    if (CMenu* data = MenuOf(menu); data != nullptr)
      for (const SMenuItem& item : data->Items())
        track.items.push_back(STrackedItem{item, RECT{}});
  }
  if (track.items.empty() || !IsWindow(owner)) {
    t_track = nullptr;
    return FALSE;
  }
  const SIZE client = Layout(track);
  RegisterPopupClass();
  const int border = GetSystemMetrics(SM_CXBORDER);
  const SIZE size{client.cx + 2 * border, client.cy + 2 * border};
  const POINT at = PlacePopup(flags, x, y, size, params);
  track.popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kPopupMenuClass, u"",
                                WS_POPUP | WS_BORDER, at.x, at.y, size.cx, size.cy, owner, nullptr, nullptr,
                                nullptr);
  if (track.popup == nullptr) {
    t_track = nullptr;
    return FALSE;
  }
  ShowWindow(track.popup, SW_SHOWNA);
  UpdateWindow(track.popup);
  SetCapture(track.popup);
  while (!track.done) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0 || !IsWindow(track.popup) || !IsWindow(owner))
      break;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      HandleKey(track, msg);
      continue;
    }
    if (msg.hwnd == track.popup && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      HandlePointer(track, msg);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (GetCapture() != track.popup)
      break;
  }
  if (IsWindow(track.popup)) {
    if (GetCapture() == track.popup)
      ReleaseCapture();
    DestroyWindow(track.popup);
  }
  t_track = nullptr;
  const UINT command = track.done ? track.command : 0;
  if (flags & TPM_RETURNCMD)
    return static_cast<BOOL>(command);
  if (command != 0)
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (t_track == nullptr)
    return FALSE;
  t_track->done = true;
  t_track->command = 0;
  PostMessageW(t_track->popup, WM_NULL, 0, 0);
  return TRUE;
}
