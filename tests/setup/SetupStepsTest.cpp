// The shared installer steps on a device tree: class identifiers, the
// start-up entry, the install data file's actions and the activation of
// input methods under its lock.
#include "setup/SetupSteps.h"

#include "tests/setup/SetupFixture.h"

namespace {

constexpr char16_t kFirst[] = u"{11111111-2222-3333-4444-555555555555}";
constexpr char16_t kSecond[] = u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
constexpr char16_t kSaved[] = u"{99999999-8888-7777-6666-555544443333}";
constexpr char16_t kFolder[] = u"\\Program Files\\Tool";

TEST(ParseGuid, ReadsEitherCaseAndRejectsWhatIsNotAnIdentifier) {
  CLSID id{};
  ASSERT_TRUE(ParseGuid(u"{09ee5f37-9a10-4060-ba20-d81361b0dee9}", id));
  EXPECT_EQ(id.Data1, 0x09EE5F37u);
  EXPECT_EQ(id.Data2, 0x9A10);
  EXPECT_EQ(id.Data4[7], 0xE9);
  EXPECT_EQ(GuidText(id), u"{09EE5F37-9A10-4060-BA20-D81361B0DEE9}");
  EXPECT_TRUE(ParseGuid(std::u16string(kFirst) + kSecond, id));  // the first of two
  EXPECT_EQ(id.Data1, 0x11111111u);
  for (const char16_t* bad : {u"09EE5F37-9A10-4060-BA20-D81361B0DEE9}", u"{09EE5F37-9A10-4060-BA20-D81361B0DEE9",
                              u"{09EE5F37-9A10-4060-BA20-D81361B0DEEG}", u"{09EE5F37-9A10-4060-BA20D81361B0DEE9}}",
                              u"{ 9EE5F37-9A10-4060-BA20-D81361B0DEE9}", u"{}", u""})
    EXPECT_FALSE(ParseGuid(bad, id)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

using StartupEntryTest = SetupFixture;

TEST_F(StartupEntryTest, FollowsTheHighestNumberAndDependsOnTheShellAgainAndAgain) {
  SetStartupString(u"Launch20", u"\\Windows\\gwes.exe");
  SetStartupBinary(u"Depend20", {0x14, 0x00});
  SetStartupString(u"Launch50", u"SHELL32.EXE");
  SetStartupBinary(u"Depend50", {0x14, 0x00});
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(RegisterStartupEntry(kFolder), 1);
    const auto values = StartupValues();
    ASSERT_EQ(values.size(), 6u) << round;
    EXPECT_EQ(values[4].first, u"Launch51");
    const std::u16string path = u"\\Program Files\\Tool\\Dawnrun.exe";
    EXPECT_EQ(values[4].second.size(), (path.size() + 1) * 2);
    EXPECT_EQ(values[5].first, u"Depend51");
    EXPECT_EQ(values[5].second, (std::vector<BYTE>{50, 0}));
  }
  RemoveStartupEntry(u"\\PROGRAM FILES\\tool\\");
  EXPECT_EQ(StartupValues().size(), 4u);
}

TEST_F(StartupEntryTest, WithoutAShellDependsOnNothingAndStartsAtTwo) {
  ASSERT_EQ(RegisterStartupEntry(kFolder), 1);
  const auto values = StartupValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, u"Launch2");
  EXPECT_EQ(values[1].second, (std::vector<BYTE>{0, 0}));
}

class ConfigFileTest : public SetupFixture {
protected:
  void SetUp() override {
    SetupFixture::SetUp();
    for (const char16_t* id : {kFirst, kSecond, kSaved})
      RegisterInputMethod(id);
    CLSID saved{};
    ASSERT_TRUE(ParseGuid(kSaved, saved));
    ASSERT_TRUE(SipSetCurrentIM(&saved));
    g_selected = nullptr;
    SetInputPanelListener([](UINT action) {
      if (g_selected == nullptr || action != SPI_SETCURRENTIM)
        return;
      CLSID current{};
      SipGetCurrentIM(&current);
      g_selected->emplace_back(GuidText(current), GetTickCount());
    });
    g_selected = &m_selected;
  }
  void TearDown() override {
    g_selected = nullptr;
    SetupFixture::TearDown();
  }
  std::vector<std::u16string> Selected() const {
    std::vector<std::u16string> ids;
    for (const auto& [id, tick] : m_selected)
      ids.push_back(id);
    return ids;
  }
  static inline std::vector<std::pair<std::u16string, DWORD>>* g_selected = nullptr;
  std::vector<std::pair<std::u16string, DWORD>> m_selected;
};

TEST_F(ConfigFileTest, AMissingFileDoesNothing) {
  EXPECT_EQ(ProcessConfigFile(u"\\Program Files\\Tool\\config.ini", true), 0);
  EXPECT_TRUE(m_selected.empty());
  EXPECT_EQ(LaunchLog(), "");
}

TEST_F(ConfigFileTest, UninstallZeroActivatesAndOneOnlyStartsTheUninstallProgram) {
  const std::string ids = "KbdGuid={11111111-2222-3333-4444-555555555555}\n";
  PutFile("Program Files/Tool/config.ini", "Uninstall=0\nProductName=Keypad Es\n" + ids);
  const DWORD start = GetTickCount();
  ProcessConfigFile(u"\\Program Files\\Tool\\config.ini", false);
  EXPECT_EQ(Selected(), (std::vector<std::u16string>{kFirst, kSaved}));
  EXPECT_GE(m_selected[0].second - start, 10000u);
  EXPECT_EQ(LaunchLog(), "");

  m_selected.clear();
  PutFile("Program Files/Tool/config.ini", "Uninstall=1\nProductName=Keypad Es\n" + ids);
  ProcessConfigFile(u"\\Program Files\\Tool\\config.ini", false);
  EXPECT_TRUE(m_selected.empty());
  EXPECT_NE(LaunchLog().find("\\Windows\\unload.exe"), std::string::npos) << LaunchLog();
  EXPECT_NE(LaunchLog().find("Keypad\tEs"), std::string::npos) << LaunchLog();
}

TEST_F(ConfigFileTest, TwoIdentifiersAreSelectedInTurnThenTheSavedOne) {
  PutFile("Program Files/Tool/config.ini", "KbdGuid={11111111-2222-3333-4444-555555555555}"
                                           "{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}"
                                           "{11111111-2222-3333-4444-55555555555}\n");
  ProcessConfigFile(u"\\Program Files\\Tool\\config.ini", false);
  EXPECT_EQ(Selected(), (std::vector<std::u16string>{kFirst, kSecond, kSaved}));
  CLSID current{};
  SipGetCurrentIM(&current);
  EXPECT_EQ(GuidText(current), kSaved);
}

DWORD HoldLock(LPVOID) {
  HANDLE lock = CreateMutexW(nullptr, TRUE, kKbdActivationLock);
  Sleep(30000);
  ReleaseMutex(lock);
  CloseHandle(lock);
  return 0;
}

TEST_F(ConfigFileTest, ActivationWaitsTenSecondsAndForTheLockAnotherHolds) {
  HANDLE holder = CreateThread(nullptr, 0, HoldLock, nullptr, 0, nullptr);
  ASSERT_NE(holder, nullptr);
  Sleep(1);  // the holder has the lock
  const DWORD start = GetTickCount();
  ActivateKeyboards(kFirst);
  ASSERT_EQ(Selected(), (std::vector<std::u16string>{kFirst, kSaved}));
  EXPECT_GE(m_selected[0].second - start, 29000u);  // the holder let go at 30 s
  WaitForSingleObject(holder, INFINITE);
  CloseHandle(holder);
  // Free now: ten seconds and no more.
  m_selected.clear();
  const DWORD again = GetTickCount();
  ActivateKeyboards(kFirst);
  ASSERT_EQ(m_selected.size(), 2u);
  EXPECT_EQ(m_selected[0].second - again, 10000u);
  EXPECT_EQ(m_selected[1].second - again, 10000u);
}

}  // namespace
