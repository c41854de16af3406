// A temporary device tree for the file tests: the file system root is a
// fresh temporary folder holding a program folder "\Program Files\Kv" with
// the program "Wendrel.exe" and its data folder "DATA", and the host
// program's path is set to that program.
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
#include "platform/Module.h"

class FileTestTree : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kengXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "Program Files" / "Kv" / "DATA");
    Put("Program Files/Kv/Wendrel.exe", "MZ");
    SetFileSystemRoot(m_root.c_str());
    SetModuleFileNameForTests(u"\\Program Files\\Kv\\Wendrel.exe");
  }

  void TearDown() override {
    FileSystemShutdown();
    SetOpenHandleLimit(0);
    SetModuleFileNameForTests(nullptr);
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_root);
  }

  // The engine's two start-ups: the program folder, then its data folder.
  void StartFileSystem() {
    CPoolString program = GetHostProgramFolder();
    ASSERT_STREQ(program.GetText(), "\\Program Files\\Kv");
    FileSystemStart(program);
    FileSystemStart(program + "\\DATA");
  }

  // Files of the tree, by POSIX path below the root.
  void Put(const std::string& relative, const std::string& bytes) {
    std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& relative) const {
    std::ifstream in(m_root / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(m_root / relative);
  }

  std::filesystem::path m_root;
};

// The data folder of the tree as the engine names it.
inline constexpr char kDataFolder[] = "\\Program Files\\Kv\\DATA\\";
inline constexpr char kDataPosix[] = "Program Files/Kv/DATA/";
