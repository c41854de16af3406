#include "platform/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/Sync.h"

namespace {

struct SThreadCore final : SWaitCore {
  bool IsSignaledFor(DWORD) override { return ended; }
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD threadId = 0;
  int priority = THREAD_PRIORITY_NORMAL;
};

class CThreadObject final : public CWaitableObject {
public:
  explicit CThreadObject(const std::shared_ptr<SThreadCore>& core) : CWaitableObject(core), m_thread(core) {}
  SThreadCore& Thread() const { return *m_thread; }

private:
  std::shared_ptr<SThreadCore> m_thread;
};

std::atomic<DWORD> g_nextThreadId{0x100};

struct SThreadLocal {
  DWORD id = 0;
  std::shared_ptr<SThreadCore> core;  // null for threads not made by CreateThread
  std::vector<LPVOID> slots;
  int priority = THREAD_PRIORITY_NORMAL;
  HMODULE freeAtEnd = nullptr;  // FreeLibraryAndExitThread's library
};
thread_local SThreadLocal t_local;
SThreadLocal& Local() {
  if (t_local.id == 0)
    t_local.id = g_nextThreadId.fetch_add(1);
  return t_local;
}

constexpr int kHookLimit = 8;
std::atomic<int> g_hookCount{0};
void (*g_hooks[kHookLimit])(DWORD) = {};

constexpr DWORD kTlsSlots = 64;
std::mutex g_tlsLock;
bool g_tlsUsed[kTlsSlots] = {};

HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

struct SStart {
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
  std::shared_ptr<SThreadCore> core;
  bool takesPart;
};

// The end of a thread, run once: as the start routine returns or as
// ExitThread unwinds the stack.
struct SThreadEnd {
  std::shared_ptr<SThreadCore> core;
  ~SThreadEnd() {
    RunThreadEndHooks();
    if (t_local.freeAtEnd != nullptr) {
      HMODULE module = t_local.freeAtEnd;
      t_local.freeAtEnd = nullptr;
      ReleaseSelfFreedLibrary(module);
    }
    {
      std::lock_guard<std::mutex> guard(KernelLock());
      AbandonMutexesOf(core->threadId);
      core->ended = true;
      core->WakeWaiters();
    }
    TakePartInClock(false);
  }
};

void* ThreadMain(void* argument) {
  std::unique_ptr<SStart> start(static_cast<SStart*>(argument));
  t_local.id = start->core->threadId;
  t_local.core = start->core;
  if (start->takesPart)
    TakePartInClock(true);
  SThreadEnd end{start->core};
  const DWORD code = start->start(start->parameter);
  std::lock_guard<std::mutex> guard(KernelLock());
  end.core->exitCode = code;
  return nullptr;
}

SThreadCore* ThreadOf(HANDLE thread) {
  if (thread == kCurrentThread)
    return nullptr;
  auto* object = dynamic_cast<CThreadObject*>(LookupPlatformObject(thread));
  return object != nullptr ? &object->Thread() : nullptr;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    DWORD* threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto core = std::make_shared<SThreadCore>();
  // The id is fixed before the thread runs, so the caller's copy and the
  // thread's own agree from the start.
  core->threadId = g_nextThreadId.fetch_add(1);
  const bool takesPart = VirtualClockInstalled();
  auto* startInfo = new SStart{start, parameter, core, takesPart};
  HANDLE handle = RegisterPlatformObject(new CThreadObject(core));
  if (takesPart)
    NoteThreadStarting();
  pthread_t thread;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  const int failed = pthread_create(&thread, &attributes, ThreadMain, startInfo);
  pthread_attr_destroy(&attributes);
  if (failed != 0) {
    delete startInfo;
    DestroyPlatformObject(handle);
    if (takesPart)
      TakePartInClock(false);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr)
    *threadId = core->threadId;
  return handle;
}

void ExitThread(DWORD exitCode) {
  if (t_local.core) {
    std::lock_guard<std::mutex> guard(KernelLock());
    t_local.core->exitCode = exitCode;
  }
  pthread_exit(nullptr);
}

void FreeLibraryAndExitThread(HMODULE module, DWORD exitCode) {
  if (!t_local.core) {
    ReleaseSelfFreedLibrary(module);
    ExitThread(exitCode);
  }
  t_local.freeAtEnd = module;
  ExitThread(exitCode);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  SThreadCore* core = ThreadOf(thread);
  if (core == nullptr || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  *exitCode = core->ended ? core->exitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD GetCurrentThreadId() { return Local().id; }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
HANDLE GetCurrentThread() { return kCurrentThread; }

DWORD GetThreadIdOf(HANDLE thread) {
  if (thread == kCurrentThread)
    return GetCurrentThreadId();
  SThreadCore* core = ThreadOf(thread);
  return core != nullptr ? core->threadId : 0;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (thread == kCurrentThread) {
    Local().priority = priority;
    if (t_local.core) {
      std::lock_guard<std::mutex> guard(KernelLock());
      t_local.core->priority = priority;
    }
    return TRUE;
  }
  SThreadCore* core = ThreadOf(thread);
  if (core == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  core->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (thread == kCurrentThread) {
    if (t_local.core) {
      std::lock_guard<std::mutex> guard(KernelLock());
      return t_local.core->priority;
    }
    return Local().priority;
  }
  SThreadCore* core = ThreadOf(thread);
  if (core == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  return core->priority;
}

DWORD TlsAlloc() {
  std::lock_guard<std::mutex> guard(g_tlsLock);
  for (DWORD i = 0; i < kTlsSlots; ++i)
    if (!g_tlsUsed[i]) {
      g_tlsUsed[i] = true;
      return i;
    }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) {
  std::lock_guard<std::mutex> guard(g_tlsLock);
  if (index >= kTlsSlots || !g_tlsUsed[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_tlsUsed[index] = false;
  // A slot given out again starts empty on this thread; other threads'
  // values are theirs to have cleared, as on the device.
  if (index < t_local.slots.size())
    t_local.slots[index] = nullptr;
  return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return index < t_local.slots.size() ? t_local.slots[index] : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kTlsSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (t_local.slots.size() <= index)
    t_local.slots.resize(kTlsSlots, nullptr);
  t_local.slots[index] = value;
  return TRUE;
}

void AddThreadEndHook(void (*hook)(DWORD threadId)) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const int count = g_hookCount.load();
  for (int i = 0; i < count; ++i)
    if (g_hooks[i] == hook)
      return;
  if (count < kHookLimit) {
    g_hooks[count] = hook;
    g_hookCount.store(count + 1);
  }
}

void RunThreadEndHooks() {
  const DWORD id = GetCurrentThreadId();
  const int count = g_hookCount.load();
  for (int i = 0; i < count; ++i)
    g_hooks[i](id);
}
