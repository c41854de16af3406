#include "platform/Handle.h"

#include <mutex>
#include <unordered_set>

#include "platform/Error.h"

namespace {

// The tables are never destroyed: static objects of the engine close
// their handles from their finalisers, after this file's statics would
// otherwise be gone.
std::mutex& TableLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::unordered_set<CPlatformObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<CPlatformObject*>;
  return *live;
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
