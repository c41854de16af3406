#include "tools/devinstall/PackageManifest.h"

#include <cstdlib>

#include "platform/PathNames.h"

namespace {

constexpr size_t kLineLimit = 8192;
constexpr char16_t kFolderMacro[] = u"%InstallDir%";

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  for (;;) {
    const size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(at));
      return fields;
    }
    fields.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
}

bool ToText(std::string_view utf8, std::u16string& text) {
  text = Utf8ToUtf16(std::string(utf8));
  for (char16_t unit : text)
    if (unit < 0x20 || unit == 0x7F || (unit >= 0xDC00 && unit <= 0xDCFF))
      return false;  // a control character or a byte that is not UTF-8
  return true;
}

bool HasParentStep(const std::u16string& path) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of(u"\\/", at);
    if (end == std::u16string::npos)
      end = path.size();
    if (path.compare(at, end - at, u"..") == 0)
      return true;
    at = end + 1;
  }
  return false;
}

class CReader {
public:
  CReader(EManifestKind kind, SPackageManifest& manifest) : m_kind(kind), m_manifest(manifest) {}

  bool Line(std::string_view line, std::string& message) {
    if (line.size() > kLineLimit)
      return Fail(message, "line too long");
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line[0] == '#')
      return true;
    const std::vector<std::string_view> fields = Fields(line);
    const std::string_view word = fields[0];
    auto count = [&](size_t wanted) { return fields.size() == wanted + 1; };
    if (word == "product") {
      if (!count(1) || !m_manifest.product.empty())
        return Fail(message, "product: one name, once");
      std::u16string name;
      if (!ToText(fields[1], name) || name.empty() || name.size() > 64 ||
          name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos || name[0] == u'.')
        return Fail(message, "product: not a usable name");
      m_manifest.product = name;
      return true;
    }
    if (word == "folder") {
      if (!count(1) || !m_manifest.folder.empty())
        return Fail(message, "folder: one device folder, once");
      std::u16string folder;
      if (!DevicePath(fields[1], folder, message))
        return false;
      while (folder.size() > 1 && folder.back() == u'\\')
        folder.pop_back();
      if (folder.size() < 2)
        return Fail(message, "folder: not the root");
      m_manifest.folder = folder;
      return true;
    }
    if (word == "hooks") {
      if (!count(1) || !m_manifest.hooks.empty())
        return Fail(message, "hooks: one library, once");
      if (!PackageName(fields[1], message))
        return false;
      m_manifest.hooks = std::string(fields[1]);
      return true;
    }
    if (word == "file" || word == "tree") {
      if (!count(2))
        return Fail(message, "file: a package name and a device path");
      SManifestFile file;
      if (!PackageName(fields[1], message) || !DevicePath(fields[2], file.destination, message))
        return false;
      file.source = std::string(fields[1]);
      file.tree = word == "tree";
      m_manifest.files.push_back(std::move(file));
      return true;
    }
    if (word == "reg") {
      if (!count(5))
        return Fail(message, "reg: root, key, name, type and data");
      SManifestValue value;
      if (!Root(fields[1], value.root, message))
        return false;
      if (!ToText(fields[2], value.key) || value.key.empty() || value.key.front() == u'\\' ||
          value.key.back() == u'\\' || value.key.find(u"\\\\") != std::u16string::npos)
        return Fail(message, "reg: a key path below the root");
      if (!ToText(fields[3], value.name))
        return Fail(message, "reg: a bad value name");
      if (!Data(fields[4], fields[5], value, message))
        return false;
      m_manifest.values.push_back(std::move(value));
      return true;
    }
    if (word == "shortcut") {
      if (!count(2))
        return Fail(message, "shortcut: a link and a target");
      SManifestShortcut shortcut;
      if (!DevicePath(fields[1], shortcut.link, message) || !DevicePath(fields[2], shortcut.target, message))
        return false;
      m_manifest.shortcuts.push_back(std::move(shortcut));
      return true;
    }
    if (word == "register") {
      std::u16string path;
      if (!count(1))
        return Fail(message, "register: one device path");
      if (!DevicePath(fields[1], path, message))
        return false;
      m_manifest.servers.push_back(std::move(path));
      return true;
    }
    if (m_kind == EManifestKind::Record && word == "made-folder") {
      std::u16string path;
      if (!count(1) || !DevicePath(fields[1], path, message))
        return Fail(message, "made-folder: one device path");
      m_manifest.madeFolders.push_back(std::move(path));
      return true;
    }
    if (m_kind == EManifestKind::Record && word == "made-key") {
      SManifestKey key;
      if (!count(2) || !Root(fields[1], key.root, message) || !ToText(fields[2], key.key) || key.key.empty())
        return Fail(message, "made-key: a root and a key");
      m_manifest.madeKeys.push_back(std::move(key));
      return true;
    }
    return Fail(message, "unknown directive");
  }

private:
  static bool Fail(std::string& message, const char* text) {
    if (message.empty())
      message = text;
    return false;
  }

  bool PackageName(std::string_view name, std::string& message) {
    std::u16string text;
    if (!ToText(name, text) || text.empty() || text.front() == u'/' || text.find(u'\\') != std::u16string::npos ||
        HasParentStep(text))
      return Fail(message, "a package name stays inside the package");
    return true;
  }

  std::u16string Expand(const std::u16string& text) const {
    std::u16string out = text;
    size_t at = 0;
    while ((at = out.find(kFolderMacro, at)) != std::u16string::npos) {
      out.replace(at, std::char_traits<char16_t>::length(kFolderMacro), m_manifest.folder);
      at += m_manifest.folder.size();
    }
    return out;
  }

  bool DevicePath(std::string_view field, std::u16string& path, std::string& message) {
    std::u16string text;
    if (!ToText(field, text))
      return Fail(message, "a device path in UTF-8 without control characters");
    if (text.find(kFolderMacro) != std::u16string::npos) {
      if (m_manifest.folder.empty())
        return Fail(message, "%InstallDir% before the folder line");
      text = Expand(text);
    }
    if (text.empty() || text.front() != u'\\' || text.find(u'/') != std::u16string::npos || HasParentStep(text))
      return Fail(message, "a device path begins with '\\' and has no '..'");
    path = text;
    return true;
  }

  static bool Root(std::string_view field, HKEY& root, std::string& message) {
    if (field == "HKCR")
      root = HKEY_CLASSES_ROOT;
    else if (field == "HKCU")
      root = HKEY_CURRENT_USER;
    else if (field == "HKLM")
      root = HKEY_LOCAL_MACHINE;
    else
      return Fail(message, "a root is HKCR, HKCU or HKLM");
    return true;
  }

  bool Data(std::string_view type, std::string_view data, SManifestValue& value, std::string& message) {
    if (type == "REG_SZ") {
      std::u16string text;
      if (!ToText(data, text))
        return Fail(message, "REG_SZ: UTF-8 text");
      text = Expand(text);
      value.type = REG_SZ;
      for (char16_t unit : text) {
        value.data.push_back(static_cast<BYTE>(unit & 0xFF));
        value.data.push_back(static_cast<BYTE>(unit >> 8));
      }
      value.data.push_back(0);
      value.data.push_back(0);
      return true;
    }
    if (type == "REG_DWORD") {
      const bool hex = data.size() > 2 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X');
      const std::string_view digits = hex ? data.substr(2) : data;
      if (digits.empty() || digits.size() > (hex ? 8u : 10u))
        return Fail(message, "REG_DWORD: a number");
      uint64_t number = 0;
      for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
          digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
          digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
          digit = c - 'A' + 10;
        if (digit < 0)
          return Fail(message, "REG_DWORD: a number");
        number = number * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
      }
      if (number > 0xFFFFFFFFu)
        return Fail(message, "REG_DWORD: a number of 32 bits");
      value.type = REG_DWORD;
      for (int i = 0; i < 4; ++i)
        value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
      return true;
    }
    if (type == "REG_BINARY") {
      if (data.size() % 2 != 0 || data.size() > 2048)
        return Fail(message, "REG_BINARY: pairs of hexadecimal digits");
      value.type = REG_BINARY;
      for (size_t i = 0; i < data.size(); i += 2) {
        char pair[3] = {data[i], data[i + 1], 0};
        char* end = nullptr;
        const long byte = std::strtol(pair, &end, 16);
        if (end != pair + 2 || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ')
          return Fail(message, "REG_BINARY: pairs of hexadecimal digits");
        value.data.push_back(static_cast<BYTE>(byte));
      }
      return true;
    }
    return Fail(message, "a type is REG_SZ, REG_DWORD or REG_BINARY");
  }

  EManifestKind m_kind;
  SPackageManifest& m_manifest;
};

}  // namespace

bool ReadPackageManifest(std::string_view text, EManifestKind kind, SPackageManifest& manifest, int& badLine,
                         std::string& message) {
  manifest = SPackageManifest{};
  message.clear();
  badLine = 0;
  CReader reader(kind, manifest);
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    ++number;
    if (text.substr(at, end - at).find('\0') != std::string_view::npos || !reader.Line(text.substr(at, end - at), message)) {
      if (message.empty())
        message = "a NUL in the line";
      badLine = number;
      return false;
    }
    at = end + 1;
  }
  if (manifest.product.empty() || manifest.folder.empty()) {
    message = "the product and folder lines are missing";
    return false;
  }
  return true;
}

std::string RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT)
    return "HKCR";
  if (root == HKEY_CURRENT_USER)
    return "HKCU";
  if (root == HKEY_LOCAL_MACHINE)
    return "HKLM";
  return std::string();
}

std::string ValueDataText(const SManifestValue& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  if (value.type == REG_SZ) {
    std::u16string units;
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
      if (unit == 0)
        break;
      units.push_back(unit);
    }
    Utf16ToUtf8(units.data(), units.size(), text);
    return text;
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
      number = (number << 8) | value.data[static_cast<size_t>(i)];
    return std::to_string(number);
  }
  for (BYTE byte : value.data) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}
