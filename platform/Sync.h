// Waitable kernel objects (events, mutexes, and what threads and processes
// add), the waits on them, critical sections and interlocked arithmetic.
//
// Every waitable object keeps its state in a core that the kernel lock
// guards; a handle holds its core, so a thread or a wait keeps a core alive
// after its last handle is closed.
#pragma once

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD STILL_ACTIVE = 259;

// The state of a waitable object. All members are used with the kernel
// lock held.
struct SWaitCore {
  virtual ~SWaitCore() = default;
  // Whether a wait of the thread would be satisfied now.
  virtual bool IsSignaledFor(DWORD threadId) = 0;
  // Takes what a satisfied wait takes (an auto-reset event's signal, a
  // mutex's ownership); answers WAIT_ABANDONED for an abandoned mutex.
  virtual DWORD Acquire(DWORD threadId) {
    (void)threadId;
    return WAIT_OBJECT_0;
  }
  // Whether the state can change without a wake-up (a mutex shared with
  // other processes): its waiters look again every few milliseconds.
  virtual bool NeedsPolling() const { return false; }
  // Wakes every thread waiting on the object.
  void WakeWaiters();

  std::vector<SThreadWaiter*> waiters;
};

class CWaitableObject : public CPlatformObject {
public:
  explicit CWaitableObject(std::shared_ptr<SWaitCore> core) : m_core(std::move(core)) {}
  const std::shared_ptr<SWaitCore>& Core() const { return m_core; }

private:
  std::shared_ptr<SWaitCore> m_core;
};

// The core behind a waitable handle, or null (with ERROR_INVALID_HANDLE set).
std::shared_ptr<SWaitCore> LookupWaitCore(HANDLE handle);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// The wait of MsgWaitForMultipleObjectsEx: as WaitForMultipleObjects (with
// count 0 allowed), and it also ends with WAIT_OBJECT_0 + count when
// `ready` answers true. `ready` is asked with the kernel lock held and may
// lower `wakeAt` to the time it next wants to be asked (a timer); whoever
// makes it true otherwise wakes the waiting thread's waiter.
DWORD WaitForObjectsOr(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                       const std::function<bool(uint64_t& wakeAt)>& ready);

// Events. A name is accepted and not shared.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes. A named mutex is one object for every process of the user: a
// lock file under $XDG_RUNTIME_DIR/kestrelon/ stands for it. When the name
// is open already (here or in another process) the handle is to that
// mutex, the initial owner flag is ignored and the last error is
// ERROR_ALREADY_EXISTS. A mutex whose owner thread or process ended
// without releasing it goes to the next waiter with WAIT_ABANDONED.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
// FALSE when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// Kernel lock held: gives up the mutexes the thread still owns, marking
// them abandoned (the end of a thread).
void AbandonMutexesOf(DWORD threadId);

// Critical sections: recursive locks of one process. The storage holds the
// lock itself; a section must not be moved or copied while initialised.
struct CRITICAL_SECTION {
  alignas(16) unsigned char storage[64];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Interlocked arithmetic: each answers the value after the change
// (Increment, Decrement) or before it (Exchange, CompareExchange,
// ExchangeAdd), as on the device.
inline LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline LPVOID InterlockedExchangePointer(LPVOID volatile* target, LPVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LPVOID InterlockedCompareExchangePointer(LPVOID volatile* target, LPVOID exchange, LPVOID comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// Test hook: the folder of the named mutexes' lock files (null: the
// default under $XDG_RUNTIME_DIR).
void SetNamedObjectFolderForTests(const char* posixFolder);
