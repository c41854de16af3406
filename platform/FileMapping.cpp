#include "platform/FileMapping.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform/Error.h"
#include "platform/Handle.h"

namespace {

// Longest name of a shared-memory object, its '/' included.
constexpr size_t kLongestObjectName = 250;

// Letters, digits, '_', '-' and '.' as they are, every other unit as '%'
// and four hexadecimal digits.
std::string Escaped(const std::u16string& name);

// The user's, and the window session's when KESTRELON_SESSION names one,
// so that the programs of two sessions never meet in a block.
std::string Prefix() {
  std::string prefix = "/kestrelon-" + std::to_string(getuid()) + "-";
  const char* session = getenv("KESTRELON_SESSION");
  if (session != nullptr && session[0] != 0 && std::string(session) != "none") {
    const std::string text(session);
    prefix += Escaped(std::u16string(text.begin(), text.end())) + "@";
  }
  return prefix;
}

uint64_t Fnv1a(const std::u16string& text, uint64_t seed) {
  uint64_t hash = seed;
  for (char16_t unit : text) {
    for (int byte = 0; byte < 2; ++byte) {
      hash ^= (unit >> (8 * byte)) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

std::string Hex(uint64_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    text += kHex[(value >> shift) & 0xF];
  return text;
}

std::string Escaped(const std::u16string& name) {
  std::string object;
  for (char16_t unit : name) {
    bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                 (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'-' || unit == u'.';
    if (plain)
      object += static_cast<char>(unit);
    else
      object += "%" + Hex(unit, 4);
  }
  return object;
}

std::string ObjectName(const std::u16string& name) {
  std::string object = Prefix() + Escaped(name);
  if (object.size() > kLongestObjectName)
    object = Prefix() + "#" + Hex(Fnv1a(name, 0xCBF29CE484222325ull), 16) +
             Hex(Fnv1a(name, 0x84222325CBF29CE4ull), 16);
  return object;
}

// Orders the creation, opening and last close of named mappings among all
// processes of the user (one open file description per use, so the
// threads of one process exclude each other too).
class CNamesLock {
public:
  CNamesLock() {
    m_fd = shm_open((Prefix() + "mappings.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
      while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~CNamesLock() {
    if (m_fd >= 0)
      close(m_fd);
  }
  CNamesLock(const CNamesLock&) = delete;
  CNamesLock& operator=(const CNamesLock&) = delete;
  bool Held() const { return m_fd >= 0; }

private:
  int m_fd;
};

// Every holder of a named object keeps a shared flock on it; a holder that
// gets the exclusive one is the last (a process that died holds none).
// Takes the exclusive lock when it answers false.
bool IsHeldByOthers(int fd) { return flock(fd, LOCK_EX | LOCK_NB) != 0; }

class CFileMapping : public CPlatformObject {
public:
  CFileMapping(int fd, std::string object, bool writable)
      : m_fd(fd), m_object(std::move(object)), m_writable(writable) {}
  ~CFileMapping() override {
    if (m_object.empty()) {
      close(m_fd);
      return;
    }
    CNamesLock lock;
    if (lock.Held() && !IsHeldByOthers(m_fd))
      shm_unlink(m_object.c_str());
    close(m_fd);
  }
  int Descriptor() const { return m_fd; }
  bool Writable() const { return m_writable; }

private:
  int m_fd;
  std::string m_object;  // empty for a mapping of this process alone
  bool m_writable;
};

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

HANDLE Register(int fd, std::string object, bool writable, DWORD lastError) {
  CFileMapping* mapping = nullptr;
  try {
    mapping = new CFileMapping(fd, std::move(object), writable);
  } catch (...) {
    close(fd);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  HANDLE handle = RegisterPlatformObject(mapping);
  SetLastError(lastError);
  return handle;
}

// The views: first byte to size.
std::mutex g_viewLock;
std::map<uintptr_t, size_t>* g_views = nullptr;

}  // namespace

std::string MappingObjectName(LPCWSTR name) { return ObjectName(name != nullptr ? name : u""); }

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name) {
  const uint64_t size = static_cast<uint64_t>(maximumSizeHigh) << 32 | maximumSizeLow;
  if (file != INVALID_HANDLE_VALUE || (protect != PAGE_READWRITE && protect != PAGE_READONLY) ||
      size == 0 || size > static_cast<uint64_t>(INT64_MAX))
    return Fail(ERROR_INVALID_PARAMETER);
  const bool writable = protect == PAGE_READWRITE;
  try {
    if (name == nullptr || name[0] == 0) {
      int fd = memfd_create("kestrelon-mapping", MFD_CLOEXEC);
      if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (fd >= 0)
          close(fd);
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
      }
      return Register(fd, std::string(), writable, ERROR_SUCCESS);
    }
    std::string object = ObjectName(name);
    CNamesLock lock;
    if (!lock.Held())
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    bool existed = false;
    int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      fd = shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
      // Left by processes that ended without closing it: made new.
      existed = fd >= 0 && IsHeldByOthers(fd);
      if (fd >= 0 && !existed && ftruncate(fd, 0) != 0) {
        close(fd);
        fd = -1;
      }
    }
    if (fd < 0)
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    if ((!existed && ftruncate(fd, static_cast<off_t>(size)) != 0) || flock(fd, LOCK_SH) != 0) {
      if (!existed)
        shm_unlink(object.c_str());
      close(fd);
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return Register(fd, std::move(object), writable,
                    existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL, LPCWSTR name) {
  if (name == nullptr || name[0] == 0)
    return Fail(ERROR_INVALID_PARAMETER);
  try {
    std::string object = ObjectName(name);
    CNamesLock lock;
    if (!lock.Held())
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    int fd = shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
      return Fail(ERROR_FILE_NOT_FOUND);
    if (!IsHeldByOthers(fd)) {
      // Nobody has it open: what is there was left by ended processes.
      shm_unlink(object.c_str());
      close(fd);
      return Fail(ERROR_FILE_NOT_FOUND);
    }
    if (flock(fd, LOCK_SH) != 0) {
      close(fd);
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    const bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
    return Register(fd, std::move(object), writable, ERROR_SUCCESS);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh,
                     DWORD fileOffsetLow, SIZE_T bytes) {
  auto* object = dynamic_cast<CFileMapping*>(LookupPlatformObject(mapping));
  if (object == nullptr)
    return Fail(ERROR_INVALID_HANDLE);
  const uint64_t offset = static_cast<uint64_t>(fileOffsetHigh) << 32 | fileOffsetLow;
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  if (offset % page != 0)
    return Fail(ERROR_MAPPED_ALIGNMENT);
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  struct stat info {};
  if (fstat(object->Descriptor(), &info) != 0)
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  const auto size = static_cast<uint64_t>(info.st_size);
  if ((write && !object->Writable()) || offset >= size || bytes > size - offset)
    return Fail(ERROR_ACCESS_DENIED);
  const size_t length = bytes != 0 ? bytes : static_cast<size_t>(size - offset);
  void* view = mmap(nullptr, length, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                    object->Descriptor(), static_cast<off_t>(offset));
  if (view == MAP_FAILED)
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  std::lock_guard<std::mutex> guard(g_viewLock);
  try {
    if (g_views == nullptr)
      g_views = new std::map<uintptr_t, size_t>;
    (*g_views)[reinterpret_cast<uintptr_t>(view)] = length;
  } catch (...) {
    munmap(view, length);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  SetLastError(ERROR_SUCCESS);
  return view;
}

SIZE_T GetMappedViewSize(LPCVOID baseAddress) {
  std::lock_guard<std::mutex> guard(g_viewLock);
  if (g_views == nullptr)
    return 0;
  auto found = g_views->find(reinterpret_cast<uintptr_t>(baseAddress));
  return found == g_views->end() ? 0 : found->second;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  std::lock_guard<std::mutex> guard(g_viewLock);
  auto found = g_views != nullptr ? g_views->find(reinterpret_cast<uintptr_t>(baseAddress))
                                  : std::map<uintptr_t, size_t>::iterator();
  if (g_views == nullptr || found == g_views->end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  munmap(const_cast<void*>(baseAddress), found->second);
  g_views->erase(found);
  // The list goes with its last view, so that a library carrying the
  // platform leaves nothing behind when it is unloaded.
  if (g_views->empty()) {
    delete g_views;
    g_views = nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
