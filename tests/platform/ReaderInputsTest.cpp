// Settings files that the store's reader once mishandled, with what each
// must read as, before and after a write of another value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"

namespace {

// The REG_SZ or REG_DWORD value as text; "<absent>" when it cannot be read.
std::u16string Read(const char16_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(HKEY_CURRENT_USER, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return u"<absent>";
  std::vector<BYTE> bytes(size + 2);
  if (RegQueryValueExW(HKEY_CURRENT_USER, name, nullptr, &type, bytes.data(), &size) !=
      ERROR_SUCCESS)
    return u"<bad>";
  if (type == REG_DWORD) {
    std::string number = std::to_string(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
    return std::u16string(number.begin(), number.end());
  }
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()));
}

TEST(ReaderInputs, AStoreValueReadsTheSameWhateverElseIsWritten) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kreaderXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  SetRegistryFolder(folder.c_str());
  struct Case {
    const char* store;
    const char16_t* value;
  };
  // A line's last CR was once dropped on every write, so a value two CRs
  // made unreadable came back after one unrelated write.
  for (auto [store, value] : {
           Case{"HKEY_CURRENT_USER\t\tN\tREG_DWORD\t5\r\r\n", u"<absent>"},
           {"HKEY_CURRENT_USER\t\tN\tREG_DWORD\t5\r\n", u"5"},
           {"HKEY_CURRENT_USER\t\tN\tREG_SZ\tabc\r\r\n", u"abc\r"},
           {"HKEY_CURRENT_USER\t\tN\tREG_SZ\tabc\r\r\r", u"abc\r\r"},
           {"HKEY_CURRENT_USER\t\tN\tREG_SZ\t\r", u""},
           {"\rHKEY_CURRENT_USER\t\tN\tREG_SZ\tx\n", u"<absent>"},
       }) {
    std::ofstream(folder / "registry.txt", std::ios::binary) << store;
    EXPECT_EQ(Read(u"N"), value) << store;
    const DWORD other = 1;
    ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Other", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&other), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(Read(u"N"), value) << store;
    SetRegistryFolder(folder.c_str());  // read from the file again, not from memory
    EXPECT_EQ(Read(u"N"), value) << store;
  }
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(folder);
}

TEST(ReaderInputs, ANameWithANulInItIsNoValue) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kreaderXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  SetRegistryFolder(folder.c_str());
  // Enumerated, such a value once gave a name that no query could ask for.
  using namespace std::string_literals;
  const std::string store =
      "HKEY_CURRENT_USER\tSofR\tt\x1b\0S\tREG_SZ\ta\n"s
      "HKEY_CURRENT_USER\tSofR\tt%00S\tREG_SZ\tb\n"
      "HKEY_CURRENT_USER\tSof%00R\tx\tREG_SZ\tc\n";
  ASSERT_EQ(store.size(), 112u);
  std::ofstream(folder / "registry.txt", std::ios::binary) << store;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SofR", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  DWORD subKeys = 1;
  EXPECT_EQ(RegQueryInfoKeyW(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subKeys, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
