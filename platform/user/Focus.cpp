// Focus, activation and capture.
#include "platform/user/Window.h"

#include "platform/Error.h"
#include "platform/backend/Backend.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowSession.h"
#include "platform/user/WindowTree.h"

namespace {

// User lock held.
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

bool CanActivate(const CWindow* window) {
  return window != nullptr && window->parent == nullptr && !window->destroying && IsReallyVisible(window) &&
         (window->exStyle & WS_EX_NOACTIVATE) == 0 && (window->style & WS_DISABLED) == 0;
}

}  // namespace

HWND ActiveWindowHandle() {
  UserGuard guard(UserLock());
  return g_active;
}

void ForgetWindowInFocus(CWindow* window) {
  if (g_focus == window->handle)
    g_focus = nullptr;
  if (g_active == window->handle)
    g_active = nullptr;
  if (g_capture == window->handle)
    g_capture = nullptr;
}

void ActivateAnotherThan(CWindow* window) {
  HWND next = nullptr;
  {
    UserGuard guard(UserLock());
    CWindow* active = WindowOf(g_active);
    if (active != nullptr && active != window && IsReallyVisible(active) && !active->destroying)
      return;
    for (CWindow* top : TopLevelWindows())
      if (top != window && top != active && CanActivate(top)) {
        next = top->handle;
        break;
      }
    if (next == nullptr && g_active == nullptr)
      return;
  }
  SetActiveWindow(next);
}

HWND SetActiveWindow(HWND window) {
  HWND old = nullptr;
  HWND top = nullptr;
  {
    UserGuard guard(UserLock());
    if (window != nullptr) {
      CWindow* found = CheckedWindow(window);
      if (found == nullptr)
        return nullptr;
      top = TopLevelOf(found)->handle;
    }
    old = g_active;
    if (old == top)
      return old;
    g_active = top;
  }
  if (old != nullptr && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  }
  if (top != nullptr) {
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
  } else {
    SetFocus(nullptr);
  }
  return old;
}

void ActivateFromScreen(HWND window, HWND other) {
  HWND old = nullptr;
  HWND top = nullptr;
  {
    UserGuard guard(UserLock());
    if (window != nullptr) {
      CWindow* found = WindowOf(window);
      if (!CanActivate(found))
        return;
      top = found->handle;
    }
    old = g_active;
    if (old == top)
      return;
    g_active = top;
  }
  if (old != nullptr && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top != nullptr ? top : other));
  }
  if (top != nullptr) {
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old != nullptr ? old : other));
  }
}

HWND GetActiveWindow() {
  UserGuard guard(UserLock());
  return g_active;
}

BOOL SetForegroundWindow(HWND window) {
  if (IsSessionHandle(window) && !IsWindowOfThisProcess(window))
    return SetSessionForeground(window);
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SetActiveWindow(window);
  return TRUE;
}

HWND GetForegroundWindow() {
  if (const uint64_t foreign = CurrentBackend().ForeignFocus())
    return ForeignWindowHandle(foreign);
  return GetActiveWindow();
}

HWND SetFocus(HWND window) {
  HWND old = nullptr;
  HWND needsActivation = nullptr;
  {
    UserGuard guard(UserLock());
    if (window != nullptr) {
      CWindow* found = CheckedWindow(window);
      if (found == nullptr)
        return nullptr;
      CWindow* top = TopLevelOf(found);
      if (top->handle != g_active && (top->exStyle & WS_EX_NOACTIVATE) == 0)
        needsActivation = top->handle;
    }
  }
  if (needsActivation != nullptr)
    SetActiveWindow(needsActivation);
  {
    UserGuard guard(UserLock());
    if (window != nullptr && WindowOf(window) == nullptr)
      return nullptr;
    old = g_focus;
    if (old == window)
      return old;
    g_focus = window;
  }
  if (old != nullptr && IsWindow(old))
    SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr)
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  UserGuard guard(UserLock());
  return g_focus;
}

HWND SetCapture(HWND window) {
  HWND old = nullptr;
  {
    UserGuard guard(UserLock());
    if (CheckedWindow(window) == nullptr)
      return nullptr;
    old = g_capture;
    g_capture = window;
  }
  if (old != nullptr && old != window && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = nullptr;
  {
    UserGuard guard(UserLock());
    old = g_capture;
    g_capture = nullptr;
  }
  if (old != nullptr && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  UserGuard guard(UserLock());
  return g_capture;
}
