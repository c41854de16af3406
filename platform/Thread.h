// Threads, their ids, priorities and thread-local slots.
#pragma once

#include "platform/File.h"
#include "platform/Types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Thread priorities of the device (0 highest, 7 lowest).
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 0;
inline constexpr int THREAD_PRIORITY_HIGHEST = 1;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 2;
inline constexpr int THREAD_PRIORITY_NORMAL = 3;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = 4;
inline constexpr int THREAD_PRIORITY_LOWEST = 5;
inline constexpr int THREAD_PRIORITY_ABOVE_IDLE = 6;
inline constexpr int THREAD_PRIORITY_IDLE = 7;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;

// Starts a thread running `start(parameter)`. The handle can be waited on
// (signalled when the thread has ended) and closed while the thread runs.
// The stack size and flags are accepted and not used.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, DWORD* threadId);
// Ends the calling thread (made by CreateThread) with the exit code; the
// stack unwinds as it goes.
[[noreturn]] void ExitThread(DWORD exitCode);
// Frees one load of a library and ends the calling thread (made by
// CreateThread) with the exit code: the way a library's own thread unloads
// it. The stack unwinds first and the library is freed as the thread ends,
// so no frame of the library's code is left when it goes. A thread not
// made by CreateThread frees the library before it exits.
[[noreturn]] void FreeLibraryAndExitThread(HMODULE module, DWORD exitCode);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Ids are never 0 and never reused within a process.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// A pseudo-handle for the calling thread, good for the priority calls.
HANDLE GetCurrentThread();
// Levels 0 to 7; the level is kept and answered (the host's scheduler is
// not changed). FALSE with ERROR_INVALID_PARAMETER for another level.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// The id of the thread behind a handle (0 for an unknown handle).
DWORD GetThreadIdOf(HANDLE thread);

DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// Registers a function run at the end of every thread made by CreateThread
// (before its handle is signalled) with the thread's id: the window layer
// ends the thread's queue and windows. At most a few are registered.
void AddThreadEndHook(void (*hook)(DWORD threadId));
// Runs the end hooks for the calling thread now (a thread not made by
// CreateThread that leaves the window layer, e.g. a test's own thread).
void RunThreadEndHooks();
