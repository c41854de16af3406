// Message queues, one for each thread that makes a window (or asks for
// its messages), and the calls that post, send, read and wait for
// messages, the timers and the injected keys.
//
// A message is taken from the queue in this order: messages sent from
// other threads (handled at once, inside the call), posted messages,
// input (keys and pointer), WM_QUIT, WM_PAINT (parents before children),
// WM_TIMER.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// To a window of the calling thread: a call of its procedure. To another
// thread's window: the message is queued there and the caller waits,
// handling messages sent to its own thread meanwhile; a window whose
// thread has ended answers 0 at once. HWND_BROADCAST sends to every
// top-level window of the process and answers 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window of another process of the session is reached through its
// socket (platform/user/WindowSession.h), and HWND_BROADCAST reaches the
// top-level windows of every process of the session as well.
//
// As SendMessageW; for a window of another process the wait ends after
// `timeout` milliseconds (FALSE, ERROR_TIMEOUT). Within the process it
// waits as SendMessageW does. The flags are accepted and not used.
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            DWORD_PTR* result);
// Sends without waiting for a window of another process; within the
// process as SendMessageW.
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// HWND_BROADCAST posts to every top-level window of the process; a null
// window posts to the calling thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// 0 for WM_QUIT, -1 for a bad window filter, else nonzero.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR for a key down that types a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
BOOL WaitMessage();
DWORD GetMessageTime();
// High word: the kinds (QS_) in the queue; low word: those come since the
// last GetMessageW/PeekMessageW.
DWORD GetQueueStatus(UINT flags);

// Waits for the objects or for messages of the kinds in wakeMask: those
// come since the thread last looked at its queue, or with
// MWMO_INPUTAVAILABLE any in the queue. Answers WAIT_OBJECT_0 + count for
// messages.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// A timer of the window (of the calling thread) with the id: setting it
// again restarts it. Without a window, a new id is chosen. Intervals under
// 10 ms are 10 ms. A due timer gives one WM_TIMER however late it is read.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// A key into the queue of the window with the focus, as if typed.
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);
// The key's state as the messages read so far left it: the high bit when
// down.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
