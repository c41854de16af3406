#include "platform/shell/TaskBar.h"

#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/WorkArea.h"
#include "platform/user/User.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;

std::u16string TitleOf(HWND window) {
  WCHAR text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// The title to show: the foreground window's, but never the bar's own nor
// an open popup menu's.
void Refresh(HWND bar) {
  const HWND front = GetForegroundWindow();
  if (front == nullptr || front == bar)
    return;
  WCHAR name[32] = {};
  GetClassNameW(front, name, 32);
  if (std::u16string(name) == kPopupMenuClass || std::u16string(name) == kMenuBarClass)
    return;
  const std::u16string title = TitleOf(front);
  if (title != TitleOf(bar)) {
    SetWindowTextW(bar, title.c_str());
    InvalidateRect(bar, nullptr, TRUE);
  }
}

LRESULT TaskBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    SetTimer(bar, kRefreshTimer, kTaskBarRefreshMilliseconds, nullptr);
    return 0;
  case WM_TIMER:
    if (wParam == kRefreshTimer) {
      Refresh(bar);
      return 0;
    }
    break;
  case WM_MOUSEACTIVATE:
    return MA_NOACTIVATE;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    RECT client{};
    GetClientRect(bar, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_ACTIVECAPTION));
    const std::u16string title = TitleOf(bar);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT text{client.left + 4 * (GetSystemMetrics(SM_CXSCREEN) >= 480 ? 2 : 1), client.top, client.right,
              client.bottom};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(bar, &paint);
    return 0;
  }
  case WM_SHOWWINDOW:
    UpdateShellWorkArea(bar, wParam != 0);
    break;
  case WM_WINDOWPOSCHANGED:
    UpdateShellWorkArea(bar, IsWindowVisible(bar) != FALSE);
    break;
  case WM_DESTROY:
    KillTimer(bar, kRefreshTimer);
    RemoveShellBar(bar);
    break;
  default:
    break;
  }
  return DefWindowProcW(bar, message, wParam, lParam);
}

}  // namespace

HWND CreateTaskBar(HINSTANCE instance) {
  if (HWND there = FindWindowW(kTaskBarClass, nullptr); there != nullptr)
    return there;
  WNDCLASSW cls{};
  cls.lpfnWndProc = TaskBarProcedure;
  cls.lpszClassName = kTaskBarClass;
  RegisterClassW(&cls);
  const HWND front = GetForegroundWindow();
  const std::u16string title = front != nullptr ? TitleOf(front) : std::u16string();
  HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTaskBarClass, title.c_str(), WS_POPUP | WS_VISIBLE, 0,
                             0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYCAPTION), nullptr, nullptr,
                             instance, nullptr);
  if (bar != nullptr)
    AddShellBar(bar, EShellBarEdge::Top);
  return bar;
}

void UnregisterTaskBarClass() {
  UnregisterClassW(kTaskBarClass, nullptr);
}
