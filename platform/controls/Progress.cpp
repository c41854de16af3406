// The progress bar: its range, position and drawing.
#include "platform/controls/Progress.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/controls/ControlClasses.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr int kBlockGap = 2;

struct SProgress {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
};

SProgress* Of(HWND window) { return reinterpret_cast<SProgress*>(GetWindowLongPtrW(window, 0)); }

LRESULT PackedRange(const SProgress& bar) {
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(bar.low), static_cast<WORD>(bar.high)));
}

// Sets the position (kept in the range) and repaints; the old position.
LRESULT MoveTo(HWND window, SProgress& bar, long long position) {
  const int old = bar.position;
  bar.position = static_cast<int>(std::clamp<long long>(position, bar.low, bar.high));
  if (bar.position != old)
    InvalidateRect(window, nullptr, TRUE);
  return old;
}

void Paint(HWND window, const SProgress& bar, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const bool vertical = (style & PBS_VERTICAL) != 0;
  const long long span = static_cast<long long>(bar.high) - bar.low;
  const int length = vertical ? inside.bottom - inside.top : inside.right - inside.left;
  if (span <= 0 || length <= 0)
    return;
  const int filled = static_cast<int>((static_cast<long long>(bar.position) - bar.low) * length / span);
  HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  if (style & PBS_SMOOTH) {
    RECT r = vertical ? RECT{inside.left, inside.bottom - filled, inside.right, inside.bottom}
                      : RECT{inside.left, inside.top, inside.left + filled, inside.bottom};
    FillRect(dc, &r, brush);
    return;
  }
  // Blocks with a gap after each; a block is drawn once the bar reaches into it.
  const int across = vertical ? inside.right - inside.left : inside.bottom - inside.top;
  const int block = ProgressBlockWidth(across);
  for (int start = 0; start < filled; start += block + kBlockGap) {
    const int end = std::min(start + block, length);
    RECT r = vertical ? RECT{inside.left, inside.bottom - end, inside.right, inside.bottom - start}
                      : RECT{inside.left + start, inside.top, inside.left + end, inside.bottom};
    FillRect(dc, &r, brush);
  }
}

}  // namespace

LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new SProgress));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  SProgress* bar = Of(window);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete bar;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (bar == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(window, *bar, dc);
    EndPaint(window, &paint);
    return 0;
  }
  case PBM_SETRANGE:
  case PBM_SETRANGE32: {
    const int low = message == PBM_SETRANGE ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(wParam);
    const int high = message == PBM_SETRANGE ? static_cast<SHORT>(HIWORD(lParam)) : static_cast<int>(lParam);
    if (high < low)
      return 0;
    const LRESULT old = PackedRange(*bar);
    bar->low = low;
    bar->high = high;
    bar->position = std::clamp(bar->position, low, high);
    InvalidateRect(window, nullptr, TRUE);
    return old;
  }
  case PBM_GETRANGE:
    if (lParam != 0)
      *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{bar->low, bar->high};
    return wParam ? bar->low : bar->high;
  case PBM_SETPOS:
    return MoveTo(window, *bar, static_cast<int>(wParam));
  case PBM_DELTAPOS:
    return MoveTo(window, *bar, static_cast<long long>(bar->position) + static_cast<int>(wParam));
  case PBM_SETSTEP: {
    const int old = bar->step;
    bar->step = static_cast<int>(wParam);
    return old;
  }
  case PBM_STEPIT: {
    long long next = static_cast<long long>(bar->position) + bar->step;
    if (next > bar->high)
      next = bar->low;
    else if (next < bar->low)
      next = bar->high;
    return MoveTo(window, *bar, next);
  }
  case PBM_GETPOS:
    return bar->position;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}


BOOL RegisterProgressClass(HINSTANCE) { return RegisterControlClasses(); }

BOOL UnregisterProgressClass(HINSTANCE instance) { return UnregisterClassW(kProgressClass, instance); }
