#include "platform/Module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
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

// A file loaded as data: its bytes mapped for reading.
struct SDataModule {
  dev_t device;
  ino_t inode;
  void* bytes;  // null for an empty file
  size_t size;
  int loads;
};

std::set<SDataModule*>* g_dataModules = nullptr;
std::set<SDataModule*>& DataModules() {
  if (g_dataModules == nullptr)
    g_dataModules = new std::set<SDataModule*>;
  return *g_dataModules;
}

// Called with the module lock held.
SDataModule* FindDataModule(HMODULE module) {
  if (g_dataModules == nullptr)
    return nullptr;
  auto* data = static_cast<SDataModule*>(module);
  return g_dataModules->count(data) != 0 ? data : nullptr;
}

HMODULE FailLoad(DWORD error) {
  SetLastError(error);
  return nullptr;
}

HMODULE LoadDataFile(LPCWSTR fileName) {
  std::u16string name(fileName);
  if (name.find(u'\\') == std::u16string::npos && name.find(u'/') == std::u16string::npos) {
    WCHAR program[1024];
    DWORD length = GetModuleFileNameW(nullptr, program, 1024);
    std::u16string folder(program, length < 1024 ? length : 0);
    size_t slash = folder.rfind(u'\\');
    if (slash == std::u16string::npos)
      return FailLoad(ERROR_MOD_NOT_FOUND);
    name = folder.substr(0, slash + 1) + name;
  }
  SResolvedPath resolved;
  if (ResolveWindowsPath(name.c_str(), resolved, EPathReach::DeviceOnly) != ERROR_SUCCESS || !resolved.exists)
    return FailLoad(ERROR_MOD_NOT_FOUND);
  int fd = open(resolved.posix.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return FailLoad(ERROR_MOD_NOT_FOUND);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FailLoad(ERROR_BAD_EXE_FORMAT);
  }
  std::lock_guard<std::mutex> guard(ModuleLock());
  for (SDataModule* loaded : DataModules()) {
    if (loaded->device == info.st_dev && loaded->inode == info.st_ino) {
      close(fd);
      ++loaded->loads;
      SetLastError(ERROR_SUCCESS);
      return loaded;
    }
  }
  const auto size = static_cast<size_t>(info.st_size);
  void* bytes = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  close(fd);
  if (bytes == MAP_FAILED)
    return FailLoad(ERROR_NOT_ENOUGH_MEMORY);
  auto* module = new SDataModule{info.st_dev, info.st_ino, bytes, size, 1};
  DataModules().insert(module);
  SetLastError(ERROR_SUCCESS);
  return module;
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
    if (ResolveWindowsPath(fileName, resolved, EPathReach::DeviceOnly) != ERROR_SUCCESS || !resolved.exists) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    path = resolved.posix;
  } else {
    // A bare name: the program's own folder first, then the system's search.
    WCHAR program[1024];
    DWORD length = GetModuleFileNameW(nullptr, program, 1024);
    std::u16string folder(program, length < 1024 ? length : 0);
    size_t slash = folder.rfind(u'\\');
    SResolvedPath resolved;
    if (slash != std::u16string::npos &&
        ResolveWindowsPath((folder.substr(0, slash + 1) + name).c_str(), resolved) == ERROR_SUCCESS &&
        resolved.exists)
      path = resolved.posix;
    else if (!Utf16ToUtf8(name.data(), name.size(), path)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  if (file != nullptr || (flags != 0 && flags != LOAD_LIBRARY_AS_DATAFILE))
    return FailLoad(ERROR_INVALID_PARAMETER);
  if (flags == 0)
    return LoadLibraryW(fileName);
  if (fileName == nullptr || fileName[0] == 0)
    return FailLoad(ERROR_MOD_NOT_FOUND);
  try {
    return LoadDataFile(fileName);
  } catch (...) {
    return FailLoad(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL GetDataFileImage(HMODULE module, const BYTE** bytes, SIZE_T* size) {
  std::lock_guard<std::mutex> guard(ModuleLock());
  SDataModule* data = FindDataModule(module);
  if (data == nullptr)
    return FALSE;
  if (bytes != nullptr)
    *bytes = static_cast<const BYTE*>(data->bytes);
  if (size != nullptr)
    *size = data->size;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  bool isData = false;
  {
    std::lock_guard<std::mutex> guard(ModuleLock());
    isData = FindDataModule(module) != nullptr;
  }
  if (name == nullptr || isData) {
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
  {
    std::lock_guard<std::mutex> guard(ModuleLock());
    if (SDataModule* data = FindDataModule(module)) {
      if (--data->loads == 0) {
        if (data->bytes != nullptr)
          munmap(data->bytes, data->size);
        DataModules().erase(data);
        delete data;
      }
      return TRUE;
    }
  }
  return dlclose(module) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandleW(LPCWSTR fileName) {
  std::string path;
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::u16string name(fileName);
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
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(handle);  // RTLD_NOLOAD added a load of its own
  return handle;
}

namespace {
constexpr int kSelfFreeHookLimit = 4;
std::atomic<int> g_selfFreeHookCount{0};
void (*g_selfFreeHooks[kSelfFreeHookLimit])(HMODULE) = {};
}  // namespace

void AddLibrarySelfFreeHook(void (*hook)(HMODULE module)) {
  std::lock_guard<std::mutex> guard(ModuleLock());
  const int count = g_selfFreeHookCount.load();
  for (int i = 0; i < count; ++i) {
    if (g_selfFreeHooks[i] == hook)
      return;
  }
  if (count < kSelfFreeHookLimit) {
    g_selfFreeHooks[count] = hook;
    g_selfFreeHookCount.store(count + 1);
  }
}

void ReleaseSelfFreedLibrary(HMODULE module) {
  const int count = g_selfFreeHookCount.load();
  for (int i = 0; i < count; ++i)
    g_selfFreeHooks[i](module);
  FreeLibrary(module);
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
  if (g_dataModules != nullptr)
    for (SDataModule* data : *g_dataModules) {
      if (data->bytes != nullptr)
        munmap(data->bytes, data->size);
      delete data;
    }
  delete g_dataModules;
  g_dataModules = nullptr;
}
