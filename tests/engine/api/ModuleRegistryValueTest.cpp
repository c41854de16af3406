#include "engine/api/ModuleRegistryValue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"

namespace {

std::u16string Wide(const CWideString& text) {
  return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

class ModuleRegistryValueTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmrvXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    SetRegistryFolder(m_folder.c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  static LONG Store(const std::u16string& name, DWORD type, const void* data, size_t size) {
    return RegSetValueExW(HKEY_CLASSES_ROOT, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(size));
  }
  static LONG StoreText(const std::u16string& name, const std::u16string& text) {
    return Store(name, REG_SZ, text.c_str(), (text.size() + 1) * 2);
  }

  std::filesystem::path m_folder;
};

const char16_t kModule[] = u"\\Program Files\\Tool\\kestrelon";

TEST_F(ModuleRegistryValueTest, TheNameCarriesTheModulePath) {
  EXPECT_EQ(Wide(ModuleRegistryValueName(kModule, u"SharedPath")),
            u"MTAPI\\Servers\\/Program Files/Tool/kestrelon\\SharedPath");
  EXPECT_EQ(Wide(ModuleRegistryValueName(u"", u"DictionaryOrder")),
            u"MTAPI\\Servers\\\\DictionaryOrder");
}

TEST_F(ModuleRegistryValueTest, AStoredValueIsWhatItAnswers) {
  ASSERT_EQ(
      StoreText(Wide(ModuleRegistryValueName(kModule, u"SharedPath")), u"\\Storage Card\\Shared"),
      ERROR_SUCCESS);
  ASSERT_EQ(StoreText(Wide(ModuleRegistryValueName(kModule, u"DictionaryOrder")), u"USER;MAIN"),
            ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"\\Storage Card\\Shared");
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"DictionaryOrder")), u"USER;MAIN");
  EXPECT_EQ(Wide(ModuleRegistryValue(u"\\Program Files\\Other\\kestrelon", u"SharedPath")), u"");

  // A module path of any length names its own value.
  std::u16string deep = u"\\" + std::u16string(400, u'd') + u"\\kestrelon";
  ASSERT_EQ(StoreText(Wide(ModuleRegistryValueName(deep.c_str(), u"SharedPath")), u"deep"),
            ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(deep.c_str(), u"SharedPath")), u"deep");
}

TEST_F(ModuleRegistryValueTest, WhatCannotBeReadAnswersTheEmptyText) {
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"") << "no store";

  const std::u16string name = Wide(ModuleRegistryValueName(kModule, u"SharedPath"));
  const std::u16string fits(1023, u'f');  // with its NUL, 2048 bytes
  ASSERT_EQ(StoreText(name, fits), ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), fits);
  ASSERT_EQ(StoreText(name, fits + u'g'), ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"") << "2050 bytes";
  const std::vector<BYTE> bytes(2049, 'a');
  ASSERT_EQ(Store(name, REG_BINARY, bytes.data(), bytes.size()), ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"") << "2049 bytes";
  // Data without a NUL ends where the data ends.
  ASSERT_EQ(Store(name, REG_BINARY, u"abc", 6), ERROR_SUCCESS);
  EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"abc");

  // The file by hand from here on: the store's own writes reach it first
  // (until then they would win over the hand's).
  ASSERT_EQ(RegFlushKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
  const std::string path = GetRegistryFilePath();
  for (const std::string& damaged :
       {std::string("HKEY_CLASSES_ROOT\t\tMTAPI\\Servers\\/Program Files/Tool/kestrelon\\"
                    "SharedPath\tREG_SZ"),
        std::string("HKEY_CLASSES_ROOT\t\tMTAPI\\Servers\\/Program Files/Tool/kestrelon\\"
                    "SharedPath\tREG_SZ\t\\Storage\xFF"),
        std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16)}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(Wide(ModuleRegistryValue(kModule, u"SharedPath")), u"");
  }
}

}  // namespace
