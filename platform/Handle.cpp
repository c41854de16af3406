#include "platform/Handle.h"

#include <mutex>
#include <type_traits>
#include <unordered_set>

#include "platform/Error.h"

namespace {

// The table is made on first use and freed only by
// ReleasePlatformObjects: static objects of the engine close their handles
// from their finalisers, after this file's statics would otherwise be gone.
// The lock is constant-initialised and has nothing to destroy.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex g_tableLock;
std::mutex& TableLock() { return g_tableLock; }

std::unordered_set<CPlatformObject*>* g_live = nullptr;
std::unordered_set<CPlatformObject*>& LiveObjects() {
  if (g_live == nullptr)
    g_live = new std::unordered_set<CPlatformObject*>;
  return *g_live;
}

}  // namespace

HANDLE RegisterPlatformObject(CPlatformObject* object) {
  if (object == nullptr)
    return INVALID_HANDLE_VALUE;
  std::lock_guard<std::mutex> guard(TableLock());
  LiveObjects().insert(object);
  return static_cast<HANDLE>(object);
}

CPlatformObject* LookupPlatformObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return nullptr;
  std::lock_guard<std::mutex> guard(TableLock());
  auto* object = static_cast<CPlatformObject*>(handle);
  return LiveObjects().count(object) != 0 ? object : nullptr;
}

bool DestroyPlatformObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return false;
  auto* object = static_cast<CPlatformObject*>(handle);
  {
    std::lock_guard<std::mutex> guard(TableLock());
    if (LiveObjects().erase(object) == 0)
      return false;
  }
  delete object;
  return true;
}

BOOL CloseHandle(HANDLE handle) {
  CPlatformObject* object = LookupPlatformObject(handle);
  if (object == nullptr || !object->ClosesWithCloseHandle() || !DestroyPlatformObject(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void ReleasePlatformObjects() {
  std::unordered_set<CPlatformObject*>* live = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    live = g_live;
    g_live = nullptr;
  }
  if (live == nullptr)
    return;
  // Destroyed outside the lock: an object's destructor may use the
  // platform again.
  for (CPlatformObject* object : *live)
    delete object;
  delete live;
}
