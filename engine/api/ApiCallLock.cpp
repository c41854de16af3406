#include "engine/api/ApiCallLock.h"

#include <mutex>

namespace {

// Made once and never destroyed: a host may call the library while the
// process ends, after the static objects are gone.
std::recursive_mutex& CallMutex() {
  alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
  static std::recursive_mutex* const mutex = new (storage) std::recursive_mutex();
  return *mutex;
}

}  // namespace

CApiCallLock::CApiCallLock() { CallMutex().lock(); }
CApiCallLock::~CApiCallLock() { CallMutex().unlock(); }
