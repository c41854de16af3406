// A temporary folder and registry of each test's own, and device paths
// into the folder (the file system root stays "/").
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"

class CAppFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kappXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "registry").c_str());
  }
  void TearDown() override {
    SetModuleFileNameForTests(nullptr);
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  // The device path ('\' between names) of a POSIX path.
  static std::u16string DevicePath(const std::filesystem::path& posix) {
    std::u16string path = Utf8ToUtf16(posix.string());
    for (char16_t& c : path)
      if (c == u'/')
        c = u'\\';
    return path;
  }
  std::u16string InRoot(const std::string& name) const { return DevicePath(m_root / name); }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((m_root / name).parent_path());
    std::ofstream out(m_root / name, std::ios::binary);
    out << bytes;
  }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(m_root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path m_root;
};

// UTF-16 little-endian bytes of a text.
inline std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}
