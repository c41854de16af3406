#include "platform/Module.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/Handle.h"
#include "platform/PathNames.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

std::mutex g_moduleLock;
std::mutex& ModuleLock() { return g_moduleLock; }

// Empty while the real path is answered; made on first use.
std::u16string* g_overridePath = nullptr;
std::u16string& OverridePath() {
  if (g_overridePath == nullptr)
    g_overridePath = new std::u16string;
  return *g_overridePath;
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

HMODULE LoadLibraryW(LPCWSTR fileName) {
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::u16string name(fileName);
  std::string path;
  if (name.find(u'\\') != std::u16string::npos || name.find(u'/') != std::u16string::npos) {
    SResolvedPath resolved;
    if (ResolveWindowsPath(fileName, resolved) != ERROR_SUCCESS || !resolved.exists) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    path = resolved.posix;
  } else if (!Utf16ToUtf8(name.data(), name.size(), path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return handle;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* scope = module != nullptr ? module : dlopen(nullptr, RTLD_LAZY);
  void* symbol = scope != nullptr ? dlsym(scope, name) : nullptr;
  if (module == nullptr && scope != nullptr)
    dlclose(scope);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return dlclose(module) == 0 ? TRUE : FALSE;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
  if (module == nullptr || (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(name), &info) == 0 || info.dli_fname == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // The host program is not found by its name; it stays the null module.
  void* handle = info.dli_fname[0] != 0 ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
  if (handle != nullptr) {
    void* program = dlopen(nullptr, RTLD_LAZY);
    const bool isProgram = handle == program;
    if (program != nullptr)
      dlclose(program);
    if (isProgram || (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0)
      dlclose(handle);
    *module = isProgram ? nullptr : handle;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

void PlatformRunAtExit(void (*function)()) { atexit(function); }

void ReleasePlatformState() {
  // Objects first: a file's destructor takes itself off the list of open
  // files.
  ReleasePlatformObjects();
  ReleaseFileState();
  ReleaseRegistryState();
  ReleaseCommandLine();
  std::lock_guard<std::mutex> guard(ModuleLock());
  delete g_overridePath;
  g_overridePath = nullptr;
}
