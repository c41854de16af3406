// The tracked popup menu: its windows (one a level of the cascade), the
// layout and drawing of their items, the owner-draw and notification
// messages and the loop that runs until an item is chosen or the menu is
// left.
#include "platform/user/Menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/CharCase.h"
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
// right margin that holds a submenu's arrow.
constexpr int kCheckColumn = 16;
constexpr int kRightMargin = 16;
// How far a submenu's popup lies over its parent's right edge.
constexpr int kCascadeOverlap = 2;

struct STrackedItem {
  SMenuItem item;
  RECT rect{};
};

// One open popup of the cascade: level 0 is the menu TrackPopupMenuEx was
// given, each deeper one the submenu of the selected item above it.
struct SLevel {
  HMENU menu = nullptr;
  HWND popup = nullptr;
  std::vector<STrackedItem> items;
  int selected = -1;
};

struct STrack {
  HWND owner = nullptr;
  bool notify = true;
  std::vector<std::unique_ptr<SLevel>> levels;
  bool pressed = false;
  bool done = false;
  UINT command = 0;
};

thread_local STrack* t_track = nullptr;

bool IsSeparator(const SMenuItem& item) { return (item.type & MFT_SEPARATOR) != 0; }
bool IsOwnerDrawn(const SMenuItem& item) { return (item.type & MFT_OWNERDRAW) != 0; }
bool IsSelectable(const SMenuItem& item) { return !IsSeparator(item) && (item.state & MFS_GRAYED) == 0; }
bool OpensSubmenu(const SMenuItem& item) { return item.submenu != nullptr && IsSelectable(item); }

SLevel* LevelOf(STrack& track, HWND popup) {
  for (auto& level : track.levels)
    if (level->popup == popup)
      return level.get();
  return nullptr;
}

UINT OwnerDrawState(const SMenuItem& item, bool selected) {
  UINT state = selected ? ODS_SELECTED : 0;
  if (item.state & MFS_GRAYED)
    state |= ODS_GRAYED | ODS_DISABLED;
  if (item.state & MFS_CHECKED)
    state |= ODS_CHECKED;
  return state;
}

void DrawArrow(HDC dc, const RECT& rect, bool selected) {
  const int middle = (rect.top + rect.bottom) / 2;
  const int tip = rect.right - 6;
  HGDIOBJ old = SelectObject(dc, GetStockObject(selected ? WHITE_PEN : BLACK_PEN));
  for (int column = 0; column < 4; ++column) {
    MoveToEx(dc, tip - 3 + column, middle - (3 - column), nullptr);
    LineTo(dc, tip - 3 + column, middle + (3 - column) + 1);
  }
  SelectObject(dc, old);
}

void DrawItem(const STrack& track, const SLevel& level, HDC dc, int index, UINT action) {
  const STrackedItem& tracked = level.items[static_cast<size_t>(index)];
  const SMenuItem& item = tracked.item;
  const bool selected = index == level.selected;
  if (IsOwnerDrawn(item)) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = action;
    draw.itemState = OwnerDrawState(item, selected);
    draw.hwndItem = reinterpret_cast<HWND>(level.menu);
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
  if (item.submenu != nullptr)
    DrawArrow(dc, rect, selected);
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    if (STrack* track = t_track; track != nullptr) {
      if (const SLevel* level = LevelOf(*track, window); level != nullptr) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        for (size_t i = 0; i < level->items.size(); ++i)
          DrawItem(*track, *level, dc, static_cast<int>(i), ODA_DRAWENTIRE);
        SelectObject(dc, old);
      }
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
SIZE Layout(const STrack& track, SLevel& level) {
  const int itemHeight = GetSystemMetrics(SM_CYMENU);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int width = 0;
  int top = 0;
  for (STrackedItem& tracked : level.items) {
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
  for (STrackedItem& tracked : level.items)
    tracked.rect.right = width;
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{width, top};
}

int ItemAt(const SLevel& level, POINT client) {
  for (size_t i = 0; i < level.items.size(); ++i) {
    const RECT& r = level.items[i].rect;
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

// WM_MENUSELECT for the item at the index of the level: the command (a
// submenu item: its position) and its MF_ flags, the menu in lParam.
void NotifySelect(const STrack& track, const SLevel& level, int index) {
  if (!track.notify)
    return;
  const SMenuItem& item = level.items[static_cast<size_t>(index)].item;
  UINT flags = MF_HILITE | (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
               (item.type & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP));
  if (item.submenu != nullptr)
    flags |= MF_POPUP;
  const UINT what = item.submenu != nullptr ? static_cast<UINT>(index) : item.id;
  SendMessageW(track.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(what), static_cast<WORD>(flags)),
               reinterpret_cast<LPARAM>(level.menu));
}

void Select(STrack& track, SLevel& level, int index) {
  if (index == level.selected)
    return;
  const int previous = level.selected;
  level.selected = index;
  HDC dc = GetDC(level.popup);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (previous >= 0)
    DrawItem(track, level, dc, previous, ODA_SELECT);
  if (index >= 0)
    DrawItem(track, level, dc, index, ODA_SELECT);
  SelectObject(dc, old);
  ReleaseDC(level.popup, dc);
  if (index >= 0 && IsWindow(track.owner))
    NotifySelect(track, level, index);
}

// Closes the levels deeper than `keep` (deepest first), each with
// WM_UNINITMENUPOPUP.
void CloseLevelsBelow(STrack& track, size_t keep) {
  while (track.levels.size() > keep + 1) {
    std::unique_ptr<SLevel> level = std::move(track.levels.back());
    track.levels.pop_back();
    if (IsWindow(level->popup))
      DestroyWindow(level->popup);
    if (track.notify && IsWindow(track.owner))
      SendMessageW(track.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level->menu), 0);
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

// Sends WM_INITMENUPOPUP (position: the item's in its parent menu), copies
// the items, measures them and shows the level's popup at the screen point
// (for a submenu: beside the item's rectangle `beside`, right of it where
// the screen allows, else left). Answers false when there is nothing to
// show.
bool OpenLevel(STrack& track, HMENU menu, WORD position, UINT flags, POINT at, const RECT* beside,
               const TPMPARAMS* params) {
  if (track.notify)
    SendMessageW(track.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, 0));
  auto level = std::make_unique<SLevel>();
  level->menu = menu;
  {
    MenuGuard guard(MenuLock());
    if (CMenu* data = MenuOf(menu); data != nullptr)
      for (const SMenuItem& item : data->Items())
        level->items.push_back(STrackedItem{item, RECT{}});
  }
  if (level->items.empty() || !IsWindow(track.owner))
    return false;
  const SIZE client = Layout(track, *level);
  const int border = GetSystemMetrics(SM_CXBORDER);
  const SIZE size{client.cx + 2 * border, client.cy + 2 * border};
  POINT place;
  if (beside != nullptr) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // Right of the parent where it fits, else left of it, else on the
    // roomier side (PlacePopup keeps it on the screen).
    const int right = beside->right - kCascadeOverlap;
    const int left = beside->left + kCascadeOverlap - size.cx;
    int x = right;
    if (right + size.cx > screenWidth && (left >= 0 || beside->left > screenWidth - beside->right))
      x = left;
    place = PlacePopup(TPM_LEFTALIGN | TPM_TOPALIGN, x, beside->top - border, size, nullptr);
  } else {
    place = PlacePopup(flags, at.x, at.y, size, params);
  }
  level->popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kPopupMenuClass, u"",
                                 WS_POPUP | WS_BORDER, place.x, place.y, size.cx, size.cy, track.owner, nullptr,
                                 nullptr, nullptr);
  if (level->popup == nullptr)
    return false;
  HWND popup = level->popup;
  track.levels.push_back(std::move(level));
  ShowWindow(popup, SW_SHOWNA);
  UpdateWindow(popup);
  return true;
}

// Opens the submenu of the selected item of the level (closing deeper
// ones first); with `selectFirst` its first selectable item is selected,
// as keys open it.
void OpenSubmenu(STrack& track, size_t levelIndex, bool selectFirst) {
  SLevel& level = *track.levels[levelIndex];
  if (level.selected < 0)
    return;
  const STrackedItem& tracked = level.items[static_cast<size_t>(level.selected)];
  if (!OpensSubmenu(tracked.item))
    return;
  if (track.levels.size() > levelIndex + 1 && track.levels[levelIndex + 1]->menu == tracked.item.submenu) {
    CloseLevelsBelow(track, levelIndex + 1);
  } else {
    CloseLevelsBelow(track, levelIndex);
    RECT beside = tracked.rect;
    POINT corner{beside.left, beside.top};
    ClientToScreen(level.popup, &corner);
    RECT window;
    GetWindowRect(level.popup, &window);
    beside = RECT{window.left, corner.y, window.right, corner.y + (beside.bottom - beside.top)};
    if (!OpenLevel(track, tracked.item.submenu, static_cast<WORD>(level.selected), 0, POINT{}, &beside, nullptr))
      return;
  }
  if (selectFirst) {
    SLevel& opened = *track.levels.back();
    for (size_t i = 0; i < opened.items.size(); ++i)
      if (IsSelectable(opened.items[i].item)) {
        Select(track, opened, static_cast<int>(i));
        break;
      }
  }
}

// Enter, a tap or a mnemonic on the item: a submenu opens, a command ends
// the menu with it.
void Choose(STrack& track, size_t levelIndex, int index, bool byKey) {
  SLevel& level = *track.levels[levelIndex];
  if (index < 0 || !IsSelectable(level.items[static_cast<size_t>(index)].item))
    return;
  Select(track, level, index);
  if (level.items[static_cast<size_t>(index)].item.submenu != nullptr) {
    OpenSubmenu(track, levelIndex, byKey);
    return;
  }
  track.command = level.items[static_cast<size_t>(index)].item.id;
  track.done = true;
}

void MoveSelection(STrack& track, SLevel& level, int step) {
  const int count = static_cast<int>(level.items.size());
  int index = level.selected;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (IsSelectable(level.items[static_cast<size_t>(index)].item)) {
      Select(track, level, index);
      return;
    }
  }
}

// The first (step 1) or last (step -1) selectable item.
void SelectEnd(STrack& track, SLevel& level, int step) {
  const int count = static_cast<int>(level.items.size());
  for (int n = 0; n < count; ++n) {
    const int index = step > 0 ? n : count - 1 - n;
    if (IsSelectable(level.items[static_cast<size_t>(index)].item)) {
      Select(track, level, index);
      return;
    }
  }
}

// The deepest level whose popup holds the screen point, or -1.
int LevelAt(const STrack& track, POINT screen) {
  for (size_t i = track.levels.size(); i-- > 0;) {
    RECT r;
    GetWindowRect(track.levels[i]->popup, &r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

// The pointer over a level: its item is selected, a submenu item opens its
// submenu, any other closes the levels below.
void PointAt(STrack& track, size_t levelIndex, POINT screen) {
  SLevel& level = *track.levels[levelIndex];
  POINT client = screen;
  ScreenToClient(level.popup, &client);
  const int hit = ItemAt(level, client);
  const bool selectable = hit >= 0 && IsSelectable(level.items[static_cast<size_t>(hit)].item);
  if (selectable && level.items[static_cast<size_t>(hit)].item.submenu != nullptr) {
    Select(track, level, hit);
    OpenSubmenu(track, levelIndex, false);
    return;
  }
  CloseLevelsBelow(track, levelIndex);
  Select(track, level, selectable ? hit : -1);
}

void HandlePointer(STrack& track, const MSG& msg) {
  POINT screen{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(msg.lParam))),
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(msg.lParam)))};
  ClientToScreen(msg.hwnd, &screen);
  const int at = LevelAt(track, screen);
  switch (msg.message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (at < 0) {
      track.done = true;
      return;
    }
    track.pressed = true;
    PointAt(track, static_cast<size_t>(at), screen);
    return;
  case WM_MOUSEMOVE:
    // A mouse is followed as it moves; a pen or finger only moves while
    // it is down.
    if (at >= 0)
      PointAt(track, static_cast<size_t>(at), screen);
    return;
  case WM_LBUTTONUP: {
    // Only a press made while the menu is up chooses: the pen that opened
    // the menu by holding is lifted without choosing.
    const bool pressed = track.pressed;
    track.pressed = false;
    if (!pressed || at < 0)
      return;
    SLevel& level = *track.levels[static_cast<size_t>(at)];
    POINT client = screen;
    ScreenToClient(level.popup, &client);
    const int hit = ItemAt(level, client);
    if (hit >= 0 && level.items[static_cast<size_t>(hit)].item.submenu == nullptr)
      Choose(track, static_cast<size_t>(at), hit, false);
    return;
  }
  default:
    return;
  }
}

// The item of the level whose text marks the character with '&', or -1.
int MnemonicItem(const SLevel& level, WCHAR typed) {
  const WCHAR wanted = UpperCaseUnit(typed);
  for (size_t i = 0; i < level.items.size(); ++i) {
    const std::u16string& text = level.items[i].item.text;
    for (size_t at = 0; at + 1 < text.size(); ++at) {
      if (text[at] != u'&')
        continue;
      if (text[at + 1] == u'&') {
        ++at;
        continue;
      }
      if (UpperCaseUnit(text[at + 1]) == wanted)
        return static_cast<int>(i);
      break;
    }
  }
  return -1;
}

void HandleKey(STrack& track, const MSG& msg) {
  const size_t deepest = track.levels.size() - 1;
  SLevel& level = *track.levels[deepest];
  if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
    const WCHAR typed = static_cast<WCHAR>(msg.wParam);
    const int item = MnemonicItem(level, typed);
    if (item >= 0) {
      Choose(track, deepest, item, true);
      return;
    }
    // The owner knows the letters of the items it draws.
    if (!track.notify || typed < u' ')
      return;
    const LRESULT answer = SendMessageW(track.owner, WM_MENUCHAR, MAKEWPARAM(typed, deepest > 0 ? MF_POPUP : 0),
                                        reinterpret_cast<LPARAM>(level.menu));
    const int position = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(answer)));
    const bool known = position >= 0 && static_cast<size_t>(position) < level.items.size();
    switch (HIWORD(static_cast<DWORD_PTR>(answer))) {
    case MNC_CLOSE:
      track.done = true;
      return;
    case MNC_EXECUTE:
      if (known)
        Choose(track, deepest, position, true);
      return;
    case MNC_SELECT:
      if (known && IsSelectable(level.items[static_cast<size_t>(position)].item))
        Select(track, level, position);
      return;
    default:
      return;
    }
  }
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
    return;
  switch (msg.wParam) {
  case VK_ESCAPE:
    if (deepest == 0)
      track.done = true;
    else
      CloseLevelsBelow(track, deepest - 1);
    return;
  case VK_LEFT:
    if (deepest > 0)
      CloseLevelsBelow(track, deepest - 1);
    return;
  case VK_RIGHT:
    OpenSubmenu(track, deepest, true);
    return;
  case VK_UP:
    MoveSelection(track, level, -1);
    return;
  case VK_DOWN:
    MoveSelection(track, level, 1);
    return;
  case VK_HOME:
    SelectEnd(track, level, 1);
    return;
  case VK_END:
    SelectEnd(track, level, -1);
    return;
  case VK_RETURN:
    Choose(track, deepest, level.selected, true);
    return;
  default:
    return;
  }
}

// Closes every level and tells the owner the menu loop is over.
void EndTracking(STrack& track) {
  if (track.levels.empty())
    return;
  HWND root = track.levels.front()->popup;
  if (GetCapture() == root)
    ReleaseCapture();
  CloseLevelsBelow(track, 0);
  std::unique_ptr<SLevel> top = std::move(track.levels.front());
  track.levels.clear();
  if (IsWindow(top->popup))
    DestroyWindow(top->popup);
  if (track.notify && IsWindow(track.owner)) {
    SendMessageW(track.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(top->menu), 0);
    SendMessageW(track.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageW(track.owner, WM_EXITMENULOOP, TRUE, 0);
  }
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
  track.owner = owner;
  track.notify = (flags & TPM_NONOTIFY) == 0;
  t_track = &track;
  RegisterPopupClass();
  if (track.notify)
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
  if (!IsWindow(owner) || !OpenLevel(track, menu, 0, flags, POINT{x, y}, nullptr, params)) {
    if (track.notify && IsWindow(owner))
      SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    t_track = nullptr;
    return FALSE;
  }
  HWND root = track.levels.front()->popup;
  SetCapture(root);
  while (!track.done) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0 || !IsWindow(root) || !IsWindow(owner))
      break;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      TranslateMessage(&msg);
      HandleKey(track, msg);
      continue;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && LevelOf(track, msg.hwnd) != nullptr) {
      HandlePointer(track, msg);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (GetCapture() != root)
      break;
  }
  const UINT command = track.done ? track.command : 0;
  EndTracking(track);
  t_track = nullptr;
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
  if (t_track == nullptr || t_track->levels.empty())
    return FALSE;
  t_track->done = true;
  t_track->command = 0;
  PostMessageW(t_track->levels.front()->popup, WM_NULL, 0, 0);
  return TRUE;
}
