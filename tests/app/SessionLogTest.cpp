#include "app/SessionLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/AppTestSupport.h"

namespace {

class CSessionLogTest : public CAppFolderTest {
protected:
  void SetUp() override {
    CAppFolderTest::SetUp();
    m_path = InRoot("mt_wendrel.log");
    m_log.SetFileName(m_path.c_str());
  }
  std::string File() const { return ReadBytes("mt_wendrel.log"); }
  std::u16string m_path;
  CSessionLog m_log;
};

const std::string kMark("\xFF\xFE", 2);

TEST_F(CSessionLogTest, FirstWriteMakesTheFileWithOneByteOrderMark) {
  EXPECT_TRUE(m_log.Write(u">>Run translating:\r\n"));
  EXPECT_EQ(File(), kMark + Utf16Bytes(u">>Run translating:\r\n"));
  EXPECT_TRUE(m_log.Write(u"\u00E9"));
  EXPECT_EQ(File(), kMark + Utf16Bytes(u">>Run translating:\r\n\u00E9"));
}

TEST_F(CSessionLogTest, AWriteThatMeetsTheCapIsCutExactlyThere) {
  WriteBytes("mt_wendrel.log", kMark + std::string(524280 - 2, 'a'));
  EXPECT_TRUE(m_log.Write(u"abcdef"));
  std::string file = File();
  ASSERT_EQ(file.size(), 524288u);
  EXPECT_EQ(file.substr(524280), Utf16Bytes(u"abcd"));
  // The next write finds the cap and starts the file again.
  EXPECT_TRUE(m_log.Write(u"next"));
  EXPECT_EQ(File(), kMark + Utf16Bytes(u"next"));
}

TEST_F(CSessionLogTest, ASmallerCapWorksTheSameWay) {
  m_log.SetSizeCap(10);
  EXPECT_TRUE(m_log.Write(u"abc"));
  EXPECT_TRUE(m_log.Write(u"defg"));
  EXPECT_EQ(File(), kMark + Utf16Bytes(u"abcd"));
  EXPECT_TRUE(m_log.Write(u"xy"));
  EXPECT_EQ(File(), kMark + Utf16Bytes(u"xy"));
}

TEST_F(CSessionLogTest, AnExistingFileGetsNoSecondMark) {
  WriteBytes("mt_wendrel.log", "old");
  EXPECT_TRUE(m_log.Write(u"x"));
  EXPECT_EQ(File(), "old" + Utf16Bytes(u"x"));
}

TEST_F(CSessionLogTest, WithoutAPathOrAFolderNothingIsWritten) {
  CSessionLog unnamed;
  EXPECT_FALSE(unnamed.Write(u"x"));
  EXPECT_EQ(unnamed.OpenFile(), INVALID_HANDLE_VALUE);
  std::u16string missing = InRoot("no/such/folder/x.log");
  unnamed.SetFileName(missing.c_str());
  EXPECT_FALSE(unnamed.Write(u"x"));
}

TEST(SessionLogName, ReplacesFromTheFirstDotOfTheFileName) {
  struct Case {
    const char16_t* program;
    const char16_t* log;
  };
  const Case cases[] = {
      {u"\\Program Files\\Pembrolite Translator\\mt_wendrel.exe",
       u"\\Program Files\\Pembrolite Translator\\mt_wendrel.log"},
      {u"\\a.b\\prog.x.exe", u"\\a.b\\prog.log"},
      {u"\\a.b\\prog", u"\\a.b\\Log.log"},
      {u"prog", u"Log.log"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(SessionLogNameFor(c.program).Get()), c.log);
}

}  // namespace
