#include "engine/base/LexArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/BlockDyn.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LexArchiveWriter.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::string Long(uint32_t value) {
  return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                     static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// A directory entry as the format lays it out: counted name in 13 bytes,
// 3 reserved, start, 4 reserved.
std::string Entry(const std::string& name, uint32_t start, uint8_t lengthByte = 0) {
  std::string field(13, '\0');
  field[0] = static_cast<char>(lengthByte != 0 ? lengthByte : name.size());
  field.replace(1, name.size() < 12 ? name.size() : 12, name.substr(0, 12));
  return field + std::string(3, '\0') + Long(start) + std::string(4, '\0');
}

std::string Header(uint16_t count, const std::string& version = "V2.01") {
  std::string header(46, '\0');
  header += static_cast<char>(version.size());
  header += version;
  header += static_cast<char>(count);
  header += static_cast<char>(count >> 8);
  return header;
}

struct SMemberText {
  const char* name;
  const char* bytes;
};

class LexArchiveTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }

  // Reads a member of the archive wholly, through a fresh member object.
  static std::string ReadMember(CLexArchive* archive, const char* name) {
    CArchiveMember member(CPoolString(name), archive, false, true, true);
    if (!member.IsOpenFlagSet())
      return "<none>";
    std::string bytes(static_cast<size_t>(member.GetSize()), '\0');
    uint32_t got = 0;
    if (!bytes.empty())
      member.ReadCount(bytes.data(), static_cast<uint32_t>(bytes.size()), got);
    EXPECT_EQ(got, bytes.size());
    return bytes;
  }

  // Registers DATA\name holding bytes; answers the archive or null.
  CLexArchive* Register(const char* name, const std::string& bytes) {
    Put(std::string(kDataPosix) + name, bytes);
    uint32_t before = GetArchiveCount();
    if (OpenLexArchive(CPoolString(name)) != 1 || GetArchiveCount() != before + 1)
      return nullptr;
    return GetArchive(before);
  }
};

}  // namespace

TEST_F(LexArchiveTest, WriterLaysOutHeaderDirectoryAndData) {
  CLexArchiveWriter writer;
  ASSERT_EQ(writer.AddMember("a.txt", "hello", 5), kLexWriteOk);
  ASSERT_EQ(writer.AddMember("Empty.dat", nullptr, 0), kLexWriteOk);
  ASSERT_EQ(writer.AddMember("b.cfg", "xy", 2), kLexWriteOk);
  CBlockDyn image;
  ASSERT_EQ(writer.BuildImage(image), kLexWriteOk);

  // Data starts after 54 + 3 * 24 = 126 bytes; the empty member is placed
  // at the end of the file, after "hello" and "xy".
  std::string expected = Header(3) + Entry("A.TXT", 126) + Entry("EMPTY.DAT", 133) +
                         Entry("B.CFG", 131) + "hello" + "xy";
  EXPECT_EQ(std::string(image.GetData(), image.GetLength()), expected);
}

TEST_F(LexArchiveTest, WriterRefusesNamesTheReaderCannotFind) {
  CLexArchiveWriter writer;
  struct Case {
    const char* name;
    int32_t result;
  };
  for (auto [name, result] :
       {Case{"TWELVE.CHARS", kLexWriteOk}, Case{"thirteen.char", kLexWriteBadName},
        Case{"", kLexWriteBadName}, Case{"a\\b", kLexWriteBadName},
        Case{"twelve.chars", kLexWriteDuplicate}, Case{"c:d", kLexWriteBadName}})
    EXPECT_EQ(writer.AddMember(name, "x", 1), result) << name;
  EXPECT_EQ(writer.GetMemberCount(), 1u);
}

TEST_F(LexArchiveTest, WrittenArchiveReadsBack) {
  CLexArchiveWriter writer;
  ASSERT_EQ(writer.AddMember("first.txt", "one", 3), kLexWriteOk);
  ASSERT_EQ(writer.AddMember("none", nullptr, 0), kLexWriteOk);
  ASSERT_EQ(writer.AddMember("second.txt", "two!", 4), kLexWriteOk);
  ASSERT_EQ(writer.WriteTo(kAreaData, "pack.lex"), kLexWriteOk);
  ASSERT_EQ(OpenLexArchive("pack.lex"), 1);
  ASSERT_EQ(GetArchiveCount(), 1u);
  CLexArchive* archive = GetArchive(0);
  EXPECT_EQ(archive->GetMemberCount(), 3u);
  EXPECT_EQ(ReadMember(archive, "first.txt"), "one");
  EXPECT_EQ(ReadMember(archive, "NONE"), "");
  EXPECT_EQ(ReadMember(archive, "Second.Txt"), "two!");
}

TEST_F(LexArchiveTest, MembersRunToTheNextGreaterStartInAnyOrder) {
  // Data at 54 + 4 * 24 = 150: "AAAA" at 150, "BBB" at 154, "CC" at 157;
  // the directory lists them out of order, and "Dup" shares B's bytes.
  std::string bytes = Header(4) + Entry("cc.bin", 157) + Entry("Mixed.Txt", 150) +
                      Entry("BBB", 154) + Entry("DUP", 154) + "AAAA" + "BBB" + "CC";
  CLexArchive* archive = Register("order.lex", bytes);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(ReadMember(archive, "mixed.txt"), "AAAA");
  EXPECT_EQ(ReadMember(archive, "bbb"), "BBB");
  EXPECT_EQ(ReadMember(archive, "dup"), "BBB");
  EXPECT_EQ(ReadMember(archive, "CC.BIN"), "CC");
  EXPECT_EQ(ReadMember(archive, "missing"), "<none>");

  // A read that reaches the end of a member delivers only its own bytes.
  CArchiveMember member("\\anywhere\\MIXED.TXT", archive, false, true, true);
  char buffer[16] = {};
  uint32_t got = 0;
  member.Seek(2);
  member.ReadCount(buffer, sizeof buffer, got);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buffer, got), "AA");
  EXPECT_EQ(member.GetStatus(), kFileOk);
  // At the end: status 1 and got untouched.
  got = 77;
  member.ReadCount(buffer, 1, got);
  EXPECT_EQ(member.GetStatus(), kFileReadFailed);
  EXPECT_EQ(got, 77u);
}

TEST_F(LexArchiveTest, DirectoryNamesAreUpperCasedAndCutToTwelve) {
  std::string bytes =
      Header(2) + Entry("abcdefghijklmn", 102, 14) + Entry("\xe9t\xe9.txt", 104) + "12" + "34";
  CLexArchive* archive = Register("names.lex", bytes);
  ASSERT_NE(archive, nullptr);
  const uint8_t* first = archive->GetEntryName(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 13),
            "\x0c"
            "ABCDEFGHIJKL");
  EXPECT_EQ(ReadMember(archive, "abcdefghijkl"), "12");
  EXPECT_EQ(ReadMember(archive, "\xc9T\xc9.TXT"), "34");
  EXPECT_EQ(ReadMember(archive, "\xe9t\xe9.txt"), "34");
  // The header record is kept as read.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive->GetHeader()), 54), Header(2));
}

TEST_F(LexArchiveTest, MemberRefusesPositionsOutsideItself) {
  std::string bytes = Header(2) + Entry("ONE", 102) + Entry("TWO", 105) + "abc" + "de";
  CLexArchive* archive = Register("seek.lex", bytes);
  ASSERT_NE(archive, nullptr);
  struct Case {
    int32_t position;
    int32_t status;
    int32_t tell;
  };
  for (auto [position, status, tell] :
       {Case{0, kFileOk, 0}, Case{3, kFileOk, 3}, Case{4, kFileSeekFailed, 1},
        Case{-1, kFileSeekFailed, 1}, Case{1000, kFileSeekFailed, 1}}) {
    CArchiveMember member("ONE", archive, false, true, true);
    member.Seek(1);
    member.Seek(position);
    EXPECT_EQ(member.GetStatus(), status) << position;
    EXPECT_EQ(member.Tell(), tell) << position;
  }
  // The next read after a refused seek does nothing and leaves the archive
  // untouched.
  CArchiveMember member("ONE", archive, false, true, true);
  member.Seek(4);
  char c = 0;
  member.Read(&c, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(member.GetStatus(), kFileSeekFailed);  // still the cause
  EXPECT_EQ(archive->GetStatus(), kFileOk);

  // Members are read-only.
  CArchiveMember writable("TWO", archive, true, true, true);
  writable.Write("x", 1);
  EXPECT_EQ(writable.GetStatus(), kFileWriteFailed);
  CArchiveMember created("TWO", archive, true, true, true);
  created.Create(0);
  EXPECT_EQ(created.GetStatus(), kFileOpenFailed);
  EXPECT_EQ(ReadMember(archive, "two"), "de");
}

TEST_F(LexArchiveTest, BadArchivesAreRefusedAtRegistration) {
  std::string good = Header(1) + Entry("X", 78) + "data";
  struct Case {
    const char* what;
    std::string bytes;
    int32_t status;
  };
  const Case cases[] = {
      {"version", Header(1, "V2.00") + Entry("X", 78) + "data", kFileOpenFailed},
      {"version length", Header(1, "V2.01x").erase(52, 1) + Entry("X", 78), kFileOpenFailed},
      {"no member", Header(0) + "data", kFileReadFailed},
      {"short header", good.substr(0, 50), kFileReadFailed},
      {"short directory", good.substr(0, 70), kFileReadFailed},
      {"start past the end", Header(1) + Entry("X", 83) + "data", kFileReadFailed},
      {"negative start", Header(1) + Entry("X", 0x80000000u) + "data", kFileReadFailed},
      {"empty file", "", kFileReadFailed},
  };
  for (const Case& c : cases) {
    Put(std::string(kDataPosix) + "bad.lex", c.bytes);
    CLexArchive archive;
    archive.ReadHeader(CPoolString(kDataFolder) + "bad.lex");
    EXPECT_EQ(archive.GetStatus(), c.status) << c.what;
    EXPECT_EQ(OpenLexArchive("bad.lex"), 0) << c.what;
    EXPECT_EQ(GetArchiveCount(), 0u) << c.what;
  }
  // A start exactly at the end is an empty last member.
  CLexArchive* archive =
      Register("end.lex", Header(2) + Entry("X", 102) + Entry("E", 106) + "data");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(ReadMember(archive, "E"), "");
  EXPECT_EQ(ReadMember(archive, "X"), "data");
}

TEST_F(LexArchiveTest, MissingArchiveIsNotAnError) {
  EXPECT_EQ(OpenLexArchive("engspa.lex"), 1);
  EXPECT_EQ(GetArchiveCount(), 0u);
}

TEST_F(LexArchiveTest, DirectoryWithoutMemoryGivesStatusFive) {
  Put(std::string(kDataPosix) + "mem.lex", Header(1) + Entry("X", 78) + "data");
  CLexArchive archive;
  CPoolString path = CPoolString(kDataFolder) + "mem.lex";
  {
    // The directory is the first allocation after the archive opened.
    CAllocationFailureScope refuse(0, -1);
    archive.ReadHeader(path);
  }
  EXPECT_EQ(archive.GetStatus(), kFileNoMemory);
}
