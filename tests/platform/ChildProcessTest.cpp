#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/Sync.h"

namespace {

class ChildProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "child-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    mkdir((m_root + "/Windows").c_str(), 0700);
    const std::string tool = m_root + "/Windows/tool.sh";
    std::ofstream(tool) << "#!/bin/sh\n[ \"$1\" = \"a b\" ] && [ \"$2\" = \"c\" ] && exit 7\nexit 1\n";
    chmod(tool.c_str(), 0700);
    SetFileSystemRoot(m_root.c_str());
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    std::string command = "rm -rf '" + m_root + "'";
    (void)!system(command.c_str());
  }
  std::string m_root;
};

TEST_F(ChildProcessTest, AProgramByDevicePathRunsWithItsArgumentsAndCanBeWaitedOn) {
  std::u16string line = u"\\Windows\\TOOL.SH \"a b\" c";
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

TEST_F(ChildProcessTest, AMissingProgramIsNotFound) {
  std::u16string line = u"\\Windows\\none.exe";
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(CommandLineSplitTest, WordsSplitAsTheCommandLineJoinsThem) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"tool /Q x", {u"tool", u"/Q", u"x"}},
      {u"tool \"\"", {u"tool", u""}},
      {u"tool \"say \\\"hi\\\"\"", {u"tool", u"say \"hi\""}},
      {u"tool \"dir\\ x\\\\\"", {u"tool", u"dir\\ x\\"}},
      {u"  a\\\\b  ", {u"a\\\\b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> words;
    SplitCommandLine(c.line, words);
    EXPECT_EQ(words, c.words);
  }
}

}  // namespace
