// The after-reboot program's work: the restart request, the start from
// the start-up list and a start with nothing to do.
#include "setup/Dawnrun.h"

#include "tests/setup/SetupFixture.h"

namespace {

using DawnrunTest = SetupFixture;

TEST_F(DawnrunTest, RebootInAnyCaseRestartsTheDeviceASecondLater) {
  for (const char16_t* line : {u"Reboot", u"reboot", u"REBOOT"}) {
    m_requests.clear();
    const DWORD start = GetTickCount();
    EXPECT_EQ(RunDawnrun(line, u"\\Program Files\\Tool\\Dawnrun.exe"), 0);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].request, EDeviceStartRequest::Reboot);
    EXPECT_EQ(m_requests[0].tick - start, 1000u);
    EXPECT_EQ(GetTickCount() - start, 6000u);  // and the 5 seconds the restart takes
  }
  m_requests.clear();
  RunDawnrun(u"Reboot now", u"\\Program Files\\Tool\\Dawnrun.exe");
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_EQ(m_requests[0].request, EDeviceStartRequest::Started);  // a number of 0, read from no digits
  EXPECT_EQ(m_requests[0].number, 0u);
}

TEST_F(DawnrunTest, LaunchNumber51WithAnUninstallPendingStartsItAndSignals51) {
  PutFile("Program Files/Tool/config.txt", "ProductName=Keypad Es\nUninstall=1\n");
  EXPECT_EQ(RunDawnrun(u"51", u"\\Program Files\\Tool\\Dawnrun.exe"), 0);
  EXPECT_NE(LaunchLog().find("\\Windows\\unload.exe"), std::string::npos);
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_EQ(m_requests[0].request, EDeviceStartRequest::Started);
  EXPECT_EQ(m_requests[0].number, 51u);
}

TEST_F(DawnrunTest, AFontLineAddsTheFontOfItsFolder) {
  std::filesystem::create_directories(m_root / "device" / "Program Files" / "Tool");
  std::filesystem::copy_file("/usr/share/fonts/truetype/doulos/DoulosSIL-Regular.ttf",
                             m_root / "device" / "Program Files" / "Tool" / "extra.ttf");
  PutFile("Program Files/Tool/config.txt", "Font=extra.ttf\n");
  const std::string font = (m_root / "device" / "Program Files" / "Tool" / "extra.ttf").string();
  RunDawnrun(u"52", u"\\Program Files\\Tool\\Dawnrun.exe");
  EXPECT_TRUE(CFaceTable::Instance().Remove(font));
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_EQ(m_requests[0].number, 52u);
}

TEST_F(DawnrunTest, NoCommandLineAndNoFileDoesNothing) {
  EXPECT_EQ(RunDawnrun(u"", u"\\Program Files\\Tool\\Dawnrun.exe"), 0);
  EXPECT_TRUE(m_requests.empty());
  EXPECT_EQ(LaunchLog(), "");
  EXPECT_EQ(RunDawnrun(u"7", u"Dawnrun.exe"), 0);  // no folder: config.txt of the root
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_EQ(m_requests[0].number, 7u);
}

}  // namespace
