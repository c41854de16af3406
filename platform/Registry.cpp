#include "platform/Registry.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Heap.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRootCount = 4;
constexpr const char kStoreName[] = "registry.txt";
// Taken (flock) around every read-modify-write of the store by any process.
constexpr const char kLockName[] = "registry.txt.lock";
constexpr const char kStoreHeader[] =
    "# kestrelon settings: root, key, name, type (REG_SZ, REG_DWORD, REG_BINARY) and data,\n"
    "# parted by tabs; '%' and two hexadecimal digits stand for a tab, a line break or '%'.\n";

// An open key: its root and its path below the root, names parted by '\'.
struct SOpenKey {
  int root;
  std::u16string path;
  // A value or key was written through it: closing it writes the store.
  bool wrote = false;
};

// One lock for the state of this process; the flock of the lock file
// orders the processes.
pthread_mutex_t g_storeLock = PTHREAD_MUTEX_INITIALIZER;

class CStoreGuard {
public:
  CStoreGuard() { pthread_mutex_lock(&g_storeLock); }
  ~CStoreGuard() { pthread_mutex_unlock(&g_storeLock); }
  CStoreGuard(const CStoreGuard&) = delete;
  CStoreGuard& operator=(const CStoreGuard&) = delete;
};

// Made on first use, freed by ReleaseRegistryState.

std::set<SOpenKey*>* g_openKeys = nullptr;
std::set<SOpenKey*>& OpenKeys() {
  if (g_openKeys == nullptr)
    g_openKeys = new std::set<SOpenKey*>;
  return *g_openKeys;
}

std::string* g_folderOverride = nullptr;
std::string& FolderOverride() {
  if (g_folderOverride == nullptr)
    g_folderOverride = new std::string;
  return *g_folderOverride;
}

int RootIndex(HKEY key) {
  auto value = reinterpret_cast<uintptr_t>(key);
  if (value >= 0x80000000u && value < 0x80000000u + kRootCount)
    return static_cast<int>(value - 0x80000000u);
  return -1;
}

// The root and path of a root or an open key; false for anything else.
// Called with the store lock held.
bool LookUpKey(HKEY key, int& root, std::u16string& path) {
  root = RootIndex(key);
  if (root >= 0) {
    path.clear();
    return true;
  }
  auto* open = reinterpret_cast<SOpenKey*>(key);
  if (OpenKeys().count(open) == 0)
    return false;
  root = open->root;
  path = open->path;
  return true;
}

std::string StoreFolder() {
  if (!FolderOverride().empty())
    return FolderOverride();
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/')
    return std::string(config) + "/kestrelon";
  const char* home = getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/')
    return std::string();
  return std::string(home) + "/.config/kestrelon";
}

// --- Text of the fields ---

bool IsSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

void AppendEscape(std::string& out, char prefix, unsigned value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  if (prefix != 0)
    out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHex[(value >> shift) & 0xF];
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string EscapeField(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit < 0x20 || unit == u'%' || unit == 0x7F) {
      AppendEscape(out, 0, unit, 2);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      AppendUtf8(out,
                 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsSurrogate(unit)) {
      AppendEscape(out, 'u', unit, 4);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool ReadHex(const std::string& text, size_t at, int digits, unsigned& value) {
  if (at + digits > text.size())
    return false;
  value = 0;
  for (int i = 0; i < digits; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0)
      return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// Strict UTF-8 with the escapes of EscapeField; false for anything else.
bool UnescapeField(const std::string& text, std::u16string& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '%') {
      unsigned value = 0;
      if (i + 1 < text.size() && text[i + 1] == 'u') {
        if (!ReadHex(text, i + 2, 4, value))
          return false;
        i += 6;
      } else {
        if (!ReadHex(text, i + 1, 2, value))
          return false;
        i += 3;
      }
      out += static_cast<char16_t>(value);
      continue;
    }
    if (byte < 0x80) {
      out += static_cast<char16_t>(byte);
      ++i;
      continue;
    }
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    if (extra < 0 || byte > 0xF4)
      return false;
    char32_t code = byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size())
        return false;
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += extra + 1;
  }
  return true;
}

bool EqualWords(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  return EqualIgnoringCase(a, b);
}

// The path of a key with runs of '\' as one separator and none at its ends.
std::u16string NormalKeyPath(const std::u16string& path) {
  std::u16string out;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == u'\\')
      ++i;
    size_t start = i;
    while (i < path.size() && path[i] != u'\\')
      ++i;
    if (i > start) {
      if (!out.empty())
        out += u'\\';
      out.append(path, start, i - start);
    }
  }
  return out;
}

std::u16string JoinKeyPath(const std::u16string& base, LPCWSTR subKey) {
  std::u16string tail = subKey != nullptr ? NormalKeyPath(subKey) : std::u16string();
  if (base.empty())
    return tail;
  if (tail.empty())
    return base;
  return base + u'\\' + tail;
}

// Whether `path` is `key` or a key below it.
bool IsWithin(const std::u16string& path, const std::u16string& key) {
  if (key.empty())
    return true;
  if (path.size() < key.size() || !SameName(path.substr(0, key.size()), key))
    return false;
  return path.size() == key.size() || path[key.size()] == u'\\';
}

// --- Lines of the store ---

struct SLine {
  std::string raw;
  bool readable = false;
  bool isKey = false;
  int root = 0;
  std::u16string key;
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = text.find('\t', start);
    if (tab == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
}

bool ParseDword(const std::string& text, std::vector<BYTE>& data) {
  uint64_t value = 0;
  size_t i = 0;
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  }
  if (i >= text.size())
    return false;
  for (; i < text.size(); ++i) {
    int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base)
      return false;
    value = value * base + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFu)
      return false;
  }
  data.clear();
  for (int k = 0; k < 4; ++k)
    data.push_back(static_cast<BYTE>(value >> (8 * k)));
  return true;
}

bool ParseBinary(const std::string& text, std::vector<BYTE>& data) {
  data.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    unsigned value = 0;
    if (!ReadHex(text, i, 2, value))
      return false;
    data.push_back(static_cast<BYTE>(value));
    i += 2;
  }
  return true;
}

// Reads the fields of the line; one CR at its end (a line end written on
// another system) is not part of them. The raw text stays as it is, CR
// included, and is written back unchanged.
bool ParseLine(SLine& line) {
  std::string raw = line.raw;
  if (!raw.empty() && raw.back() == '\r')
    raw.pop_back();
  if (raw.empty() || raw[0] == '#')
    return false;
  std::vector<std::string> fields = SplitTabs(raw);
  if (fields.size() != 2 && fields.size() != 5)
    return false;
  line.root = -1;
  for (int r = 0; r < kRootCount; ++r) {
    if (EqualWords(fields[0], kRootNames[r]))
      line.root = r;
  }
  std::u16string key;
  // A name with a NUL in it could never be asked for.
  if (line.root < 0 || !UnescapeField(fields[1], key) || key.find(u'\0') != key.npos)
    return false;
  line.key = NormalKeyPath(key);
  if (fields.size() == 2) {
    line.isKey = true;
    return !line.key.empty();
  }
  if (!UnescapeField(fields[2], line.name) || line.name.find(u'\0') != line.name.npos)
    return false;
  if (EqualWords(fields[3], "REG_SZ")) {
    std::u16string text;
    if (!UnescapeField(fields[4], text))
      return false;
    line.type = REG_SZ;
    line.data.clear();
    text += u'\0';
    for (char16_t unit : text) {
      line.data.push_back(static_cast<BYTE>(unit & 0xFF));
      line.data.push_back(static_cast<BYTE>(unit >> 8));
    }
    return true;
  }
  if (EqualWords(fields[3], "REG_DWORD")) {
    line.type = REG_DWORD;
    return ParseDword(fields[4], line.data);
  }
  if (EqualWords(fields[3], "REG_BINARY")) {
    line.type = REG_BINARY;
    return ParseBinary(fields[4], line.data);
  }
  return false;
}

std::string ValueLine(int root, const std::u16string& key, const std::u16string& name, DWORD type,
                      const BYTE* data, DWORD size) {
  std::string line = kRootNames[root];
  line += '\t';
  line += EscapeField(key);
  line += '\t';
  line += EscapeField(name);
  line += '\t';
  if (type == REG_SZ) {
    std::u16string text;
    for (DWORD i = 0; i + 1 < size; i += 2)
      text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (!text.empty() && text.back() == u'\0')
      text.pop_back();
    line += "REG_SZ\t";
    line += EscapeField(text);
  } else if (type == REG_DWORD) {
    uint32_t value =
        data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    line += "REG_DWORD\t";
    line += std::to_string(value);
  } else {
    static const char kHex[] = "0123456789abcdef";
    line += "REG_BINARY\t";
    for (DWORD i = 0; i < size; ++i) {
      if (i > 0)
        line += ' ';
      line += kHex[data[i] >> 4];
      line += kHex[data[i] & 0xF];
    }
  }
  return line;
}

// --- The store file ---

// A store past this size is not read (and so never written over).
constexpr size_t kStoreLimit = kRegistryStoreLimit;

// What tells one version of the store file from another. A write replaces
// the file (a new inode); an edit in place changes its times.
struct SFileStamp {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

bool operator==(const SFileStamp& a, const SFileStamp& b) {
  if (a.present != b.present)
    return false;
  return !a.present ||
         (a.device == b.device && a.inode == b.inode && a.size == b.size &&
          a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
          a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec);
}

SFileStamp StampOf(const struct stat& info) {
  SFileStamp stamp;
  stamp.present = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  return stamp;
}

SFileStamp StampOfPath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return SFileStamp{};
  return StampOf(info);
}

struct SStoreFile {
  bool present = false;
  // The store is there but could not be read whole (no permission, a read
  // error, not a regular file, too large): it answers nothing, and it is
  // never written over, which would lose what it holds.
  bool unreadable = false;
  SFileStamp stamp;
  std::vector<SLine> lines;
};

// Closes a descriptor at the end of a scope.
class CFileDescriptor {
public:
  explicit CFileDescriptor(int fd) : m_fd(fd) {}
  ~CFileDescriptor() {
    if (m_fd >= 0)
      close(m_fd);
  }
  CFileDescriptor(const CFileDescriptor&) = delete;
  CFileDescriptor& operator=(const CFileDescriptor&) = delete;
  int Get() const { return m_fd; }

private:
  int m_fd;
};

// Bytes from the process heap, so that the allocation-failure hook reaches
// the read; a refusal throws std::bad_alloc, which every call answers as
// ERROR_NOT_ENOUGH_MEMORY.
class CReadBuffer {
public:
  CReadBuffer() = default;
  ~CReadBuffer() {
    if (m_bytes != nullptr)
      HeapFree(GetProcessHeap(), 0, m_bytes);
  }
  CReadBuffer(const CReadBuffer&) = delete;
  CReadBuffer& operator=(const CReadBuffer&) = delete;
  void Resize(size_t size) {
    void* grown = m_bytes == nullptr ? HeapAlloc(GetProcessHeap(), 0, size)
                                     : HeapReAlloc(GetProcessHeap(), 0, m_bytes, size);
    if (grown == nullptr)
      throw std::bad_alloc();
    m_bytes = static_cast<char*>(grown);
    m_size = size;
  }
  char* Data() const { return m_bytes; }
  size_t Size() const { return m_size; }

private:
  char* m_bytes = nullptr;
  size_t m_size = 0;
};

void SplitIntoLines(const char* bytes, size_t size, std::vector<SLine>& lines) {
  size_t start = 0;
  while (start < size) {
    const void* found = memchr(bytes + start, '\n', size - start);
    size_t end = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - bytes)
                                  : size;
    SLine line;
    line.raw.assign(bytes + start, end - start);
    line.readable = ParseLine(line);
    lines.push_back(std::move(line));
    start = end + 1;
  }
}

// Reads the whole store: only a regular file (a FIFO or a device is never
// opened for reading, so it cannot block or flood the reader), and only up
// to kStoreLimit bytes. A store that is not there reads as empty.
SStoreFile ReadStoreFile(const std::string& path) {
  SStoreFile store;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    store.unreadable = errno != ENOENT && errno != ENOTDIR;
    store.stamp = StampOfPath(path);
    return store;
  }
  CFileDescriptor file(fd);
  struct stat info {};
  store.present = true;
  if (fstat(fd, &info) != 0) {
    store.unreadable = true;
    return store;
  }
  store.stamp = StampOf(info);
  if (!S_ISREG(info.st_mode)) {
    store.unreadable = true;
    return store;
  }
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > kStoreLimit) {
    store.unreadable = true;
    return store;
  }
  CReadBuffer buffer;
  buffer.Resize(static_cast<size_t>(info.st_size) + 4096);
  size_t used = 0;
  for (;;) {
    if (used == buffer.Size()) {
      if (buffer.Size() > kStoreLimit) {
        store.unreadable = true;
        return store;
      }
      buffer.Resize(std::min(buffer.Size() * 2, kStoreLimit + 1));
    }
    ssize_t n = read(fd, buffer.Data() + used, buffer.Size() - used);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      store.unreadable = true;
      return store;
    }
    if (n == 0)
      break;
    used += static_cast<size_t>(n);
  }
  if (used > kStoreLimit) {
    store.unreadable = true;
    return store;
  }
  SplitIntoLines(buffer.Data(), used, store.lines);
  return store;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
    if (slash == std::string::npos)
      return true;
  }
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Opens (creating) the lock file beside the store; -1 when it cannot be had.
int OpenLockFile(const std::string& storePath) {
  std::string folder = FolderOf(storePath);
  if (!MakeFolders(folder))
    return -1;
  int fd = open((folder + "/" + kLockName).c_str(),
                O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Writes the lines to a temporary file that then replaces the store, and
// answers the stamp of the new store.
bool WriteStoreFile(const std::string& path, const std::vector<SLine>& lines, SFileStamp& stamp) {
  std::string folder = FolderOf(path);
  std::string bytes;
  for (const SLine& line : lines) {
    bytes += line.raw;
    bytes += '\n';
  }
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  // The new store keeps the permissions of the old one.
  struct stat old {};
  bool written = (stat(path.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0) &&
                 WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  stamp = StampOfPath(path);
  return true;
}

// --- Lines as keys and values ---

bool KeyExists(const std::vector<SLine>& lines, int root, const std::u16string& path) {
  if (path.empty())
    return true;
  for (const SLine& line : lines) {
    if (line.readable && line.root == root && IsWithin(line.key, path))
      return true;
  }
  return false;
}

// Whether the line is the readable value of that name under the key.
bool IsValueLine(const SLine& line, int root, const std::u16string& path,
                 const std::u16string& name) {
  return line.readable && !line.isKey && line.root == root && SameName(line.key, path) &&
         SameName(line.name, name);
}

SLine KeyLine(int root, const std::u16string& path) {
  SLine line;
  line.raw = std::string(kRootNames[root]) + '\t' + EscapeField(path);
  line.readable = ParseLine(line);
  return line;
}

std::u16string ParentPath(const std::u16string& path) {
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string Folded(const std::u16string& text) {
  std::u16string folded = text;
  for (char16_t& unit : folded)
    unit = FoldCase(unit);
  return folded;
}

// A change of this process not yet in the file. Kept until it is written,
// and made again over the file whenever another process has changed it, so
// that what reaches the file is the other's lines with only ours changed.
enum class EChange { kSetValue, kCreateKey, kDeleteValue, kDeleteKey };

struct SChange {
  EChange kind;
  int root;
  std::u16string key;
  std::u16string name;
  SLine line;  // the value line to set
};

// A key (or value) that lost its last line leaves the line of its key, so
// the key on the way stays.
void KeepKey(std::vector<SLine>& lines, int root, const std::u16string& path) {
  if (!path.empty() && !KeyExists(lines, root, path))
    lines.push_back(KeyLine(root, path));
}

void ApplyChange(std::vector<SLine>& lines, const SChange& change) {
  switch (change.kind) {
    case EChange::kSetValue: {
      auto matches = [&](const SLine& line) {
        return IsValueLine(line, change.root, change.key, change.name);
      };
      auto first = std::find_if(lines.begin(), lines.end(), matches);
      if (first == lines.end()) {
        lines.push_back(change.line);
      } else {
        *first = change.line;
        lines.erase(std::remove_if(first + 1, lines.end(), matches), lines.end());
      }
      break;
    }
    case EChange::kCreateKey:
      KeepKey(lines, change.root, change.key);
      break;
    case EChange::kDeleteValue:
      std::erase_if(lines, [&](const SLine& line) {
        return IsValueLine(line, change.root, change.key, change.name);
      });
      KeepKey(lines, change.root, change.key);
      break;
    case EChange::kDeleteKey:
      std::erase_if(lines, [&](const SLine& line) {
        return line.readable && line.root == change.root && IsWithin(line.key, change.key);
      });
      KeepKey(lines, change.root, ParentPath(change.key));
      break;
  }
}

size_t StoreBytes(const std::vector<SLine>& lines) {
  size_t bytes = 0;
  for (const SLine& line : lines)
    bytes += line.raw.size() + 1;
  return bytes;
}

// --- The store as this process sees it ---

constexpr long kWriteDelayNanoseconds = 1000000000L;

struct SCache {
  std::string path;  // of the store these lines are of; empty: no store
  bool loaded = false;
  SStoreFile file;  // the file's lines with the pending changes made
  std::vector<SChange> pending;
  timespec due{};  // when the pending changes are written at the latest
  // Counts every change of `file.lines`; the enumerations below keep what
  // they found for one count.
  uint64_t generation = 0;
  uint64_t listedGeneration = ~0ull;
  int listedRoot = -1;
  std::u16string listedPath;
  std::vector<std::u16string> subKeys;
  std::vector<size_t> values;  // indexes of the value lines
  // Where each value's line is (the first, for a value of several lines),
  // valid for one count of `generation`.
  uint64_t indexGeneration = ~0ull;
  bool indexHasDuplicates = false;
  std::unordered_map<std::u16string, size_t> valueIndex;
};

std::u16string IndexKey(int root, const std::u16string& key, const std::u16string& name) {
  std::u16string text;
  text.reserve(key.size() + name.size() + 3);
  text += static_cast<char16_t>(root);
  text += static_cast<char16_t>(key.size() & 0xFFFF);
  text += static_cast<char16_t>(key.size() >> 16);
  for (char16_t unit : key)
    text += FoldCase(unit);
  for (char16_t unit : name)
    text += FoldCase(unit);
  return text;
}

// The index of the value's first readable line, or SIZE_MAX.
size_t FindValue(SCache& cache, int root, const std::u16string& key, const std::u16string& name) {
  if (cache.indexGeneration != cache.generation) {
    cache.valueIndex.clear();
    cache.indexHasDuplicates = false;
    const std::vector<SLine>& lines = cache.file.lines;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].readable && !lines[i].isKey &&
          !cache.valueIndex.emplace(IndexKey(lines[i].root, lines[i].key, lines[i].name), i).second)
        cache.indexHasDuplicates = true;
    cache.indexGeneration = cache.generation;
  }
  auto found = cache.valueIndex.find(IndexKey(root, key, name));
  return found != cache.valueIndex.end() ? found->second : SIZE_MAX;
}

// Makes the change in the lines of the cache: a value set where the store
// holds each value once keeps the index; anything else makes it again.
void ApplyToCache(SCache& cache, const SChange& change) {
  if (change.kind == EChange::kSetValue && change.line.readable) {
    size_t at = FindValue(cache, change.root, change.key, change.name);
    if (!cache.indexHasDuplicates) {
      std::vector<SLine>& lines = cache.file.lines;
      if (at == SIZE_MAX) {
        lines.push_back(change.line);
        ++cache.generation;
        cache.valueIndex[IndexKey(change.root, change.key, change.name)] = lines.size() - 1;
      } else {
        lines[at] = change.line;
        ++cache.generation;
      }
      cache.indexGeneration = cache.generation;
      return;
    }
  }
  ApplyChange(cache.file.lines, change);
  ++cache.generation;
}

SCache* g_cache = nullptr;
SCache& Cache() {
  if (g_cache == nullptr)
    g_cache = new SCache;
  return *g_cache;
}

// The flusher: a thread that writes the pending changes when they are due.
pthread_cond_t g_flusherWake;
bool g_flusherWakeMade = false;
bool g_flusherRunning = false;
bool g_flusherJoinable = false;
bool g_stopFlusher = false;
bool g_hooksInstalled = false;
pthread_t g_flusher;

void MakeFlusherWake() {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&g_flusherWake, &attributes);
  pthread_condattr_destroy(&attributes);
  g_flusherWakeMade = true;
}

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

bool NotBefore(const timespec& a, const timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

timespec AfterDelay() {
  timespec due = Now();
  due.tv_nsec += kWriteDelayNanoseconds;
  due.tv_sec += due.tv_nsec / 1000000000L;
  due.tv_nsec %= 1000000000L;
  return due;
}

std::string StorePath() {
  std::string folder = StoreFolder();
  return folder.empty() ? folder : folder + "/" + kStoreName;
}

void Reload(SCache& cache) {
  SStoreFile fresh = ReadStoreFile(cache.path);
  for (const SChange& change : cache.pending)
    ApplyChange(fresh.lines, change);
  cache.file = std::move(fresh);
  cache.loaded = true;
  ++cache.generation;
}

// Writes the pending changes: under the lock file, over the store as it
// is now. False (the changes kept for a later try) when it cannot.
bool FlushLocked() {
  if (g_cache == nullptr || g_cache->pending.empty())
    return true;
  SCache& cache = *g_cache;
  try {
    if (cache.path.empty())
      return false;
    CFileDescriptor lock(OpenLockFile(cache.path));
    bool written = false;
    if (lock.Get() >= 0) {
      int locked;
      do
        locked = flock(lock.Get(), LOCK_EX);
      while (locked != 0 && errno == EINTR);
      if (locked == 0) {
        if (!cache.loaded || !(StampOfPath(cache.path) == cache.file.stamp))
          Reload(cache);
        if (!cache.file.unreadable && StoreBytes(cache.file.lines) <= kStoreLimit) {
          if (!cache.file.present) {
            std::vector<SLine> header;
            SplitIntoLines(kStoreHeader, strlen(kStoreHeader), header);
            cache.file.lines.insert(cache.file.lines.begin(), header.begin(), header.end());
            ++cache.generation;
          }
          written = WriteStoreFile(cache.path, cache.file.lines, cache.file.stamp);
          if (written)
            cache.file.present = true;
        }
      }
    }
    if (written)
      cache.pending.clear();
    else
      cache.due = AfterDelay();
    return written;
  } catch (...) {
    cache.loaded = false;
    cache.due = AfterDelay();
    return false;
  }
}

void* FlusherMain(void*) {
  CStoreGuard guard;
  while (!g_stopFlusher && g_cache != nullptr && !g_cache->pending.empty()) {
    timespec due = g_cache->due;
    pthread_cond_timedwait(&g_flusherWake, &g_storeLock, &due);
    if (!g_stopFlusher && g_cache != nullptr && !g_cache->pending.empty() &&
        NotBefore(Now(), g_cache->due))
      FlushLocked();
  }
  g_flusherRunning = false;
  return nullptr;
}

// Ends the flusher and writes what is pending; called without the lock.
void StopFlusherAndFlush() {
  bool join = false;
  pthread_t thread{};
  {
    CStoreGuard guard;
    if (!g_hooksInstalled)
      return;
    g_stopFlusher = true;
    pthread_cond_broadcast(&g_flusherWake);
    join = g_flusherJoinable;
    thread = g_flusher;
    g_flusherJoinable = false;
  }
  if (join)
    pthread_join(thread, nullptr);
  CStoreGuard guard;
  g_flusherRunning = false;
  g_stopFlusher = false;
  FlushLocked();
}

void FlushAtExit() { StopFlusherAndFlush(); }

// A fork copies the pending changes into the child: they are written
// first, so that neither process writes them again over a newer store.
// The child has no flusher and makes its wake-up new (the parent's may
// have had a waiter that the child does not have).
void BeforeFork() {
  pthread_mutex_lock(&g_storeLock);
  FlushLocked();
}
void AfterForkInParent() { pthread_mutex_unlock(&g_storeLock); }
void AfterForkInChild() {
  g_flusherRunning = false;
  g_flusherJoinable = false;
  MakeFlusherWake();
  pthread_mutex_unlock(&g_storeLock);
}

// Called with the lock held once changes are pending.
void StartFlusher() {
  if (!g_hooksInstalled) {
    MakeFlusherWake();
    pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    PlatformRunAtExit(FlushAtExit);
    g_hooksInstalled = true;
  }
  if (g_flusherRunning || g_stopFlusher)
    return;
  if (g_flusherJoinable) {
    // It has ended: it clears `running` under the lock as its last step.
    pthread_join(g_flusher, nullptr);
    g_flusherJoinable = false;
  }
  // Without a thread the changes still reach the file at the next flush,
  // close of a key written through, or process end.
  if (pthread_create(&g_flusher, nullptr, FlusherMain, nullptr) == 0)
    g_flusherRunning = g_flusherJoinable = true;
}

// The store as this process sees it, the file re-read when another process
// (or a hand) changed it since. Called with the lock held.
SCache& CurrentStore() {
  SCache& cache = Cache();
  std::string path = StorePath();
  if (path != cache.path) {
    // The folder changed (tests, or the environment): what is pending
    // belongs to the old store.
    FlushLocked();
    cache.pending.clear();
    cache.path = path;
    cache.loaded = false;
  }
  if (path.empty()) {
    if (!cache.loaded) {
      cache.file = SStoreFile{};
      cache.loaded = true;
      ++cache.generation;
    }
    return cache;
  }
  if (!cache.loaded || !(StampOfPath(path) == cache.file.stamp))
    Reload(cache);
  return cache;
}

// Makes the change in this process's store at once and has it written
// within the delay. ERROR_WRITE_FAULT when the store cannot be written.
LONG RecordChange(SCache& cache, SChange change) {
  if (cache.path.empty() || cache.file.unreadable)
    return ERROR_WRITE_FAULT;
  if (change.kind == EChange::kSetValue || change.kind == EChange::kCreateKey) {
    size_t bytes = StoreBytes(cache.file.lines) + change.line.raw.size() + 1;
    if (!cache.file.present)
      bytes += strlen(kStoreHeader);
    if (change.kind == EChange::kSetValue) {
      size_t at = FindValue(cache, change.root, change.key, change.name);
      if (at != SIZE_MAX)
        bytes -= cache.file.lines[at].raw.size() + 1;
    }
    if (bytes > kStoreLimit)
      return ERROR_WRITE_FAULT;
  }
  // The first change of a batch finds out whether the store can be
  // written at all (its folder made, its lock file opened).
  if (cache.pending.empty()) {
    CFileDescriptor lock(OpenLockFile(cache.path));
    if (lock.Get() < 0)
      return ERROR_WRITE_FAULT;
    cache.due = AfterDelay();
  }
  cache.pending.push_back(std::move(change));
  try {
    ApplyToCache(cache, cache.pending.back());
  } catch (...) {
    cache.pending.pop_back();
    cache.loaded = false;
    ++cache.generation;
    throw;
  }
  StartFlusher();
  return ERROR_SUCCESS;
}

// The sub-keys and values of one key, found once per change of the store.
void ListKey(SCache& cache, int root, const std::u16string& path) {
  if (cache.listedGeneration == cache.generation && cache.listedRoot == root &&
      SameName(cache.listedPath, path))
    return;
  cache.listedGeneration = ~0ull;
  cache.subKeys.clear();
  cache.values.clear();
  std::set<std::u16string> seenKeys;
  std::set<std::u16string> seenValues;
  const std::vector<SLine>& lines = cache.file.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const SLine& line = lines[i];
    if (!line.readable || line.root != root || !IsWithin(line.key, path))
      continue;
    if (line.key.size() > path.size()) {
      size_t start = path.empty() ? 0 : path.size() + 1;
      size_t end = line.key.find(u'\\', start);
      std::u16string name =
          line.key.substr(start, end == std::u16string::npos ? end : end - start);
      if (seenKeys.insert(Folded(name)).second)
        cache.subKeys.push_back(name);
    } else if (!line.isKey && seenValues.insert(Folded(line.name)).second) {
      cache.values.push_back(i);
    }
  }
  cache.listedGeneration = cache.generation;
  cache.listedRoot = root;
  cache.listedPath = path;
}

// The root of a root or an open key and the path of its sub-key; false
// for anything else. Called with the store lock held.
bool LookUpSubKey(HKEY key, LPCWSTR subKey, int& root, std::u16string& path) {
  std::u16string base;
  if (!LookUpKey(key, root, base))
    return false;
  path = JoinKeyPath(base, subKey);
  return true;
}

HKEY NewOpenKey(int root, const std::u16string& path) {
  auto* key = new SOpenKey{root, path};
  try {
    OpenKeys().insert(key);
  } catch (...) {
    delete key;
    throw;
  }
  return reinterpret_cast<HKEY>(key);
}

void MarkWritten(HKEY key) {
  if (RootIndex(key) < 0)
    reinterpret_cast<SOpenKey*>(key)->wrote = true;
}

// Runs a call with the lock held; a refused allocation anywhere in it
// answers ERROR_NOT_ENOUGH_MEMORY (the store is read again next time).
template <class Body>
LONG Guarded(Body body) {
  CStoreGuard guard;
  try {
    return body();
  } catch (...) {
    if (g_cache != nullptr)
      g_cache->loaded = false;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::u16string NameOf(LPCWSTR name) {
  return name != nullptr ? std::u16string(name) : std::u16string();
}

// Copies a name with its NUL into room of `*length` units; ERROR_MORE_DATA
// when it does not fit, else *length receives the units without the NUL.
LONG CopyName(const std::u16string& text, LPWSTR out, LPDWORD length) {
  if (text.size() + 1 > *length)
    return ERROR_MORE_DATA;
  text.copy(out, text.size());
  out[text.size()] = 0;
  *length = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

// The store with the sub-keys and values of an open key listed; the error
// to answer for a handle that is no key or a key that is gone. Called with
// the store lock held.
LONG ListOpenKey(HKEY key, SCache*& listed) {
  int root = 0;
  std::u16string path;
  if (!LookUpKey(key, root, path))
    return ERROR_INVALID_HANDLE;
  SCache& store = CurrentStore();
  if (!KeyExists(store.file.lines, root, path))
    return ERROR_KEY_DELETED;
  ListKey(store, root, path);
  listed = &store;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpSubKey(key, subKey, root, path))
      return ERROR_INVALID_HANDLE;
    if (!KeyExists(CurrentStore().file.lines, root, path))
      return ERROR_FILE_NOT_FOUND;
    *result = NewOpenKey(root, path);
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPVOID, PHKEY result,
                     LPDWORD disposition) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpSubKey(key, subKey, root, path))
      return ERROR_INVALID_HANDLE;
    SCache& store = CurrentStore();
    DWORD outcome = REG_OPENED_EXISTING_KEY;
    bool created = false;
    if (!KeyExists(store.file.lines, root, path)) {
      LONG recorded =
          RecordChange(store, SChange{EChange::kCreateKey, root, path, {}, KeyLine(root, path)});
      if (recorded != ERROR_SUCCESS)
        return recorded;
      outcome = REG_CREATED_NEW_KEY;
      created = true;
    }
    *result = NewOpenKey(root, path);
    if (created)
      MarkWritten(*result);
    if (disposition != nullptr)
      *disposition = outcome;
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY key) {
  if (RootIndex(key) >= 0)
    return ERROR_SUCCESS;
  return Guarded([&]() -> LONG {
    auto* open = reinterpret_cast<SOpenKey*>(key);
    if (OpenKeys().erase(open) == 0)
      return ERROR_INVALID_HANDLE;
    bool wrote = open->wrote;
    delete open;
    // A failed write stays pending and is tried again within the delay.
    if (wrote)
      FlushLocked();
    return ERROR_SUCCESS;
  });
}

LONG RegFlushKey(HKEY key) {
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpKey(key, root, path))
      return ERROR_INVALID_HANDLE;
    return FlushLocked() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
  });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data != nullptr && size == nullptr)
    return ERROR_INVALID_PARAMETER;
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpKey(key, root, path))
      return ERROR_INVALID_HANDLE;
    SCache& store = CurrentStore();
    size_t at = FindValue(store, root, path, NameOf(name));
    if (at != SIZE_MAX) {
      const SLine& line = store.file.lines[at];
      auto needed = static_cast<DWORD>(line.data.size());
      if (type != nullptr)
        *type = line.type;
      if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
      }
      if (data != nullptr && needed > 0)
        memcpy(data, line.data.data(), needed);
      if (size != nullptr)
        *size = needed;
      return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  bool sizeFits =
      (type == REG_SZ && size % 2 == 0) || (type == REG_DWORD && size == 4) || type == REG_BINARY;
  if (!sizeFits || (data == nullptr && size > 0) || size > kStoreLimit)
    return ERROR_INVALID_PARAMETER;
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpKey(key, root, path))
      return ERROR_INVALID_HANDLE;
    SCache& store = CurrentStore();
    if (!store.file.unreadable && !KeyExists(store.file.lines, root, path))
      return ERROR_KEY_DELETED;
    std::u16string valueName = NameOf(name);
    SChange change{EChange::kSetValue, root, path, valueName, {}};
    change.line.raw = ValueLine(root, path, valueName, type, data, size);
    change.line.readable = ParseLine(change.line);
    LONG recorded = RecordChange(store, std::move(change));
    if (recorded == ERROR_SUCCESS)
      MarkWritten(key);
    return recorded;
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpKey(key, root, path))
      return ERROR_INVALID_HANDLE;
    SCache& store = CurrentStore();
    std::u16string valueName = NameOf(name);
    if (FindValue(store, root, path, valueName) == SIZE_MAX)
      return ERROR_FILE_NOT_FOUND;
    LONG recorded = RecordChange(store, SChange{EChange::kDeleteValue, root, path, valueName, {}});
    if (recorded == ERROR_SUCCESS)
      MarkWritten(key);
    return recorded;
  });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  return Guarded([&]() -> LONG {
    int root = 0;
    std::u16string path;
    if (!LookUpSubKey(key, subKey, root, path))
      return ERROR_INVALID_HANDLE;
    if (path.empty())
      return ERROR_ACCESS_DENIED;
    SCache& store = CurrentStore();
    if (!KeyExists(store.file.lines, root, path))
      return ERROR_FILE_NOT_FOUND;
    LONG recorded = RecordChange(store, SChange{EChange::kDeleteKey, root, path, {}, {}});
    if (recorded == ERROR_SUCCESS)
      MarkWritten(key);
    return recorded;
  });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, PFILETIME lastWriteTime) {
  if (name == nullptr || nameLength == nullptr)
    return ERROR_INVALID_PARAMETER;
  return Guarded([&]() -> LONG {
    SCache* listed = nullptr;
    if (const LONG status = ListOpenKey(key, listed); status != ERROR_SUCCESS)
      return status;
    SCache& store = *listed;
    if (index >= store.subKeys.size())
      return ERROR_NO_MORE_ITEMS;
    LONG copied = CopyName(store.subKeys[index], name, nameLength);
    if (copied != ERROR_SUCCESS)
      return copied;
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
      keyClass[0] = 0;
    if (classLength != nullptr)
      *classLength = 0;
    if (lastWriteTime != nullptr)
      *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD size) {
  if (name == nullptr || nameLength == nullptr || (data != nullptr && size == nullptr))
    return ERROR_INVALID_PARAMETER;
  return Guarded([&]() -> LONG {
    SCache* listed = nullptr;
    if (const LONG status = ListOpenKey(key, listed); status != ERROR_SUCCESS)
      return status;
    SCache& store = *listed;
    if (index >= store.values.size())
      return ERROR_NO_MORE_ITEMS;
    const SLine& line = store.file.lines[store.values[index]];
    auto needed = static_cast<DWORD>(line.data.size());
    if (line.name.size() + 1 > *nameLength || (data != nullptr && *size < needed)) {
      if (size != nullptr)
        *size = needed;
      return ERROR_MORE_DATA;
    }
    CopyName(line.name, name, nameLength);
    if (type != nullptr)
      *type = line.type;
    if (data != nullptr && needed > 0)
      memcpy(data, line.data.data(), needed);
    if (size != nullptr)
      *size = needed;
    return ERROR_SUCCESS;
  });
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorLength, PFILETIME lastWriteTime) {
  return Guarded([&]() -> LONG {
    SCache* listed = nullptr;
    if (const LONG status = ListOpenKey(key, listed); status != ERROR_SUCCESS)
      return status;
    SCache& store = *listed;
    DWORD longestKey = 0, longestName = 0, largestValue = 0;
    for (const std::u16string& sub : store.subKeys)
      longestKey = std::max(longestKey, static_cast<DWORD>(sub.size()));
    for (size_t at : store.values) {
      const SLine& line = store.file.lines[at];
      longestName = std::max(longestName, static_cast<DWORD>(line.name.size()));
      largestValue = std::max(largestValue, static_cast<DWORD>(line.data.size()));
    }
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
      keyClass[0] = 0;
    for (LPDWORD zero : {classLength, maxClassLength, securityDescriptorLength})
      if (zero != nullptr)
        *zero = 0;
    if (subKeys != nullptr)
      *subKeys = static_cast<DWORD>(store.subKeys.size());
    if (maxSubKeyLength != nullptr)
      *maxSubKeyLength = longestKey;
    if (values != nullptr)
      *values = static_cast<DWORD>(store.values.size());
    if (maxValueNameLength != nullptr)
      *maxValueNameLength = longestName;
    if (maxValueLength != nullptr)
      *maxValueLength = largestValue;
    if (lastWriteTime != nullptr)
      *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

void SetRegistryFolder(const char* posixFolder) {
  CStoreGuard guard;
  FlushLocked();
  if (g_cache != nullptr) {
    g_cache->pending.clear();
    g_cache->loaded = false;
  }
  try {
    std::string folder = posixFolder != nullptr ? posixFolder : "";
    while (folder.size() > 1 && folder.back() == '/')
      folder.pop_back();
    FolderOverride() = folder;
  } catch (...) {
    // Memory refused: the folder stays as it was.
  }
}

std::string GetRegistryFilePath() {
  CStoreGuard guard;
  try {
    return StorePath();
  } catch (...) {
    return std::string();
  }
}

void ReleaseRegistryState() {
  StopFlusherAndFlush();
  CStoreGuard guard;
  if (g_openKeys != nullptr)
    for (SOpenKey* key : *g_openKeys)
      delete key;
  delete g_openKeys;
  g_openKeys = nullptr;
  delete g_folderOverride;
  g_folderOverride = nullptr;
  delete g_cache;
  g_cache = nullptr;
}
