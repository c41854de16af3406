// Window classes and windows: the tree and Z order, positions, window
// longs, text, look-up, enabling, focus, activation and capture, and the
// system's metrics.
//
// Every call that takes a window refuses a handle that names none with
// ERROR_INVALID_HANDLE and changes nothing. Calls that send messages call
// the procedure at once for a window of the calling thread and send across
// threads otherwise.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// Classes. Names are compared without regard to case; a class is known to
// the whole process.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Refused while a window of the class exists (ERROR_CLASS_HAS_WINDOWS).
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
int GetClassNameW(HWND window, LPWSTR name, int capacity);
LONG_PTR GetClassLongW(HWND window, int index);
LONG_PTR SetClassLongW(HWND window, int index, LONG_PTR value);

// Creation sends WM_NCCREATE and WM_CREATE (both with the CREATESTRUCTW,
// whose lpCreateParams is `parameter`), WM_SIZE and WM_MOVE, then shows a
// WS_VISIBLE window as ShowWindow(SW_SHOW) does. A child is told to its
// parent with WM_PARENTNOTIFY unless WS_EX_NOPARENTNOTIFY. A WM_CREATE
// answer of -1 (or FALSE to WM_NCCREATE) destroys the window again and
// answers null. `menu` is a child's control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance, parameter);
}
// Owned windows first, then the window: WM_DESTROY to it and then to its
// children, WM_NCDESTROY to the children and last to it. Only the owning
// thread may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
// A child's parent, or a top-level window's owner.
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
HWND GetDesktopWindow();
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
int GetDlgCtrlID(HWND window);
// The first child with the control id, searched through all descendants
// breadth first (null when none).
HWND FindChildById(HWND parent, int id);

// Longs. The values are pointer-wide, so a procedure or an object's
// address fits in GWL_WNDPROC and GWL_USERDATA. Indexes of 0 and up are
// byte offsets into the class's cbWndExtra bytes.
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrW(HWND window, int index) { return GetWindowLongW(window, index); }
inline LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  return SetWindowLongW(window, index, value);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Text. Through WM_SETTEXT/WM_GETTEXT for the calling thread's windows;
// another thread's window answers its kept text without a message.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int capacity);
int GetWindowTextLengthW(HWND window);
// A top-level window by class and title; null for either matches any.
// This process's windows first, then those of the other processes of the
// window session (platform/user/WindowSession.h), whose text, class name,
// thread and process the calls above answer as well.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Visibility and positions. Top-level windows are placed in screen
// coordinates, children in their parent's client coordinates.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Sends WM_WINDOWPOSCHANGING (the procedure may change the WINDOWPOS)
// unless SWP_NOSENDCHANGING, then WM_WINDOWPOSCHANGED, whose default
// handling sends WM_MOVE and WM_SIZE. Activates a top-level window unless
// SWP_NOACTIVATE or WS_EX_NOACTIVATE.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
HDWP BeginDeferWindowPos(int count);
// Answers the same (or a grown) position list; null after a bad window,
// which ends the list.
HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL EndDeferWindowPos(HDWP positions);
BOOL BringWindowToTop(HWND window);
// The window's shape: only the region's pixels (in window coordinates,
// the top-left corner of the frame at 0,0) are drawn and shown, and the
// pointer outside them reaches what lies below. The window owns the region
// from then on and deletes it when it is replaced and when the window is
// destroyed; null gives the whole window back. Redraws when asked.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the shape into region; answers its kind, or ERROR (0) when the
// window has none.
int GetWindowRgn(HWND window, HRGN region);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Answers the horizontal shift in the low word and the vertical in the
// high word; a null window stands for the screen.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The deepest visible window under a screen point.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Enabling: answers nonzero when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Focus, activation and capture, one set for the process. Activation sends
// WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE to the old window with the new
// one in lParam, then WA_ACTIVE to the new one with the old one); the
// default handling of WM_ACTIVATE gives the window the focus. Focus
// changes send WM_KILLFOCUS (with the new window) and WM_SETFOCUS (with the
// old one).
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// The window gets the pointer's messages until ReleaseCapture; the window
// losing it gets WM_CAPTURECHANGED with the new one in lParam.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Metrics of the logical screen; sizes double on a screen 480 or more
// pixels wide.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA (a RECT; the whole screen unless SPI_SETWORKAREA set
// another), SPI_SETWORKAREA and SPI_GETPLATFORMTYPE (the text "PocketPC"
// into a buffer of uiParam bytes; ERROR_INSUFFICIENT_BUFFER when short).
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
UINT GetDoubleClickTime();
