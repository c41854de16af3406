#include "platform/File.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kfileXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
  }
  void TearDown() override {
    SetOpenHandleLimit(0);
    SetFileSystemRoot(nullptr);
    SetModuleFileNameForTests(nullptr);
    fs::remove_all(m_root);
  }

  void Put(const std::string& relative, const std::string& bytes) {
    fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& relative) {
    std::ifstream in(m_root / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Listing(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_root / relative))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static HANDLE Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static std::string ReadAll(HANDLE file) {
    char buffer[256];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    return std::string(buffer, got);
  }

  fs::path m_root;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::string Utf8Of(const std::u16string& text) {
  std::string bytes;
  Utf16ToUtf8(text.data(), text.size(), bytes);
  return bytes;
}

}  // namespace

TEST_F(FileTest, FoldersAndNamesResolveWithoutRegardToCase) {
  Put("Program Files/Kv/Data/engspa.Lex", "lexdata");
  HANDLE file =
      Open(u"\\PROGRAM FILES\\kv\\DATA\\ENGSPA.LEX", GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(file), "lexdata");
  EXPECT_TRUE(CloseHandle(file));

  EXPECT_EQ(GetFileAttributesW(u"\\program files\\KV\\data"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"\\program files\\KV\\data\\ENGSPA.lex"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
  std::string posix;
  ASSERT_TRUE(MapToPosixPath(u"/program files/kv/data/ENGSPA.LEX", posix));
  EXPECT_EQ(posix, (m_root / "Program Files/Kv/Data/engspa.Lex").string());
}

TEST_F(FileTest, ExactSpellingWinsOverOtherCases) {
  Put("dir/Name.txt", "mixed");
  Put("dir/NAME.TXT", "upper");
  HANDLE file = Open(u"\\dir\\NAME.TXT", GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(file), "upper");
  CloseHandle(file);
  // Neither spelling given: the first in byte order ("NAME.TXT" < "Name.txt").
  file = Open(u"\\dir\\name.txt", GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(file), "upper");
  CloseHandle(file);
}

TEST_F(FileTest, NewFileInExistingFolderKeepsGivenCase) {
  fs::create_directories(m_root / "Apps" / "Kv");
  HANDLE file = Open(u"\\APPS\\kv\\New File.Txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(Listing("Apps/Kv"), std::vector<std::string>{"New File.Txt"});
  ASSERT_TRUE(CreateDirectoryW(u"\\apps\\KV\\Sub", nullptr));
  EXPECT_EQ(Listing("Apps/Kv"), (std::vector<std::string>{"New File.Txt", "Sub"}));
  EXPECT_FALSE(CreateDirectoryW(u"\\apps\\KV\\SUB", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(FileTest, MissingFolderAndMissingFileAreTold) {
  Put("a/file", "x");
  struct Case {
    const char16_t* path;
    DWORD disposition;
    DWORD error;
  };
  for (auto [path, disposition, error] :
       {Case{u"\\a\\missing", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        Case{u"\\a\\missing", TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND},
        Case{u"\\b\\file", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        Case{u"\\a\\file\\below", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        Case{u"\\A\\FILE", CREATE_NEW, ERROR_FILE_EXISTS},
        Case{u"\\a", OPEN_EXISTING, ERROR_ACCESS_DENIED}}) {
    SetLastError(0);
    EXPECT_EQ(Open(path, GENERIC_READ | GENERIC_WRITE, kShareAll, disposition),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), error);
  }
  EXPECT_EQ(GetFileAttributesW(u"\\a\\missing"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, PathsStayBelowTheRoot) {
  // ".." names nothing, whichever separator stands around it.
  for (const char16_t* path :
       {u"\\..\\..\\escape.txt", u"\\a\\..\\escape.txt", u"a/../../escape.txt", u".."}) {
    SetLastError(0);
    EXPECT_EQ(Open(path, GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  }
  EXPECT_FALSE(fs::exists(m_root.parent_path().parent_path() / "escape.txt"));
  EXPECT_FALSE(fs::exists(m_root.parent_path() / "escape.txt"));

  HANDLE file = Open(u"\\escape.txt", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(fs::exists(m_root / "escape.txt"));
  // No leading '\' still means below the root; "." is dropped.
  EXPECT_EQ(GetFileAttributesW(u"escape.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(u"\\.\\ESCAPE.TXT"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileTest, ReadWriteSeekAndSize) {
  HANDLE file = Open(u"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &put, nullptr));
  EXPECT_EQ(put, 10u);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);

  struct Case {
    LONG distance;
    DWORD method;
    DWORD expected;
  };
  for (auto [distance, method, expected] :
       {Case{3, FILE_BEGIN, 3}, Case{2, FILE_CURRENT, 5}, Case{-1, FILE_END, 9},
        Case{-4, FILE_CURRENT, 5}, Case{20, FILE_BEGIN, 20}}) {
    EXPECT_EQ(SetFilePointer(file, distance, nullptr, method), expected);
  }
  EXPECT_EQ(SetFilePointer(file, -21, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Reading past the end succeeds with no byte.
  char byte = 0;
  DWORD got = 7;
  EXPECT_TRUE(ReadFile(file, &byte, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);

  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_EQ(ReadAll(file), "456789");
  CloseHandle(file);

  // CREATE_ALWAYS empties an existing file and says it existed.
  file = Open(u"\\DATA.BIN", GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  // A handle opened for writing only cannot read.
  EXPECT_FALSE(ReadFile(file, &byte, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(file);
  EXPECT_EQ(Get("data.bin"), "");
}

TEST_F(FileTest, ReadAndWriteRefuseBadCallsWithoutTransferring) {
  Put("data.bin", "abc");
  HANDLE reader = Open(u"\\data.bin", GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  char buffer[4] = {};
  int stale = 0;
  struct Case {
    HANDLE handle;
    void* buffer;
    DWORD count;
    DWORD error;
  };
  for (auto [handle, bytes, count, error] : {
           Case{INVALID_HANDLE_VALUE, buffer, 1, ERROR_INVALID_HANDLE},
           {&stale, buffer, 1, ERROR_INVALID_HANDLE},
           {reader, nullptr, 1, ERROR_INVALID_PARAMETER},
       }) {
    DWORD moved = 7;
    EXPECT_FALSE(ReadFile(handle, bytes, count, &moved, nullptr));
    EXPECT_EQ(GetLastError(), error);
    EXPECT_EQ(moved, 0u);
    moved = 7;
    EXPECT_FALSE(WriteFile(handle, bytes, count, &moved, nullptr));
    EXPECT_EQ(GetLastError(), error);
    EXPECT_EQ(moved, 0u);
  }
  DWORD put = 7;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &put, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "a handle opened for reading cannot write";
  EXPECT_EQ(put, 0u);
  DWORD got = 7;
  EXPECT_TRUE(ReadFile(reader, nullptr, 0, &got, nullptr)) << "no bytes need no buffer";
  EXPECT_EQ(got, 0u);
  CloseHandle(reader);
  EXPECT_EQ(Get("data.bin"), "abc");
}

TEST_F(FileTest, OpenHandleLimitRefusesWithTooManyOpenFiles) {
  Put("f", "x");
  SetOpenHandleLimit(2);
  HANDLE a = Open(u"\\f", GENERIC_READ, kShareAll, OPEN_EXISTING);
  HANDLE b = Open(u"\\f", GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetOpenFileHandleCount(), 2u);
  EXPECT_EQ(Open(u"\\f", GENERIC_READ, kShareAll, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_OPEN_FILES);
  CloseHandle(a);
  HANDLE c = Open(u"\\f", GENERIC_READ, kShareAll, OPEN_EXISTING);
  EXPECT_NE(c, INVALID_HANDLE_VALUE);
  CloseHandle(b);
  CloseHandle(c);
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);
}

TEST_F(FileTest, SharingModesAreHonouredBetweenHandles) {
  Put("shared", "x");
  HANDLE exclusive = Open(u"\\shared", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(u"\\SHARED", GENERIC_READ, kShareAll, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(exclusive);

  HANDLE reader = Open(u"\\shared", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE second = Open(u"\\shared", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  // A writer is refused while the readers do not share writing, and a
  // refused CREATE_ALWAYS leaves the contents alone.
  EXPECT_EQ(Open(u"\\shared", GENERIC_WRITE, kShareAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Get("shared"), "x");
  CloseHandle(reader);
  CloseHandle(second);
}

TEST_F(FileTest, DeleteAndMove) {
  Put("d/one", "1");
  Put("d/two", "2");
  EXPECT_FALSE(MoveFileW(u"\\D\\ONE", u"\\d\\TWO"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileW(u"\\D\\ONE", u"\\d\\Three"));
  EXPECT_TRUE(MoveFileW(u"\\d\\three", u"\\d\\THREE"));
  EXPECT_EQ(Listing("d"), (std::vector<std::string>{"THREE", "two"}));
  EXPECT_EQ(Get("d/THREE"), "1");
  EXPECT_FALSE(MoveFileW(u"\\d\\missing", u"\\d\\other"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(DeleteFileW(u"\\D\\Two"));
  EXPECT_FALSE(DeleteFileW(u"\\D\\Two"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(u"\\d"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, FindMatchesWildcardsWithoutRegardToCase) {
  Put("Shared/b.lex", "");
  Put("Shared/A.LEX", "abc");
  Put("Shared/c.lexx", "");
  Put("Shared/notes.txt", "");
  fs::create_directories(m_root / "Shared" / "Sub.Lex");

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(u"\\SHARED\\*.lex", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  std::vector<std::u16string> names{data.cFileName};
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  while (FindNextFileW(find, &data))
    names.push_back(data.cFileName);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A.LEX", u"Sub.Lex", u"b.lex"}));
  // A search handle closes with FindClose only.
  EXPECT_FALSE(CloseHandle(find));
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindClose(find));

  EXPECT_EQ(FindFirstFileW(u"\\shared\\*.dat", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileW(u"\\nowhere\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(PathNames, WildcardMatching) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  };
  for (auto [pattern, name, match] :
       {Case{u"*.lex", u"ENGSPA.LEX", true}, Case{u"*.LEX", u"a.lexx", false},
        Case{u"*", u"anything", true}, Case{u"*.*", u"noext", true}, Case{u"a?c", u"ABC", true},
        Case{u"a?c", u"ac", false}, Case{u"*a*b", u"xaxxab", true}, Case{u"*a*b", u"xaxxa", false},
        Case{u"\u00e9t\u00e9", u"\u00c9T\u00c9", true}, Case{u"\u0161*", u"\u0160x", true},
        Case{u"engspa.lex", u"ENGSPA.LEX", true}, Case{u"", u"", true}, Case{u"", u"x", false}})
    EXPECT_EQ(MatchWildcard(pattern, name), match) << Utf8Of(pattern) << " / " << Utf8Of(name);
}

TEST(PathNames, NamesRoundTripThroughUtf8) {
  std::u16string name = u"A\u00f1o\u20ac\U0001F600";
  std::string bytes;
  ASSERT_TRUE(Utf16ToUtf8(name.data(), name.size(), bytes));
  EXPECT_EQ(bytes, "A\xc3\xb1o\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(Utf8ToUtf16(bytes), name);

  // Bytes that are not UTF-8 come back as lone units and go back as bytes.
  std::string raw = "x\xff\xc3(";
  std::u16string wide = Utf8ToUtf16(raw);
  EXPECT_EQ(wide, (std::u16string{u'x', 0xDCFF, 0xDCC3, u'('}));
  ASSERT_TRUE(Utf16ToUtf8(wide.data(), wide.size(), bytes));
  EXPECT_EQ(bytes, raw);

  const char16_t lone[] = {u'a', 0xD800, u'b'};
  EXPECT_FALSE(Utf16ToUtf8(lone, 3, bytes));
}

TEST_F(FileTest, NonAsciiNamesAreStoredAsUtf8) {
  HANDLE file = Open(u"\\A\u00f1o\u20ac.txt", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(Listing(""), std::vector<std::string>{"A\xc3\xb1o\xe2\x82\xac.txt"});
  EXPECT_EQ(GetFileAttributesW(u"\\a\u00d1O\u20ac.TXT"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileTest, CloseHandleRefusesUnknownHandles) {
  int local = 0;
  EXPECT_FALSE(CloseHandle(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  HANDLE file = Open(u"\\x", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
  DWORD got = 0;
  EXPECT_FALSE(WriteFile(file, "a", 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, ModuleFileNameCanBeSetForTests) {
  SetModuleFileNameForTests(u"\\Program Files\\Kv\\Wendrel.exe");
  WCHAR buffer[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  EXPECT_EQ(std::u16string(buffer, n), u"\\Program Files\\Kv\\Wendrel.exe");

  WCHAR small[5];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(small), u"\\Pro");
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(1), buffer, MAX_PATH), 0u);

  // The real program lives outside the temporary root: its whole path is
  // answered, and it names an existing file once the root is '\' again.
  SetModuleFileNameForTests(nullptr);
  SetFileSystemRoot(nullptr);
  n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buffer[0], u'\\');
  EXPECT_EQ(GetFileAttributesW(buffer) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(GetFileAttributesW(buffer), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, ACopyKeepsTheBytesAndTheProgramBitAndRefusesWhatItShould) {
  Put("pkg/tool.exe", "#!/bin/sh\n");
  fs::permissions(m_root / "pkg" / "tool.exe", fs::perms::owner_all);
  fs::create_directories(m_root / "dest");
  ASSERT_TRUE(CopyFileW(u"\\PKG\\tool.exe", u"\\dest\\tool.exe", TRUE));
  EXPECT_EQ(Get("dest/tool.exe"), "#!/bin/sh\n");
  EXPECT_NE(fs::status(m_root / "dest" / "tool.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
  Put("pkg/tool.exe", "new");
  EXPECT_FALSE(CopyFileW(u"\\pkg\\tool.exe", u"\\dest\\tool.exe", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  ASSERT_TRUE(CopyFileW(u"\\pkg\\tool.exe", u"\\dest\\tool.exe", FALSE));
  EXPECT_EQ(Get("dest/tool.exe"), "new");
  EXPECT_FALSE(CopyFileW(u"\\dest\\tool.exe", u"\\DEST\\Tool.exe", FALSE));  // itself
  EXPECT_EQ(Get("dest/tool.exe"), "new");
  EXPECT_FALSE(CopyFileW(u"\\pkg", u"\\dest\\pkg", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CopyFileW(u"\\pkg\\none", u"\\dest\\none", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFileW(u"\\pkg\\tool.exe", u"\\nowhere\\tool.exe", FALSE));
}

TEST_F(FileTest, OnlyAnEmptyFolderIsRemoved) {
  Put("a/b/c.txt", "c");
  EXPECT_FALSE(RemoveDirectoryW(u"\\a\\b"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(u"\\a\\b\\c.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(RemoveDirectoryW(u"\\"));
  EXPECT_FALSE(RemoveDirectoryW(u"\\a\\none"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(DeleteFileW(u"\\a\\b\\c.txt"));
  EXPECT_TRUE(RemoveDirectoryW(u"\\A\\B"));
  EXPECT_FALSE(fs::exists(m_root / "a" / "b"));
}
