#include "platform/shell/MenuBar.h"

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Resource.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBarRecords.h"
#include "platform/shell/WorkArea.h"
#include "platform/user/User.h"

namespace {

struct SBarButton {
  SMenuBarButton record;
  std::u16string text;
  RECT rect{};
};

struct SMenuBarState {
  HWND owner = nullptr;
  HMENU menu = nullptr;
  std::vector<SBarButton> buttons;
  int pressed = -1;
};

int Scale() { return GetSystemMetrics(SM_CXSCREEN) >= 480 ? 2 : 1; }

SMenuBarState* StateOf(HWND bar) { return reinterpret_cast<SMenuBarState*>(GetWindowLongPtrW(bar, GWLP_USERDATA)); }

int ButtonAt(const SMenuBarState& state, POINT at) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const RECT& r = state.buttons[i].rect;
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

void Paint(HWND bar, SMenuBarState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar, &paint);
  RECT client{};
  GetClientRect(bar, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT line{client.left, client.top, client.right, client.top + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    SBarButton& button = state.buttons[i];
    const bool down = static_cast<int>(i) == state.pressed;
    if (down)
      FillRect(dc, &button.rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    RECT text = button.rect;
    DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(bar, &paint);
}

void Press(HWND bar, SMenuBarState& state, int index) {
  const SMenuBarButton record = state.buttons[static_cast<size_t>(index)].record;
  HMENU submenu = state.menu != nullptr ? GetSubMenu(state.menu, record.submenu) : nullptr;
  if (submenu == nullptr) {
    PostMessageW(state.owner, WM_COMMAND, MAKEWPARAM(record.command, 0), 0);
    return;
  }
  state.pressed = index;
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
  SendMessageW(state.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(record.command, 0));
  POINT corner{state.buttons[static_cast<size_t>(index)].rect.left, 0};
  ClientToScreen(bar, &corner);
  TrackPopupMenuEx(submenu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, state.owner, nullptr);
  if (IsWindow(bar)) {
    state.pressed = -1;
    InvalidateRect(bar, nullptr, TRUE);
  }
}

LRESULT MenuBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  SMenuBarState* state = StateOf(bar);
  switch (message) {
  case WM_NCCREATE: {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    break;
  }
  case WM_MOUSEACTIVATE:
    return MA_NOACTIVATE;
  case WM_PAINT:
    if (state != nullptr) {
      Paint(bar, *state);
      return 0;
    }
    break;
  case WM_LBUTTONUP:
    if (state != nullptr) {
      const int index = ButtonAt(*state, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      if (index >= 0)
        Press(bar, *state, index);
      return 0;
    }
    break;
  case SHCMBM_GETSUBMENU:
    if (state != nullptr && state->menu != nullptr)
      for (const SBarButton& button : state->buttons)
        if (button.record.command == static_cast<WORD>(lParam))
          return reinterpret_cast<LRESULT>(GetSubMenu(state->menu, button.record.submenu));
    return 0;
  case SHCMBM_GETMENU:
    return state != nullptr ? reinterpret_cast<LRESULT>(state->menu) : 0;
  case WM_SHOWWINDOW:
    UpdateShellWorkArea(bar, wParam != 0);
    break;
  case WM_WINDOWPOSCHANGED:
    UpdateShellWorkArea(bar, IsWindowVisible(bar) != FALSE);
    break;
  case WM_DESTROY:
    RemoveShellBar(bar);
    break;
  case WM_NCDESTROY:
    if (state != nullptr) {
      if (state->menu != nullptr)
        DestroyMenu(state->menu);
      delete state;
      SetWindowLongPtrW(bar, GWLP_USERDATA, 0);
    }
    break;
  default:
    break;
  }
  return DefWindowProcW(bar, message, wParam, lParam);
}

LRESULT SipButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    RECT client{};
    GetClientRect(button, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    // A keyboard: two rows of keys.
    const LONG unit = Scale();
    for (LONG row = 0; row < 2; ++row)
      for (LONG key = 0; key < 4; ++key) {
        RECT cap{client.left + 4 * unit + key * 5 * unit, client.top + 6 * unit + row * 5 * unit, 0, 0};
        cap.right = cap.left + 4 * unit;
        cap.bottom = cap.top + 4 * unit;
        FillRect(dc, &cap, GetSysColorBrush(COLOR_BTNTEXT));
      }
    EndPaint(button, &paint);
    return 0;
  }
  case WM_LBUTTONUP: {
    const HWND bar = GetParent(button);
    const SMenuBarState* state = bar != nullptr ? StateOf(bar) : nullptr;
    if (state != nullptr)
      PostMessageW(state->owner, kSipButtonTapped, reinterpret_cast<WPARAM>(button), 0);
    return 0;
  }
  default:
    return DefWindowProcW(button, message, wParam, lParam);
  }
}

void RegisterMenuBarClasses() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = MenuBarProcedure;
  cls.lpszClassName = kMenuBarClass;
  RegisterClassW(&cls);
  cls.lpfnWndProc = SipButtonProcedure;
  cls.lpszClassName = kSipButtonClass;
  RegisterClassW(&cls);
}

}  // namespace

void UnregisterMenuBarClasses() {
  UnregisterClassW(kMenuBarClass, nullptr);
  UnregisterClassW(kSipButtonClass, nullptr);
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (info == nullptr || info->cbSize != sizeof(SHMENUBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hwndMB = nullptr;
  if (!IsWindow(info->hwndParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* state = new SMenuBarState;
  state->owner = info->hwndParent;
  if ((info->dwFlags & SHCMBF_EMPTYBAR) == 0) {
    const HMODULE module = info->hInstRes;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(info->nToolBarId)), RT_RCDATA);
    const void* bytes = found != nullptr ? LockResource(LoadResource(module, found)) : nullptr;
    SMenuBarRecords records;
    if (bytes == nullptr || !ReadMenuBarRecords(bytes, SizeofResource(module, found), records)) {
      delete state;
      SetLastError(found == nullptr ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_DATA);
      return FALSE;
    }
    state->menu = LoadMenuW(module, MAKEINTRESOURCEW(records.menuId));
    if (state->menu == nullptr) {
      delete state;
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return FALSE;
    }
    for (const SMenuBarButton& record : records.buttons) {
      SBarButton button;
      button.record = record;
      WCHAR text[64] = {};
      if (LoadStringW(module, record.stringId, text, 64) > 0)
        button.text = text;
      state->buttons.push_back(button);
    }
  }
  RegisterMenuBarClasses();
  const int scale = Scale();
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYMENU);
  const int top = GetSystemMetrics(SM_CYSCREEN) - height;
  int x = 0;
  for (SBarButton& button : state->buttons) {
    button.rect = RECT{x, 1, x + 56 * scale, height};
    x += 56 * scale;
  }
  const bool sip = (info->dwFlags & SHCMBF_HIDESIPBUTTON) == 0;
  const DWORD style = WS_POPUP | ((info->dwFlags & SHCMBF_HIDDEN) != 0 ? 0 : WS_VISIBLE);
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, u"", style, 0, top, width, height, info->hwndParent, nullptr,
                             info->hInstRes, state);
  if (bar == nullptr) {
    delete state;
    return FALSE;
  }
  if (sip) {
    const int sipWidth = 32 * scale;
    CreateWindowExW(0, kSipButtonClass, u"", WS_CHILD | WS_VISIBLE, width - sipWidth, 0, sipWidth, height, bar,
                    nullptr, info->hInstRes, nullptr);
  }
  info->hwndMB = bar;
  AddShellBar(bar, EShellBarEdge::Bottom);
  return TRUE;
}
