// What a window does with a message its procedure passes on.
#include "platform/user/Window.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowTree.h"

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_NCCREATE:
    return TRUE;
  case WM_CLOSE:
    DestroyWindow(window);
    return 0;
  case WM_SETTEXT: {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    found->title = text != nullptr ? text : u"";
    if ((found->style & WS_CAPTION) == WS_CAPTION) {
      found->frameDirty = true;
      NotePaint(found);
    }
    ScreenChanged(found);
    return TRUE;
  }
  case WM_GETTEXT: {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    auto* out = reinterpret_cast<LPWSTR>(lParam);
    if (found == nullptr || out == nullptr || wParam == 0)
      return 0;
    const size_t count = std::min(found->title.size(), static_cast<size_t>(wParam) - 1);
    std::copy_n(found->title.data(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
  }
  case WM_GETTEXTLENGTH: {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    return found != nullptr ? static_cast<LRESULT>(found->title.size()) : 0;
  }
  case WM_PAINT: {
    PAINTSTRUCT paint;
    if (BeginPaint(window, &paint) != nullptr)
      EndPaint(window, &paint);
    return 0;
  }
  case WM_ERASEBKGND: {
    HBRUSH brush = nullptr;
    RECT client{};
    {
      UserGuard guard(UserLock());
      CWindow* found = CheckedWindow(window);
      if (found == nullptr)
        return 0;
      brush = found->windowClass->background;
    }
    if (brush == nullptr)
      return 0;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    return 1;
  }
  case WM_NCPAINT:
  case WM_NCACTIVATE: {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return 0;
    if (IsReallyVisible(found)) {
      DrawFrame(found);
      ScreenChanged(found);
    }
    return message == WM_NCACTIVATE ? TRUE : 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(wParam) != WA_INACTIVE)
      SetFocus(window);
    return 0;
  case WM_WINDOWPOSCHANGED: {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (position == nullptr)
      return 0;
    if ((position->flags & SWP_NOMOVE) == 0) {
      POINT origin{0, 0};
      MapWindowPoints(window, GetWindowLongW(window, GWL_STYLE) & WS_CHILD ? GetParent(window) : nullptr, &origin, 1);
      SendMessageW(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    // A new frame may have changed the client area without a new size.
    if ((position->flags & SWP_NOSIZE) == 0 || (position->flags & SWP_FRAMECHANGED) != 0) {
      RECT client{};
      GetClientRect(window, &client);
      SendMessageW(window, WM_SIZE, SIZE_RESTORED,
                   MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return 0;
  }
  case WM_MOUSEACTIVATE:
    return MA_ACTIVATE;
  case WM_NCLBUTTONUP:
    if (wParam == static_cast<WPARAM>(HTCLOSE)) {
      UINT command = 0;
      {
        UserGuard guard(UserLock());
        const CWindow* found = WindowOf(window);
        if (found == nullptr || found->captionButton.empty())
          return 0;
        command = found->captionCommand;
      }
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);  // 0: BN_CLICKED
      return 0;
    }
    return ScrollBarPointer(window, message, wParam, lParam);
  case WM_NCLBUTTONDOWN:
  case WM_NCMOUSEMOVE:
    return ScrollBarPointer(window, message, wParam, lParam);
  case WM_NCHITTEST: {
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
    RECT whole{};
    if (!GetWindowRect(window, &whole) || point.x < whole.left || point.x >= whole.right || point.y < whole.top ||
        point.y >= whole.bottom)
      return HTNOWHERE;
    ScreenToClient(window, &point);
    RECT client{};
    GetClientRect(window, &client);
    if (point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom)
      return HTCLIENT;
    {
      UserGuard guard(UserLock());
      const CWindow* found = WindowOf(window);
      const LRESULT bar = found != nullptr ? ScrollBarHit(found, POINT{static_cast<SHORT>(LOWORD(lParam)),
                                                                          static_cast<SHORT>(HIWORD(lParam))})
                                           : HTNOWHERE;
      if (bar != HTNOWHERE)
        return bar;
    }
    return point.y < 0 && (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION ? HTCAPTION : HTBORDER;
  }
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  case WM_CTLCOLORMSGBOX:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLORDLG:
  case WM_CTLCOLORSCROLLBAR:
  case WM_CTLCOLORSTATIC:
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_STATIC));
  default:
    return 0;
  }
}
