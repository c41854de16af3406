#include "platform/shell/ShellFolders.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystemRoot.h"

namespace {

class ShellFoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    std::string command = "rm -rf '" + m_root + "'";
    (void)!system(command.c_str());
  }
  std::string m_root;
};

TEST_F(ShellFoldersTest, NamedFoldersAnswerTheirDevicePaths) {
  struct Case {
    int folder;
    std::u16string path;
  };
  const Case cases[] = {
      {CSIDL_PROGRAM_FILES, u"\\Program Files"},
      {CSIDL_WINDOWS, u"\\Windows"},
      {CSIDL_PERSONAL, u"\\My Documents"},
  };
  for (const Case& c : cases) {
    WCHAR path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, c.folder, FALSE));
    EXPECT_EQ(std::u16string(path), c.path);
    // Not made unless asked.
    EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, c.folder, TRUE));
    EXPECT_EQ(GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    // Asking again with a folder there is fine.
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, c.folder, TRUE));
  }
}

TEST_F(ShellFoldersTest, OtherFoldersAndNullBuffersAreRefused) {
  WCHAR path[MAX_PATH] = {u'x'};
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x1A, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(path[0], u'x');
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, nullptr, CSIDL_WINDOWS, FALSE));
  EXPECT_TRUE(SHCloseApps(1u << 20));
}

}  // namespace
