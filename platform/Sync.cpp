#include "platform/Sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "platform/Error.h"
#include "platform/Thread.h"

namespace {

struct SEventCore final : SWaitCore {
  SEventCore(bool manual, bool state) : manual(manual), state(state) {}
  bool IsSignaledFor(DWORD) override { return state; }
  DWORD Acquire(DWORD) override {
    if (!manual)
      state = false;
    return WAIT_OBJECT_0;
  }
  bool manual;
  bool state;
};

// Byte 0 of a named mutex's lock file is locked by the owning process,
// byte 1 shared by every process that has the mutex open, byte 2 holds 1
// while an owner holds it (still 1 after the owner died: abandoned).
constexpr off_t kOwnerByte = 0;
constexpr off_t kOpenByte = 1;
constexpr off_t kHeldFlagByte = 2;

bool LockByte(int fd, off_t byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0;
}

void WriteHeldFlag(int fd, bool held) {
  const char value = held ? 1 : 0;
  (void)!pwrite(fd, &value, 1, kHeldFlagByte);
}

bool ReadHeldFlag(int fd) {
  char value = 0;
  return pread(fd, &value, 1, kHeldFlagByte) == 1 && value == 1;
}

struct SMutexCore final : SWaitCore {
  ~SMutexCore() override {
    if (fd >= 0)
      close(fd);
  }
  bool IsSignaledFor(DWORD threadId) override {
    if (owner == threadId)
      return true;
    if (owner != 0)
      return false;
    if (fd >= 0 && !fileLocked)
      fileLocked = LockByte(fd, kOwnerByte, F_WRLCK, false);
    return fd < 0 || fileLocked;
  }
  DWORD Acquire(DWORD threadId) override {
    if (owner == threadId) {
      ++count;
      return WAIT_OBJECT_0;
    }
    owner = threadId;
    count = 1;
    bool wasAbandoned = abandoned;
    abandoned = false;
    if (fd >= 0) {
      wasAbandoned = wasAbandoned || ReadHeldFlag(fd);
      WriteHeldFlag(fd, true);
    }
    return wasAbandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
  }
  bool NeedsPolling() const override { return fd >= 0; }
  void Release(bool abandon) {
    owner = 0;
    count = 0;
    abandoned = abandon;
    if (fd >= 0 && fileLocked) {
      if (!abandon)
        WriteHeldFlag(fd, false);
      LockByte(fd, kOwnerByte, F_UNLCK, false);
      fileLocked = false;
    }
    WakeWaiters();
  }

  DWORD owner = 0;
  unsigned count = 0;
  bool abandoned = false;
  int fd = -1;  // the lock file of a named mutex
  bool fileLocked = false;
  std::u16string name;
};

// Kernel lock held for both.
std::map<std::u16string, std::weak_ptr<SMutexCore>>& NamedMutexes() {
  static auto* table = new std::map<std::u16string, std::weak_ptr<SMutexCore>>;
  return *table;
}
std::map<DWORD, std::vector<std::weak_ptr<SMutexCore>>>& OwnedMutexes() {
  static auto* table = new std::map<DWORD, std::vector<std::weak_ptr<SMutexCore>>>;
  return *table;
}

std::string g_namedFolderOverride;

std::string NamedObjectFolder() {
  if (!g_namedFolderOverride.empty())
    return g_namedFolderOverride;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  std::string base = runtime != nullptr && runtime[0] == '/' ? runtime
                                                             : "/tmp/kestrelon-" + std::to_string(getuid());
  mkdir(base.c_str(), 0700);
  return base + "/kestrelon";
}

// A file name for any object name: letters, digits, '-' and '_' stay, every
// other unit becomes %XXXX, so a name can never leave the folder.
std::string FileNameFor(const std::u16string& name) {
  std::string out;
  for (char16_t unit : name) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
        unit == u'-' || unit == u'_') {
      out.push_back(static_cast<char>(unit));
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "%%%04X", static_cast<unsigned>(unit));
      out += hex;
    }
  }
  return out + ".mutex";
}

std::shared_ptr<SMutexCore> OpenNamedMutex(const std::u16string& name, bool& existed) {
  existed = false;
  auto& table = NamedMutexes();
  auto found = table.find(name);
  if (found != table.end())
    if (auto core = found->second.lock()) {
      existed = true;
      return core;
    }
  const std::string folder = NamedObjectFolder();
  mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/" + FileNameFor(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    return nullptr;
  auto core = std::make_shared<SMutexCore>();
  core->fd = fd;
  core->name = name;
  // Alone with the name when no other process holds byte 1; the exclusive
  // lock is then turned into a shared one without a gap.
  if (LockByte(fd, kOpenByte, F_WRLCK, false)) {
    WriteHeldFlag(fd, false);
    LockByte(fd, kOpenByte, F_RDLCK, false);
  } else {
    existed = true;
    LockByte(fd, kOpenByte, F_RDLCK, true);
  }
  table[name] = core;
  return core;
}

// Kernel lock held: the first of the cores that a wait of the thread can
// take now, or -1; for waitAll 0 when all can, else -1.
int Satisfied(const std::vector<std::shared_ptr<SWaitCore>>& cores, bool waitAll, DWORD threadId) {
  if (waitAll) {
    for (const auto& core : cores)
      if (!core->IsSignaledFor(threadId))
        return -1;
    return cores.empty() ? -1 : 0;
  }
  for (size_t i = 0; i < cores.size(); ++i)
    if (cores[i]->IsSignaledFor(threadId))
      return static_cast<int>(i);
  return -1;
}

void RecordOwnership(const std::shared_ptr<SWaitCore>& core, DWORD threadId) {
  if (auto mutex = std::dynamic_pointer_cast<SMutexCore>(core))
    if (mutex->count == 1)
      OwnedMutexes()[threadId].push_back(mutex);
}

}  // namespace

void SWaitCore::WakeWaiters() {
  for (SThreadWaiter* waiter : waiters)
    WakeWaiter(*waiter);
}

std::shared_ptr<SWaitCore> LookupWaitCore(HANDLE handle) {
  auto* object = dynamic_cast<CWaitableObject*>(LookupPlatformObject(handle));
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object->Core();
}

DWORD WaitForObjectsOr(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                       const std::function<bool(uint64_t& wakeAt)>& ready) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<SWaitCore>> cores;
  for (DWORD i = 0; i < count; ++i) {
    auto core = LookupWaitCore(handles[i]);
    if (!core)
      return WAIT_FAILED;
    cores.push_back(std::move(core));
  }
  const DWORD threadId = GetCurrentThreadId();
  const uint64_t deadline = DeadlineAfter(milliseconds);
  bool polls = false;
  for (const auto& core : cores)
    polls = polls || core->NeedsPolling();
  SThreadWaiter& self = ThisThreadWaiter();
  std::unique_lock<std::mutex> lock(KernelLock());
  for (;;) {
    const int index = Satisfied(cores, waitAll != FALSE, threadId);
    if (index >= 0) {
      DWORD answer = WAIT_OBJECT_0 + static_cast<DWORD>(index);
      if (waitAll) {
        bool abandoned = false;
        for (const auto& core : cores) {
          abandoned = core->Acquire(threadId) == WAIT_ABANDONED || abandoned;
          RecordOwnership(core, threadId);
        }
        answer = abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
      } else {
        const auto& core = cores[static_cast<size_t>(index)];
        if (core->Acquire(threadId) == WAIT_ABANDONED)
          answer = WAIT_ABANDONED_0 + static_cast<DWORD>(index);
        RecordOwnership(core, threadId);
      }
      return answer;
    }
    uint64_t wakeAt = kNoDeadline;
    if (ready && ready(wakeAt))
      return WAIT_OBJECT_0 + count;
    if (milliseconds == 0 || (deadline != kNoDeadline && ClockNow() >= deadline))
      return WAIT_TIMEOUT;
    for (const auto& core : cores)
      core->waiters.push_back(&self);
    uint64_t until = std::min(deadline, wakeAt);
    if (polls)
      until = std::min(until, ClockNow() + 2);
    BlockThisThread(lock, until);
    for (const auto& core : cores) {
      auto& list = core->waiters;
      list.erase(std::find(list.begin(), list.end(), &self));
    }
  }
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return WaitForObjectsOr(count, handles, waitAll, milliseconds, nullptr);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForObjectsOr(1, &handle, FALSE, milliseconds, nullptr);
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  auto core = std::make_shared<SEventCore>(manualReset != FALSE, initialState != FALSE);
  return RegisterPlatformObject(new CWaitableObject(std::move(core)));
}

namespace {
SEventCore* EventOf(const std::shared_ptr<SWaitCore>& core) { return dynamic_cast<SEventCore*>(core.get()); }
}  // namespace

BOOL SetEvent(HANDLE event) {
  auto core = LookupWaitCore(event);
  SEventCore* state = EventOf(core);
  if (state == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  state->state = true;
  state->WakeWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto core = LookupWaitCore(event);
  SEventCore* state = EventOf(core);
  if (state == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  state->state = false;
  return TRUE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  const DWORD threadId = GetCurrentThreadId();
  std::shared_ptr<SMutexCore> core;
  bool existed = false;
  {
    std::lock_guard<std::mutex> guard(KernelLock());
    if (name != nullptr && name[0] != 0) {
      core = OpenNamedMutex(name, existed);
      if (!core) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
    } else {
      core = std::make_shared<SMutexCore>();
    }
    if (initialOwner && !existed && core->IsSignaledFor(threadId)) {
      core->Acquire(threadId);
      RecordOwnership(core, threadId);
    }
  }
  HANDLE handle = RegisterPlatformObject(new CWaitableObject(core));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto core = LookupWaitCore(mutex);
  auto* state = dynamic_cast<SMutexCore*>(core.get());
  if (state == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const DWORD threadId = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(KernelLock());
  if (state->owner != threadId) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--state->count == 0) {
    state->Release(false);
    auto& owned = OwnedMutexes()[threadId];
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&](const std::weak_ptr<SMutexCore>& held) {
                                 auto locked = held.lock();
                                 return !locked || locked.get() == state;
                               }),
                owned.end());
    if (owned.empty())
      OwnedMutexes().erase(threadId);
  }
  return TRUE;
}

void AbandonMutexesOf(DWORD threadId) {
  auto& table = OwnedMutexes();
  auto found = table.find(threadId);
  if (found == table.end())
    return;
  for (const auto& held : found->second)
    if (auto core = held.lock())
      if (core->owner == threadId)
        core->Release(true);
  table.erase(found);
}

void SetNamedObjectFolderForTests(const char* posixFolder) {
  std::lock_guard<std::mutex> guard(KernelLock());
  g_namedFolderOverride = posixFolder != nullptr ? posixFolder : "";
}

namespace {
std::recursive_mutex* SectionLock(LPCRITICAL_SECTION section) {
  static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));
  static_assert(alignof(std::recursive_mutex) <= 16);
  return std::launder(reinterpret_cast<std::recursive_mutex*>(section->storage));
}
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) { new (section->storage) std::recursive_mutex; }
void DeleteCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section)->~recursive_mutex(); }
void EnterCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section)->lock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return SectionLock(section)->try_lock() ? TRUE : FALSE; }
void LeaveCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section)->unlock(); }
