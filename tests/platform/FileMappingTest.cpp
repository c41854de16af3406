#include "platform/FileMapping.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Error.h"
#include "platform/Handle.h"

namespace {

// A name of this test process alone, so parallel runs do not meet.
std::u16string UniqueName(const char* stem) {
  std::string name = std::string(stem) + "_" + std::to_string(getpid());
  return std::u16string(name.begin(), name.end());
}

bool ObjectExists(const std::u16string& name) {
  return std::filesystem::exists("/dev/shm" + MappingObjectName(name.c_str()));
}

TEST(FileMapping, ANamedMappingIsSharedAndGoesWithItsLastHandle) {
  const std::u16string name = UniqueName("Kv_RELATED_MEMORY");
  HANDLE first = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192,
                                    name.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100,
                                     name.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE reader = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  ASSERT_NE(reader, nullptr);

  auto* written = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written[8191], 0) << "new memory is zero";
  strcpy(written + 4096, "shared");
  auto* read = static_cast<const char*>(MapViewOfFile(reader, FILE_MAP_READ, 0, 4096, 0));
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read, "shared");
  auto* other = static_cast<char*>(MapViewOfFile(second, FILE_MAP_WRITE, 0, 0, 8192));
  ASSERT_NE(other, nullptr) << "the size is the first creator's";
  EXPECT_STREQ(other + 4096, "shared");

  EXPECT_EQ(MapViewOfFile(reader, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(MapViewOfFile(first, FILE_MAP_READ, 0, 100, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
  EXPECT_EQ(MapViewOfFile(first, FILE_MAP_READ, 0, 4096, 4097), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_STREQ(read, "shared") << "a view outlives the handle";
  EXPECT_TRUE(ObjectExists(name));
  EXPECT_TRUE(CloseHandle(reader));
  EXPECT_FALSE(ObjectExists(name));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  for (LPVOID view : {static_cast<LPVOID>(written), static_cast<LPVOID>(const_cast<char*>(read)),
                      static_cast<LPVOID>(other)})
    EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(written));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(FileMapping, AnotherProcessOpensItAndOneThatDiedHoldsNothing) {
  const std::u16string name = UniqueName("Exchange");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                        name.c_str());
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (view != nullptr)
      strcpy(view, "from the child");
    char byte = view != nullptr ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    pause();  // killed
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 1);
  HANDLE opened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(opened, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view, "from the child");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(opened));

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // The killed child never closed it: the name is free.
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  HANDLE fresh = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                    name.c_str());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  view = static_cast<char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0);
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(fresh));
}

TEST(FileMapping, NamesNeverBecomePaths) {
  const std::string prefix = "/kestrelon-" + std::to_string(getuid()) + "-";
  struct Case {
    const char16_t* name;
    const char* object;
  };
  for (auto [name, object] : {Case{u"Plain_name-1.x", "Plain_name-1.x"},
                              {u"../../etc/passwd", "..%002F..%002Fetc%002Fpasswd"},
                              {u"Global\\x y", "Global%005Cx%0020y"},
                              {u"\u00D1", "%00D1"}})
    EXPECT_EQ(MappingObjectName(name), prefix + object);
  const std::u16string longName(300, u'/');
  const std::string hashed = MappingObjectName(longName.c_str());
  EXPECT_LE(hashed.size(), 250u);
  EXPECT_EQ(hashed.find('/', 1), std::string::npos);
  EXPECT_NE(hashed, MappingObjectName(std::u16string(301, u'/').c_str()));

  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10,
                                      (UniqueName("a/b\\c") + longName).c_str());
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMapping, UnnamedMappingsAndRefusedArguments) {
  HANDLE own = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, nullptr);
  ASSERT_NE(own, nullptr);
  auto* view = static_cast<int*>(MapViewOfFile(own, FILE_MAP_WRITE, 0, 0, 64));
  ASSERT_NE(view, nullptr);
  view[15] = 7;
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(own));
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, u"x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, 0x40, 0, 10, u"x"), nullptr);
  EXPECT_EQ(CreateFileMappingW(nullptr, nullptr, PAGE_READWRITE, 0, 10, u"x"), nullptr);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u""), nullptr);
}

}  // namespace

TEST(FileMapping, TwoWindowSessionsNeverShareAName) {
  const char* saved = getenv("KESTRELON_SESSION");
  const std::string before = saved != nullptr ? saved : "";
  const std::u16string name = UniqueName("session");
  setenv("KESTRELON_SESSION", "first", 1);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(MappingObjectName(name.c_str()).find("first@"), std::string::npos);
  setenv("KESTRELON_SESSION", "second", 1);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  setenv("KESTRELON_SESSION", "first", 1);
  HANDLE again = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  EXPECT_NE(again, nullptr);
  if (again != nullptr)
    CloseHandle(again);
  CloseHandle(mapping);
  if (saved != nullptr)
    setenv("KESTRELON_SESSION", before.c_str(), 1);
  else
    unsetenv("KESTRELON_SESSION");
}
