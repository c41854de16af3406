// A private device tree for the markup's file tests: the file system root
// is a fresh temporary folder, and the engine's folders (the temporary
// area among them) are its folder "\work\".
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/FileSystem.h"
#include "engine/base/PoolString.h"
#include "platform/FileSystemRoot.h"

class MarkupFileTree : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmkpXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "work");
    SetFileSystemRoot(m_root.c_str());
    FileSystemStart(CPoolString("\\work\\"));
  }

  void TearDown() override {
    ClearWriteFailure();
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_root);
  }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_root / "work" / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(m_root / "work" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(m_root / "work" / name);
  }
  // The files of the work folder.
  size_t FileCount() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_root / "work"))
      ++count;
    return count;
  }
  // The engine's name of a file of the work folder.
  static CPoolString Name(const std::string& name) { return CPoolString(("\\work\\" + name).c_str()); }

  std::filesystem::path m_root;
};
