#include "app/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/AppTestSupport.h"

namespace {

TEST(DiagnosticLog, StampOfTheFifthOfMarch2008) {
  SYSTEMTIME time = {};
  time.wYear = 2008;
  time.wMonth = 3;
  time.wDay = 5;
  time.wHour = 9;
  time.wMinute = 7;
  time.wSecond = 2;
  WCHAR stamp[20];
  FormatDiagLogStamp(time, stamp);
  EXPECT_EQ(std::u16string(stamp), u"05.03.08 09:07:02| ");
}

class CDiagnosticLogTest : public CAppFolderTest {
protected:
  void TearDown() override {
    SetTimeSource(nullptr);
    CAppFolderTest::TearDown();
  }
  static std::u16string Stamp() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    WCHAR stamp[20];
    FormatDiagLogStamp(now, stamp);
    return stamp;
  }
};

uint64_t FixedTime() { return 128490000000000000ull; }

TEST_F(CDiagnosticLogTest, EachOpeningAddsAMarkAndStartedAndStopped) {
  SetTimeSource(FixedTime);
  std::u16string path = InRoot("diag.log");
  std::u16string stamp = Stamp();
  for (int run = 0; run < 2; ++run) {
    DiagLogOpen(path.c_str());
    EXPECT_TRUE(DiagLogIsOpen());
    DiagLogWrite(u"Program memory is critically low");
    DiagLogWrite(u"%d%%", 5);
    DiagLogClose();
    EXPECT_FALSE(DiagLogIsOpen());
  }
  std::u16string one = u"\xFEFF" + stamp + u"Log started\r\n" + stamp + u"Program memory is critically low\r\n" +
                       stamp + u"5%\r\n" + stamp + u"Log stopped\r\n";
  EXPECT_EQ(ReadBytes("diag.log"), Utf16Bytes(one + one));
}

TEST_F(CDiagnosticLogTest, AnEmptyOrUnwritablePathLeavesTheLogClosed) {
  for (std::u16string path : {std::u16string(), InRoot("missing/folder/diag.log")}) {
    DiagLogOpen(path.c_str());
    EXPECT_FALSE(DiagLogIsOpen());
    DiagLogWrite(u"nothing");
    DiagLogClose();
  }
  EXPECT_FALSE(std::filesystem::exists(m_root / "missing"));
  // Writes without an opened log do nothing.
  DiagLogWrite(u"nothing");
  DiagLogClose();
}

}  // namespace
