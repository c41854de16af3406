// The start-up list as the device's start program reads it, and the
// device's first registry.
#include "tools/devicestart/StartupList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Registry.h"

namespace {

class StartupListTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ksinitXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    SetRegistryFolder(m_folder.c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  static void Set(const std::u16string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  std::string m_folder;
};

TEST_F(StartupListTest, EntriesComeInLaunchOrderWithWhatTheyDependOn) {
  const char16_t dawnrun[] = u"\\Program Files\\Tool\\Dawnrun.exe";
  const char16_t shell[] = u"shell32.exe";
  const BYTE depends[] = {50, 0, 20, 0, 7};
  const DWORD number = 3;
  Set(u"launch51", REG_SZ, dawnrun, sizeof dawnrun);
  Set(u"Depend51", REG_BINARY, depends, sizeof depends);
  Set(u"Launch50", REG_SZ, shell, sizeof shell);
  Set(u"Launch9", REG_DWORD, &number, sizeof number);  // not a program
  Set(u"LaunchX", REG_SZ, shell, sizeof shell);        // no number
  Set(u"Launch8", REG_SZ, u"", 2);                      // no program
  const std::vector<SStartupEntry> entries = ReadStartupList();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].number, 50u);
  EXPECT_TRUE(IsShellEntry(entries[0]));
  EXPECT_TRUE(entries[0].depends.empty());
  EXPECT_EQ(entries[1].number, 51u);
  EXPECT_EQ(entries[1].program, dawnrun);
  EXPECT_EQ(entries[1].depends, (std::vector<DWORD>{50, 20}));
  EXPECT_FALSE(DependsMet(entries[1], {50}));
  EXPECT_TRUE(DependsMet(entries[1], {20, 50, 60}));
}

TEST_F(StartupListTest, TheFirstRegistryHoldsTheShellOnce) {
  EXPECT_TRUE(ReadStartupList().empty());
  EXPECT_TRUE(SeedFirstRegistry());
  EXPECT_FALSE(SeedFirstRegistry());
  const std::vector<SStartupEntry> entries = ReadStartupList();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].number, 50u);
  EXPECT_EQ(entries[0].program, u"shell32.exe");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
