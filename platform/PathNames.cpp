#include "platform/PathNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"

bool Utf16ToUtf8(const WCHAR* text, size_t count, std::string& out) {
  out.clear();
  for (size_t i = 0; i < count; ++i) {
    uint32_t unit = text[i];
    uint32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= count || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
        return false;
      code = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A lone low surrogate stands for an undecodable byte of a name read
      // from disk; only bytes that cannot begin valid UTF-8 come back.
      if (unit < 0xDC80 || unit > 0xDCFF)
        return false;
      out.push_back(static_cast<char>(unit - 0xDC00));
      continue;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return true;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned char lead = bytes[i];
    uint32_t code = 0;
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      code = lead & 0x1F;
      length = 2;
      minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      code = lead & 0x0F;
      length = 3;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      code = lead & 0x07;
      length = 4;
      minimum = 0x10000;
    }
    bool valid = length != 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80)
        valid = false;
      else
        code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out.push_back(static_cast<char16_t>(0xDC00 + lead));
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

WCHAR FoldCase(WCHAR unit) {
  if (unit >= u'a' && unit <= u'z')
    return static_cast<WCHAR>(unit - 0x20);
  if (unit < 0x80)
    return unit;
  if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
    return static_cast<WCHAR>(unit - 0x20);
  if (unit == 0xFF)
    return 0x178;
  // Latin Extended-A: upper case at the even (or, in two runs, odd) unit.
  if ((unit >= 0x100 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177))
    return static_cast<WCHAR>(unit & ~1u);
  if ((unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E))
    return (unit & 1u) ? unit : static_cast<WCHAR>(unit - 1);
  if (unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2)
    return static_cast<WCHAR>(unit - 0x20);
  if (unit >= 0x430 && unit <= 0x44F)
    return static_cast<WCHAR>(unit - 0x20);
  if (unit >= 0x450 && unit <= 0x45F)
    return static_cast<WCHAR>(unit - 0x50);
  return unit;
}

bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i]))
      return false;
  }
  return true;
}

bool MatchWildcard(const std::u16string& pattern, const std::u16string& name) {
  if (pattern == u"*.*")
    return true;
  // Greedy match with one backtracking point: the last '*' seen.
  size_t p = 0, n = 0, star = std::u16string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::u16string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*')
    ++p;
  return p == pattern.size();
}

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/')
    return folder + name;
  return folder + "/" + name;
}

// The on-disk spelling of name in folder, or false when none matches.
bool FindEntry(const std::string& folder, const std::string& name, std::string& found) {
  struct stat info;
  if (lstat(Join(folder, name).c_str(), &info) == 0) {
    found = name;
    return true;
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr)
    return false;
  std::u16string wanted = Utf8ToUtf16(name);
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..")
      continue;
    if (!EqualIgnoringCase(Utf8ToUtf16(candidate), wanted))
      continue;
    if (!any || candidate < found)
      found = candidate;
    any = true;
  }
  closedir(dir);
  return any;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD ResolveWindowsPath(LPCWSTR path, SResolvedPath& resolved, EPathReach reach) {
  resolved = SResolvedPath{};
  if (path == nullptr)
    return ERROR_PATH_NOT_FOUND;
  std::vector<std::u16string> names;
  std::u16string current;
  for (const WCHAR* p = path;; ++p) {
    if (*p == 0 || *p == u'\\' || *p == u'/') {
      // A name never climbs out of the folder it is given in.
      if (current == u"..")
        return ERROR_PATH_NOT_FOUND;
      if (!current.empty() && current != u".") {
        names.push_back(current);
      }
      current.clear();
      if (*p == 0)
        break;
    } else {
      current.push_back(*p);
    }
  }

  std::string folder = GetFileSystemRoot();
  if (!names.empty() && EqualIgnoringCase(names.front(), kHostFolderName)) {
    if (reach == EPathReach::DeviceOnly)
      return ERROR_PATH_NOT_FOUND;
    names.erase(names.begin());
    folder = "/";
    resolved.onHost = true;
  }
  if (names.empty()) {
    resolved.posix = folder;
    resolved.folder = folder;
    resolved.exists = IsFolder(folder);
    resolved.isRoot = true;
    return ERROR_SUCCESS;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name;
    if (!Utf16ToUtf8(names[i].data(), names[i].size(), name))
      return ERROR_PATH_NOT_FOUND;
    bool last = i + 1 == names.size();
    if (last && !IsFolder(folder))
      return ERROR_PATH_NOT_FOUND;
    std::string found;
    bool present = FindEntry(folder, name, found);
    if (!last) {
      if (!present || !IsFolder(Join(folder, found)))
        return ERROR_PATH_NOT_FOUND;
      folder = Join(folder, found);
      continue;
    }
    resolved.folder = folder;
    resolved.exists = present;
    resolved.leaf = present ? Utf8ToUtf16(found) : names[i];
    resolved.posix = Join(folder, present ? found : name);
  }
  return ERROR_SUCCESS;
}
