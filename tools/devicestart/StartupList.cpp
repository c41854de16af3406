#include "tools/devicestart/StartupList.h"

#include <algorithm>
#include <map>

#include "platform/PathNames.h"
#include "platform/Registry.h"

namespace {

bool NumberOf(const std::u16string& name, const char16_t* prefix, DWORD& number) {
  const std::u16string head = prefix;
  if (name.size() <= head.size() || !EqualIgnoringCase(name.substr(0, head.size()), head))
    return false;
  number = 0;
  for (size_t i = head.size(); i < name.size(); ++i) {
    if (name[i] < u'0' || name[i] > u'9' || number > 100000)
      return false;
    number = number * 10 + static_cast<DWORD>(name[i] - u'0');
  }
  return true;
}

}  // namespace

std::vector<SStartupEntry> ReadStartupList() {
  std::map<DWORD, SStartupEntry> entries;
  std::map<DWORD, std::vector<DWORD>> depends;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[2048];
    DWORD size = sizeof data;
    const LONG result = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size);
    if (result == ERROR_NO_MORE_ITEMS)
      break;
    if (result != ERROR_SUCCESS)
      continue;
    const std::u16string valueName(name, nameLength);
    DWORD number = 0;
    if (type == REG_SZ && NumberOf(valueName, u"Launch", number)) {
      std::u16string program;
      for (DWORD i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
          break;
        program.push_back(unit);
      }
      if (!program.empty())
        entries[number] = SStartupEntry{number, program, {}};
    } else if (type == REG_BINARY && NumberOf(valueName, u"Depend", number)) {
      std::vector<DWORD>& list = depends[number];
      for (DWORD i = 0; i + 1 < size; i += 2)
        list.push_back(static_cast<DWORD>(data[i] | (data[i + 1] << 8)));
    }
  }
  RegCloseKey(key);
  std::vector<SStartupEntry> list;
  for (auto& [number, entry] : entries) {
    entry.depends = depends[number];
    list.push_back(entry);
  }
  return list;
}

bool IsShellEntry(const SStartupEntry& entry) { return EqualIgnoringCase(entry.program, u"shell32.exe"); }

bool DependsMet(const SStartupEntry& entry, const std::set<DWORD>& started) {
  return std::all_of(entry.depends.begin(), entry.depends.end(),
                     [&](DWORD number) { return started.count(number) != 0; });
}

bool SeedFirstRegistry() {
  bool wrote = false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
  } else if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
             ERROR_SUCCESS) {
    const char16_t shell[] = u"shell32.exe";
    RegSetValueExW(key, u"Launch50", 0, REG_SZ, reinterpret_cast<const BYTE*>(shell), sizeof shell);
    RegCloseKey(key);
    wrote = true;
  }
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
  } else if (RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
             ERROR_SUCCESS) {
    RegCloseKey(key);
    wrote = true;
  }
  if (wrote)
    RegFlushKey(HKEY_LOCAL_MACHINE);
  return wrote;
}
