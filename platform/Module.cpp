#include "platform/Module.h"

#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"

namespace {

std::mutex& ModuleLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Empty while the real path is answered.
std::u16string& OverridePath() {
  static auto* path = new std::u16string;
  return *path;
}

// The program's POSIX path as a Windows-style path below the root.
std::u16string HostProgramPath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0)
    return std::u16string();
  std::string posix(buffer, static_cast<size_t>(n));
  std::string root = GetFileSystemRoot();
  if (root != "/" && posix.compare(0, root.size(), root) == 0 &&
      (posix.size() == root.size() || posix[root.size()] == '/'))
    posix.erase(0, root.size());
  std::u16string path = Utf8ToUtf16(posix);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::u16string path;
  {
    std::lock_guard<std::mutex> guard(ModuleLock());
    path = OverridePath();
  }
  if (path.empty())
    path = HostProgramPath();
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    path.copy(fileName, size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(fileName, path.size());
  fileName[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

void SetModuleFileNameForTests(LPCWSTR path) {
  std::lock_guard<std::mutex> guard(ModuleLock());
  OverridePath() = path != nullptr ? std::u16string(path) : std::u16string();
}
