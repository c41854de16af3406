#include "platform/DevicePrograms.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/Sync.h"

namespace {

std::optional<std::string> SavedVariable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreVariable(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// A device tree with a help page, fake desktop tools on PATH (each ends
// with the number of words it was given, so nothing really opens) and a
// launch log.
class DeviceProgramsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "device-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    mkdir((m_root + "/Windows").c_str(), 0700);
    mkdir((m_root + "/bin").c_str(), 0700);
    std::ofstream(m_root + "/Windows/mtEnEs.htm") << "<html></html>\n";
    const std::string tool = m_root + "/Windows/tool.sh";
    std::ofstream(tool) << "#!/bin/sh\nexit 0\n";
    chmod(tool.c_str(), 0700);
    for (const char* name : {"xdg-open", "xdg-email"}) {
      const std::string fake = m_root + "/bin/" + name;
      std::ofstream(fake) << "#!/bin/sh\nexit $#\n";
      chmod(fake.c_str(), 0700);
    }
    m_path = SavedVariable("PATH");
    m_log = SavedVariable("KESTRELON_LAUNCH_LOG");
    setenv("PATH", (m_root + "/bin:" + m_path.value_or("/usr/bin:/bin")).c_str(), 1);
    setenv("KESTRELON_LAUNCH_LOG", (m_root + "/launch.log").c_str(), 1);
    SetFileSystemRoot(m_root.c_str());
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    RestoreVariable("PATH", m_path);
    RestoreVariable("KESTRELON_LAUNCH_LOG", m_log);
    std::string command = "rm -rf '" + m_root + "'";
    (void)!system(command.c_str());
  }
  // Starts, waits, and answers the exit code (the number of words the
  // stand-in got), or -1 when the start failed.
  long Start(const char16_t* application, std::u16string line) {
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application, line.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, nullptr, &info))
      return -1;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<long>(code);
  }
  std::string Log() const {
    std::ifstream in(m_root + "/launch.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string m_root;
  std::optional<std::string> m_path, m_log;
};

TEST_F(DeviceProgramsTest, DeviceProgramsOpenTheirAddressWithTheDesktopTools) {
  struct Case {
    const char16_t* application;
    std::u16string line;
    std::string logged;  // with the root put for "{root}"
  };
  const Case cases[] = {
      {nullptr, u"PegHelp.exe file:\\Windows\\mtEnEs.htm#Main_Contents",
       "PegHelp.exe\txdg-open\tfile://{root}/Windows/mtEnEs.htm#Main_Contents"},
      {u"PegHelp.exe", u"PegHelp.exe file:\\Windows\\MTENES.HTM", "PegHelp.exe\txdg-open\tfile://{root}/Windows/mtEnEs.htm"},
      {u"peghelp", u"file://\\Windows\\mtEnEs.htm", "peghelp\txdg-open\tfile://{root}/Windows/mtEnEs.htm"},
      {u"\\Windows\\iexplore.exe", u"http://www.example.com/?softId=7&mobile=yes",
       "\\Windows\\iexplore.exe\txdg-open\thttp://www.example.com/?softId=7&mobile=yes"},
      {nullptr, u"\\WINDOWS\\IEXPLORE.EXE https://www.example.com/a b",
       "\\WINDOWS\\IEXPLORE.EXE\txdg-open\thttps://www.example.com/a%20b"},
      {u"\\Windows\\tmail.exe", u"mailto:help@example.com?subject=Technical Support&body=ID: 5%0A%0A",
       "\\Windows\\tmail.exe\txdg-email\tmailto:help@example.com?subject=Technical%20Support&body=ID:%205%0A%0A"},
  };
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // One word each, never split by a shell.
    EXPECT_EQ(Start(c.application, c.line), 1);
    std::string line = c.logged;
    if (const size_t at = line.find("{root}"); at != std::string::npos)
      line.replace(at, 6, m_root);
    expected += line + "\n";
  }
  EXPECT_EQ(Log(), expected);
}

TEST_F(DeviceProgramsTest, OrdinaryProgramsAreLoggedToo) {
  EXPECT_EQ(Start(nullptr, u"\\Windows\\tool.sh \"a b\" c"), 0);
  EXPECT_EQ(Log(), "\\Windows\\tool.sh\t" + m_root + "/Windows/tool.sh\ta b\tc\n");
}

TEST_F(DeviceProgramsTest, UnknownProgramsAndUnsafeAddressesAreRefusedAndNotLogged) {
  struct Case {
    const char16_t* application;
    std::u16string line;
    DWORD error;
  };
  const Case cases[] = {
      {u"\\Windows\\unload.exe", u"", ERROR_FILE_NOT_FOUND},
      {nullptr, u"\\Windows\\unload.exe 1", ERROR_FILE_NOT_FOUND},
      {u"peghelp", u"file:\\Missing\\page.htm", ERROR_FILE_NOT_FOUND},
      {u"\\Windows\\iexplore.exe", u"--help", ERROR_INVALID_PARAMETER},
      {u"\\Windows\\iexplore.exe", u"javascript:alert(1)", ERROR_INVALID_PARAMETER},
      {u"\\Windows\\iexplore.exe", u"", ERROR_INVALID_PARAMETER},
      {u"\\Windows\\iexplore.exe", u"http://example.com/\nx", ERROR_INVALID_PARAMETER},
      {u"\\Windows\\tmail.exe", u"http://example.com/", ERROR_INVALID_PARAMETER},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(Start(c.application, c.line), -1);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(DeviceProgramsTest, AMissingDesktopToolFailsTheStart) {
  setenv("PATH", (m_root + "/Windows").c_str(), 1);
  EXPECT_EQ(Start(u"\\Windows\\iexplore.exe", u"http://example.com/"), -1);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
