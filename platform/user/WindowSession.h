// The window session: the processes of one display and user that reach
// each other's top-level windows. Each process of a session listens on a
// socket of the session folder and answers for its windows there; calls of
// the window layer given a handle of another process (FindWindowW,
// SendMessageW, PostMessageW, SetForegroundWindow,
// GetWindowThreadProcessId, GetWindowTextW, GetClassNameW, IsWindow,
// HWND_BROADCAST) reach it through here.
//
// Handles carry their process: the process id in the high 32 bits and the
// copy of the window layer (a shared library may hold its own) in the
// next four, so they never meet across the session.
//
// Only messages whose parameters are plain values cross, and those whose
// data the layer copies: WM_COPYDATA (at most 1 MB), WM_SETTEXT,
// WM_GETTEXT and WM_SETTINGCHANGE (its section name). Others that carry
// pointers are refused with ERROR_MESSAGE_NOT_CROSSING; a message with
// data cannot be posted (ERROR_MESSAGE_SYNC_ONLY). A send waits 2 s at
// most (ERROR_TIMEOUT) and serves the messages sent to the waiting thread
// meanwhile; a peer that ends during a send ends it with 0.
#pragma once

#include "platform/Types.h"
#include "platform/gdi/Surface.h"

#include <string>
#include <vector>

// Joins the session of the name (null: KESTRELON_SESSION when set, else
// the display's name, or "headless", and the user's name). A process joins
// on its own at its first window when KESTRELON_SESSION is set to a name
// other than "none". FALSE with ERROR_ACCESS_DENIED when the session
// folder is not the user's own with mode 0700.
BOOL JoinWindowSession(const char* name);
// Stops answering and takes this process's socket away (windows stay).
void LeaveWindowSession();
BOOL InWindowSession();
// The session's name, empty outside one.
std::string WindowSessionName();

inline constexpr DWORD kSessionSendTimeout = 2000;

struct SSessionWindow {
  HWND window = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  RECT rect{};
  std::u16string className;
  std::u16string title;
};

// Every top-level window of the session, this process's first.
void ListSessionWindows(std::vector<SSessionWindow>& windows);
// A copy of a top-level window's surface, of this process or another.
BOOL CaptureWindowSurface(HWND window, CSurface& surface);

// For the files of platform/user.
// The high bits every new handle of this copy of the layer carries.
uintptr_t WindowHandleTag();
// The handle is shaped as one of another process of the session (or of
// another copy of the layer); it says nothing of whether it exists.
bool IsSessionHandle(HWND window);
// What the owner of a session handle tells of it; false when no process
// answers for it.
bool SessionWindowInfo(HWND window, SSessionWindow& info);
HWND FindSessionWindow(LPCWSTR className, LPCWSTR windowName);
// `answered` (when given) is false when the message did not reach the
// window or its answer did not come in time (the last error says why).
LRESULT SendToSessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, bool wait,
                            bool* answered);
BOOL PostToSessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// To the top-level windows of every other process of the session: posted,
// sent (waiting for each process up to `timeout`) or sent without waiting.
void BroadcastToSession(UINT message, WPARAM wParam, LPARAM lParam, DWORD how, DWORD timeout);
BOOL SetSessionForeground(HWND window);
// Joins KESTRELON_SESSION's session when it names one (once).
void JoinSessionFromEnvironment();
