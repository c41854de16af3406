// The machine's own tree below "\host": reached without case from any
// device root, never climbed out of or into with "..", and never a place
// code is taken from.

#include "platform/PathNames.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"

namespace {

class HostPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "khostXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_outside = pattern;
    std::filesystem::create_directories(m_outside / "device");
    std::filesystem::create_directories(m_outside / "Data");
    std::ofstream(m_outside / "Data" / "Outside.txt") << "outside";
    std::ofstream(m_outside / "device" / "Inside.txt") << "inside";
    SetFileSystemRoot((m_outside / "device").c_str());
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_outside);
  }

  // The device path of a POSIX path through "\host", in the case given.
  static std::u16string HostPath(const std::string& posix, const std::u16string& host = u"\\host") {
    std::u16string path = host + Utf8ToUtf16(posix);
    for (char16_t& unit : path)
      if (unit == u'/')
        unit = u'\\';
    return path;
  }

  std::filesystem::path m_outside;
};

TEST_F(HostPathTest, HostNamesTheMachinesRootWithoutCase) {
  struct Case {
    std::u16string path;
    std::string posix;
    bool exists;
  };
  const std::string data = (m_outside / "Data").string();
  const Case cases[] = {
      {u"\\host", "/", true},
      {u"\\HOST\\", "/", true},
      {u"host\\ETC", "/etc", true},
      {HostPath(data + "/outside.TXT", u"\\Host"), data + "/Outside.txt", true},
      {HostPath(data + "/New.txt"), data + "/New.txt", false},
  };
  for (const Case& c : cases) {
    SResolvedPath resolved;
    ASSERT_EQ(ResolveWindowsPath(c.path.c_str(), resolved), ERROR_SUCCESS) << c.posix;
    EXPECT_EQ(resolved.posix, c.posix);
    EXPECT_EQ(resolved.exists, c.exists) << c.posix;
    EXPECT_TRUE(resolved.onHost) << c.posix;
  }
  SResolvedPath inside;
  ASSERT_EQ(ResolveWindowsPath(u"\\inside.txt", inside), ERROR_SUCCESS);
  EXPECT_FALSE(inside.onHost);
  EXPECT_EQ(inside.posix, (m_outside / "device" / "Inside.txt").string());

  // A file outside the device root read through "\host".
  HANDLE file = CreateFileW(HostPath(data + "/OUTSIDE.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char bytes[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, bytes, sizeof bytes, &read, nullptr));
  EXPECT_EQ(std::string(bytes, read), "outside");
  CloseHandle(file);
  // The machine's root is no file to delete or rename.
  EXPECT_FALSE(DeleteFileW(u"\\host"));
  EXPECT_FALSE(MoveFileW(u"\\host", u"\\elsewhere"));
}

TEST_F(HostPathTest, NoOtherWayOutOfTheDeviceRoot) {
  const std::string data = (m_outside / "Data").string();
  for (const std::u16string& path :
       {std::u16string(u"\\..\\Data\\Outside.txt"), std::u16string(u"..\\Data\\Outside.txt"),
        std::u16string(u"\\host\\..\\x"), std::u16string(u"\\x\\..\\host\\etc"),
        std::u16string(u"\\.\\..\\Data"), HostPath(data + "/../device/Inside.txt")}) {
    SResolvedPath resolved;
    EXPECT_EQ(ResolveWindowsPath(path.c_str(), resolved), ERROR_PATH_NOT_FOUND)
        << std::string(path.begin(), path.end());
  }
  // "\host" counts only as the first name.
  SResolvedPath nested;
  EXPECT_EQ(ResolveWindowsPath(u"\\Inside\\host\\etc", nested), ERROR_PATH_NOT_FOUND);
  std::filesystem::create_directories(m_outside / "device" / "sub");
  ASSERT_EQ(ResolveWindowsPath(u"\\sub\\host", nested), ERROR_SUCCESS);
  EXPECT_EQ(nested.posix, (m_outside / "device" / "sub" / "host").string());
  EXPECT_FALSE(nested.onHost);
}

TEST_F(HostPathTest, CodeIsNeverTakenFromTheHostTree) {
  SResolvedPath resolved;
  EXPECT_EQ(ResolveWindowsPath(u"\\host\\usr\\bin\\true", resolved, EPathReach::DeviceOnly),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ResolveWindowsPath(u"\\Inside.txt", resolved, EPathReach::DeviceOnly), ERROR_SUCCESS);

  ASSERT_TRUE(std::filesystem::exists("/usr/bin/true"));
  std::u16string line = u"\\host\\usr\\bin\\true";
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // The same library loads from inside the device root, not through "\host".
  std::filesystem::path library;
  for (const char* candidate :
       {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
        "/lib/aarch64-linux-gnu/libm.so.6", "/usr/lib/aarch64-linux-gnu/libm.so.6",
        "/lib64/libm.so.6"})
    if (library.empty() && std::filesystem::exists(candidate))
      library = candidate;
  if (library.empty())
    GTEST_SKIP() << "no libm.so.6 to copy";
  std::filesystem::copy_file(library, m_outside / "device" / "libm.so.6");
  std::filesystem::copy_file(library, m_outside / "Data" / "libm.so.6");
  HMODULE inside = LoadLibraryW(u"\\libm.so.6");
  EXPECT_NE(inside, nullptr);
  if (inside != nullptr)
    FreeLibrary(inside);
  EXPECT_EQ(LoadLibraryW(HostPath((m_outside / "Data" / "libm.so.6").string()).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
