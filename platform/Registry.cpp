#include "platform/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/PathNames.h"

namespace {

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRootCount = 4;
constexpr const char kStoreName[] = "registry.txt";
constexpr const char kStoreHeader[] =
    "# kestrelon settings: root, key, name, type (REG_SZ, REG_DWORD, REG_BINARY) and data,\n"
    "# parted by tabs; '%' and two hexadecimal digits stand for a tab, a line break or '%'.\n";

// An open key: its root and its path below the root, names parted by '\'.
struct SOpenKey {
  int root;
  std::u16string path;
};

// Made on first use, freed by ReleaseRegistryState.
std::mutex g_storeLock;
std::mutex& StoreLock() { return g_storeLock; }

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

bool ParseLine(SLine& line) {
  const std::string& raw = line.raw;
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
  if (line.root < 0 || !UnescapeField(fields[1], key))
    return false;
  line.key = NormalKeyPath(key);
  if (fields.size() == 2) {
    line.isKey = true;
    return !line.key.empty();
  }
  if (!UnescapeField(fields[2], line.name))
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

struct SStore {
  std::string path;
  bool present = false;
  // The store is there but could not be read whole: it answers nothing,
  // and it is never written over, which would lose what it holds.
  bool unreadable = false;
  std::vector<SLine> lines;
};

// Reads the whole store. A store that is not there reads as empty.
SStore ReadStore() {
  SStore store;
  std::string folder = StoreFolder();
  if (folder.empty())
    return store;
  store.path = folder + "/" + kStoreName;
  int fd = open(store.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    store.unreadable = errno != ENOENT && errno != ENOTDIR;
    return store;
  }
  store.present = true;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      store.unreadable = true;
    if (n <= 0)
      break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (store.unreadable)
    return store;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos)
      end = bytes.size();
    SLine line;
    line.raw = bytes.substr(start, end - start);
    if (!line.raw.empty() && line.raw.back() == '\r')
      line.raw.pop_back();
    line.readable = ParseLine(line);
    store.lines.push_back(std::move(line));
    start = end + 1;
  }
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

// Writes the lines to a temporary file that then replaces the store.
bool WriteStore(const SStore& store) {
  if (store.path.empty() || store.unreadable)
    return false;
  std::string folder = store.path.substr(0, store.path.rfind('/'));
  if (!MakeFolders(folder))
    return false;
  std::string bytes;
  if (!store.present)
    bytes = kStoreHeader;
  for (const SLine& line : store.lines) {
    bytes += line.raw;
    bytes += '\n';
  }
  std::string temporary = store.path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  // The new store keeps the permissions of the old one.
  struct stat old {};
  bool written = (stat(store.path.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0) &&
                 WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), store.path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}

bool KeyExists(const SStore& store, int root, const std::u16string& path) {
  if (path.empty())
    return true;
  for (const SLine& line : store.lines) {
    if (line.readable && line.root == root && IsWithin(line.key, path))
      return true;
  }
  return false;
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

// Whether the line is the readable value of that name under the key.
bool IsValueLine(const SLine& line, int root, const std::u16string& path,
                 const std::u16string& name) {
  return line.readable && !line.isKey && line.root == root && SameName(line.key, path) &&
         SameName(line.name, name);
}

HKEY NewOpenKey(int root, const std::u16string& path) {
  auto* key = new SOpenKey{root, path};
  OpenKeys().insert(key);
  return reinterpret_cast<HKEY>(key);
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(StoreLock());
  int root = 0;
  std::u16string path;
  if (!LookUpSubKey(key, subKey, root, path))
    return ERROR_INVALID_HANDLE;
  if (!KeyExists(ReadStore(), root, path))
    return ERROR_FILE_NOT_FOUND;
  *result = NewOpenKey(root, path);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPVOID, PHKEY result,
                     LPDWORD disposition) {
  if (result == nullptr)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(StoreLock());
  int root = 0;
  std::u16string path;
  if (!LookUpSubKey(key, subKey, root, path))
    return ERROR_INVALID_HANDLE;
  SStore store = ReadStore();
  DWORD outcome = REG_OPENED_EXISTING_KEY;
  if (!KeyExists(store, root, path)) {
    SLine line;
    line.raw = std::string(kRootNames[root]) + '\t' + EscapeField(path);
    store.lines.push_back(line);
    if (!WriteStore(store))
      return ERROR_WRITE_FAULT;
    outcome = REG_CREATED_NEW_KEY;
  }
  if (disposition != nullptr)
    *disposition = outcome;
  *result = NewOpenKey(root, path);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (RootIndex(key) >= 0)
    return ERROR_SUCCESS;
  std::lock_guard<std::mutex> guard(StoreLock());
  auto* open = reinterpret_cast<SOpenKey*>(key);
  if (OpenKeys().erase(open) == 0)
    return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data != nullptr && size == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(StoreLock());
  int root = 0;
  std::u16string path;
  if (!LookUpKey(key, root, path))
    return ERROR_INVALID_HANDLE;
  std::u16string wanted = name != nullptr ? std::u16string(name) : std::u16string();
  SStore store = ReadStore();
  for (const SLine& line : store.lines) {
    if (!IsValueLine(line, root, path, wanted))
      continue;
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
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  bool sizeFits =
      (type == REG_SZ && size % 2 == 0) || (type == REG_DWORD && size == 4) || type == REG_BINARY;
  if (!sizeFits || (data == nullptr && size > 0))
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(StoreLock());
  int root = 0;
  std::u16string path;
  if (!LookUpKey(key, root, path))
    return ERROR_INVALID_HANDLE;
  std::u16string valueName = name != nullptr ? std::u16string(name) : std::u16string();
  SStore store = ReadStore();
  SLine fresh;
  fresh.raw = ValueLine(root, path, valueName, type, data, size);
  fresh.readable = ParseLine(fresh);
  std::vector<SLine> lines;
  bool placed = false;
  for (SLine& line : store.lines) {
    if (!IsValueLine(line, root, path, valueName)) {
      lines.push_back(std::move(line));
    } else if (!placed) {
      lines.push_back(fresh);
      placed = true;
    }
  }
  if (!placed)
    lines.push_back(fresh);
  store.lines = std::move(lines);
  return WriteStore(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

void SetRegistryFolder(const char* posixFolder) {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string folder = posixFolder != nullptr ? posixFolder : "";
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  FolderOverride() = folder;
}

std::string GetRegistryFilePath() {
  std::lock_guard<std::mutex> guard(StoreLock());
  std::string folder = StoreFolder();
  return folder.empty() ? folder : folder + "/" + kStoreName;
}

void ReleaseRegistryState() {
  std::lock_guard<std::mutex> guard(StoreLock());
  if (g_openKeys != nullptr)
    for (SOpenKey* key : *g_openKeys)
      delete key;
  delete g_openKeys;
  g_openKeys = nullptr;
  delete g_folderOverride;
  g_folderOverride = nullptr;
}
