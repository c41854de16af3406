// The clock behind Sleep, GetTickCount and every time-out, and the one lock
// under which the kernel's waitable objects and the window layer's queues
// change state.
//
// By default the clock is the real monotonic clock. A screen for tests
// installs the virtual clock instead: time then stands still while any
// taking-part thread runs, and when every one of them is blocked in a wait
// it jumps to the earliest deadline among the waiters. A thread takes part
// when it installed the clock or was made by CreateThread while the clock
// was installed; other threads' waits still end on virtual deadlines but do
// not hold time back.
#pragma once

#include "platform/Types.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr uint64_t kNoDeadline = UINT64_MAX;

DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// The lock of every waitable object and message queue. Never held while a
// caller's code (a window procedure, a thread function) runs.
std::mutex& KernelLock();

// What a thread blocks on. Each thread has one (ThisThreadWaiter); whoever
// makes the reason of a wait true calls WakeWaiter under the kernel lock.
struct SThreadWaiter {
  std::condition_variable wake;
  bool blocked = false;
  bool woken = false;
  bool counted = false;  // takes part in the virtual clock
  uint64_t deadline = kNoDeadline;
  bool idleWatch = false;  // woken when every other taking part thread waits
};
SThreadWaiter& ThisThreadWaiter();

// Milliseconds of the current clock (the tick count, 64 bits wide).
uint64_t ClockNow();
// A deadline timeout milliseconds from now (kNoDeadline for INFINITE).
uint64_t DeadlineAfter(DWORD timeout);

// Blocks the calling thread (the kernel lock held by `lock`) until
// WakeWaiter or the deadline. Answers false when the deadline passed.
// Either way the caller re-checks what it waits for.
bool BlockThisThread(std::unique_lock<std::mutex>& lock, uint64_t deadline);
// Wakes a blocked waiter (kernel lock held); nothing for one that runs.
void WakeWaiter(SThreadWaiter& waiter);

// Blocks (kernel lock held) until every other taking-part thread is blocked
// and nothing else is to run: the moment a scenario driver feeds its next
// step. Needs the virtual clock; answers at once without it.
void BlockUntilIdle(std::unique_lock<std::mutex>& lock);

// BlockUntilIdle for a caller that does not hold the kernel lock.
void WaitUntilIdle();

// Installs or removes the virtual clock; the calling thread takes part.
// `start` is the tick count it starts at.
void InstallVirtualClock(uint64_t start);
void RemoveVirtualClock();
bool VirtualClockInstalled();
// Marks the calling thread as taking part (true) or not; used by thread
// start and end.
void TakePartInClock(bool takePart);
// A thread that will take part is being started: time stands still until
// it calls TakePartInClock(true).
void NoteThreadStarting();
