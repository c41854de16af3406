#include "engine/model/AttrValueNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

void PutU16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& bytes, uint32_t value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, value >> 16);
}

// One directory record: unused byte, section id, section offset, texts per
// section, spare.
std::string DirectoryRecord(uint8_t id, uint32_t offset, uint16_t count) {
  std::string record(1, '\0');
  record += static_cast<char>(id);
  PutU32(record, offset);
  PutU16(record, count);
  PutU16(record, 0);
  return record;
}

// A section: the texts' offsets (relative to the end of the table), then
// the NUL-terminated texts.
std::string Section(const std::vector<std::string>& texts) {
  std::string table;
  std::string body;
  for (const std::string& text : texts) {
    PutU16(table, static_cast<uint32_t>(body.size()));
    body += text;
    body += '\0';
  }
  return table + body;
}

class AttrValueNamesTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }
  void TearDown() override {
    CAttrValueNames::Instance().Reset();
    FileTestTree::TearDown();
  }
};

}  // namespace

TEST_F(AttrValueNamesTest, WithoutMenuFileEveryLookupIsStars) {
  for (auto [index, section] : {std::pair{0, 9}, {5, 10}, {-1, 9}})
    EXPECT_EQ(Text(LookupAttrValueName(index, section)), "***");
  EXPECT_FALSE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "***");
}

TEST_F(AttrValueNamesTest, ReadsTextsOfEachSection) {
  // Directory at 0: English (9) at 30, Spanish (10) at 60, terminator.
  std::string file =
      DirectoryRecord(9, 30, 3) + DirectoryRecord(10, 60, 3) + DirectoryRecord(0, 0, 0);
  ASSERT_EQ(file.size(), 30u);
  // Section 9 at 30: offsets 0, 5, 9, then "Noun", "Verb", "Adj.".
  file += std::string("\x00\x00\x05\x00\x0A\x00", 6) + std::string("Noun\0Verb\0\0Adj.\0", 16);
  file.resize(60, '\0');
  file += Section({"Nombre", "Verbo", "Adjetivo"});
  Put(std::string(kDataPosix) + "VRWIN.MNU", file);

  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "Noun");
  EXPECT_EQ(Text(LookupAttrValueName(1, 9)), "Verb");
  EXPECT_EQ(Text(LookupAttrValueName(2, 9)), "");  // offset 10: the NUL after "Verb\0"
  EXPECT_EQ(Text(LookupAttrValueName(2, 10)), "Adjetivo");
  EXPECT_EQ(Text(LookupAttrValueName(0, 10)), "Nombre");
  EXPECT_EQ(Text(LookupAttrValueName(1, 9)), "Verb");
  EXPECT_EQ(Text(LookupAttrValueName(3, 9)), "***");  // index equal to the count
  EXPECT_EQ(Text(LookupAttrValueName(-1, 9)), "***");
  EXPECT_EQ(Text(LookupAttrValueName(0, 12)), "***");  // no such section
}

TEST_F(AttrValueNamesTest, LaterDirectoryRecordOfASectionWins) {
  std::string file =
      DirectoryRecord(9, 40, 1) + DirectoryRecord(9, 60, 1) + DirectoryRecord(0, 0, 0);
  file.resize(40, '\0');
  file += Section({"first"});
  file.resize(60, '\0');
  file += Section({"second"});
  Put(std::string(kDataPosix) + "VRWIN.MNU", file);
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "second");
}

TEST_F(AttrValueNamesTest, SameTextIsReadFromTheFileOnce) {
  std::string file = DirectoryRecord(9, 20, 2) + DirectoryRecord(0, 0, 0);
  file += Section({"alpha", "beta"});
  Put(std::string(kDataPosix) + "VRWIN.MNU", file);
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "alpha");

  // Rewrite both texts on disk: the cached one stays, the other is read anew.
  std::string changed = DirectoryRecord(9, 20, 2) + DirectoryRecord(0, 0, 0);
  changed += Section({"ALPHA", "BETA"});
  Put(std::string(kDataPosix) + "VRWIN.MNU", changed);
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "alpha");
  EXPECT_EQ(Text(LookupAttrValueName(1, 9)), "BETA");
}

TEST_F(AttrValueNamesTest, DirectoryWithoutTerminatorFailsButKeepsItsEntries) {
  // The section follows the first record at once, so the second record is
  // cut short by the end of the file.
  const std::string file = DirectoryRecord(9, 10, 1) + std::string("\0\0", 2) + "one";
  Put(std::string(kDataPosix) + "VRWIN.MNU", file);
  EXPECT_FALSE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "one");
}

TEST_F(AttrValueNamesTest, FallsBackToTheSharedFolder) {
  Put("Shared/VRWIN.MNU", DirectoryRecord(9, 20, 1) + DirectoryRecord(0, 0, 0) + Section({"s"}));
  SetSharedFolder(CPoolString("\\Shared"));
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 9)), "s");
}

TEST_F(AttrValueNamesTest, LongDirectoryLoadsWhole) {
  // 32,000 directory records (320 KB) before the terminator, read as one
  // growing directory.
  const uint32_t records = 32000;
  std::string file;
  file.reserve(10 * (records + 1) + 16);
  for (uint32_t i = 0; i + 1 < records; ++i)
    file += DirectoryRecord(static_cast<uint8_t>(20 + i % 200), 0, 1);
  const uint32_t section = 10 * (records + 1);
  file += DirectoryRecord(9, section, 1) + DirectoryRecord(0, 0, 0);
  file += Section({"last"});
  Put(std::string(kDataPosix) + "VRWIN.MNU", file);
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  EXPECT_EQ(Text(LookupAttrValueName(0, 12)), "***");  // no such section
}
