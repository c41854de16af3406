// The settings store over a damaged "registry.txt": the input is the file,
// in a store folder of the fuzzer's own. The keys and value names of its
// lines (up to 16) are opened and read, every size the store reports is
// checked against the bytes it gives, and after one write, read back from
// the file, every value read before answers the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr size_t kMaxQueries = 16;

struct SQuery {
  HKEY root;
  std::u16string key;
  std::u16string name;
};

// The field's bytes as UTF-16 code units: ASCII keys and names match; any
// other byte gives a name the store may or may not have, which is fine.
std::u16string Wide(const std::string& bytes) {
  std::u16string wide;
  for (unsigned char c : bytes)
    wide += static_cast<char16_t>(c);
  return wide;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

HKEY RootNamed(const std::string& name) {
  if (name == "HKEY_CLASSES_ROOT")
    return HKEY_CLASSES_ROOT;
  if (name == "HKEY_LOCAL_MACHINE")
    return HKEY_LOCAL_MACHINE;
  if (name == "HKEY_USERS")
    return HKEY_USERS;
  return HKEY_CURRENT_USER;
}

std::vector<SQuery> QueriesOf(const uint8_t* data, size_t size) {
  std::vector<SQuery> queries;
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size() && queries.size() < kMaxQueries) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::vector<std::string> fields;
    size_t at = start;
    for (;;) {
      const size_t tab = text.find('\t', at);
      if (tab == std::string::npos || tab >= end) {
        fields.push_back(text.substr(at, end - at));
        break;
      }
      fields.push_back(text.substr(at, tab - at));
      at = tab + 1;
    }
    if (fields.size() >= 3)
      queries.push_back({RootNamed(fields[0]), Wide(fields[1]), Wide(fields[2])});
    start = end + 1;
  }
  queries.push_back({HKEY_CURRENT_USER, u"Software\\Kestrelon", u"Version"});
  queries.push_back({HKEY_LOCAL_MACHINE, u"", u""});
  return queries;
}

// The value as the store gives it: "" when absent, else its type and bytes.
std::string Read(const SQuery& query) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(query.root, query.key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::string();
  std::string answer;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, query.name.c_str(), nullptr, &type, nullptr, &size) ==
      ERROR_SUCCESS) {
    fuzz::Check(type == REG_SZ || type == REG_DWORD || type == REG_BINARY,
                "a value has one of the three types");
    fuzz::Check(type != REG_DWORD || size == 4, "a number has four bytes");
    fuzz::Check(type != REG_SZ || (size >= 2 && size % 2 == 0), "a text has whole units");
    std::vector<BYTE> bytes(size + 1);
    DWORD room = size;
    DWORD readType = 0;
    fuzz::Check(RegQueryValueExW(key, query.name.c_str(), nullptr, &readType, bytes.data(),
                                 &room) == ERROR_SUCCESS,
                "a value reads into the room its size asks for");
    fuzz::Check(room == size && readType == type, "a value reads as large as its size");
    fuzz::Check(type != REG_SZ || (bytes[size - 2] == 0 && bytes[size - 1] == 0),
                "a text comes with its NUL");
    if (size != 0) {
      DWORD small = size - 1;
      fuzz::Check(RegQueryValueExW(key, query.name.c_str(), nullptr, nullptr, bytes.data(),
                                   &small) == ERROR_MORE_DATA,
                  "too little room answers ERROR_MORE_DATA");
    }
    answer = std::to_string(type) + ":" +
             std::string(reinterpret_cast<const char*>(bytes.data()), size);
  }
  RegCloseKey(key);
  return answer;
}

// The key's values as enumeration gives them agree with its counts and
// with what a query by name answers.
void CheckEnumeration(const SQuery& query) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(query.root, query.key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  DWORD values = 0, subKeys = 0, longestKey = 0, longestName = 0, largest = 0;
  fuzz::Check(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values,
                               &longestName, &largest, nullptr, nullptr) == ERROR_SUCCESS,
              "an open key has counts");
  DWORD listed = 0;
  for (DWORD index = 0; index < values + 1; ++index) {
    std::u16string name(longestName + 1, u'\0');
    DWORD length = longestName + 1;
    std::vector<BYTE> data(largest + 1);
    DWORD size = largest + 1;
    DWORD type = 0;
    const LONG result =
        RegEnumValueW(key, index, name.data(), &length, nullptr, &type, data.data(), &size);
    if (result != ERROR_SUCCESS) {
      fuzz::Check(result == ERROR_NO_MORE_ITEMS, "values end with ERROR_NO_MORE_ITEMS");
      break;
    }
    ++listed;
    name.resize(length);
    std::vector<BYTE> byName(size + 1);
    DWORD byNameSize = size;
    DWORD byNameType = 0;
    fuzz::Check(RegQueryValueExW(key, name.c_str(), nullptr, &byNameType, byName.data(),
                                 &byNameSize) == ERROR_SUCCESS &&
                    byNameType == type && byNameSize == size &&
                    std::equal(data.begin(), data.begin() + size, byName.begin()),
                "an enumerated value reads the same by its name");
  }
  fuzz::Check(listed == values, "enumeration gives as many values as the count");
  DWORD keys = 0;
  for (DWORD index = 0;; ++index) {
    std::u16string name(longestKey + 1, u'\0');
    DWORD length = longestKey + 1;
    if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    ++keys;
  }
  fuzz::Check(keys == subKeys, "enumeration gives as many sub-keys as the count");
  RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static const bool pointed = [] {
    SetRegistryFolder((tree.Root() / "config").c_str());
    return true;
  }();
  (void)pointed;
  if (size > (1u << 18))
    return 0;
  tree.Put("config/registry.txt", data, size);
  const std::vector<SQuery> queries = QueriesOf(data, size);
  std::vector<std::string> before;
  for (const SQuery& query : queries) {
    before.push_back(Read(query));
    CheckEnumeration(query);
  }

  // One write of a value of its own; every other value stays as it was.
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\FuzzWrite", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 0;
  const DWORD number = 1234;
  const LONG written = RegSetValueExW(key, u"Written", 0, REG_DWORD,
                                      reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);  // writes the file
  if (written != ERROR_SUCCESS)
    return 0;
  SetRegistryFolder((tree.Root() / "config").c_str());  // read from the file again
  for (size_t i = 0; i < queries.size(); ++i) {
    if (queries[i].root == HKEY_CURRENT_USER && Lower(queries[i].key) == u"software\\fuzzwrite")
      continue;
    fuzz::Check(Read(queries[i]) == before[i], "a write leaves the other values as they were");
  }
  fuzz::Check(Read({HKEY_CURRENT_USER, u"Software\\FuzzWrite", u"Written"}) ==
                  "4:" + std::string(reinterpret_cast<const char*>(&number), 4),
              "a written value reads back");
  return 0;
}
