#include "app/PromoScheduler.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TranslatorAppTestFixture.h"
#include "app/SiteSettings.h"
#include "platform/Clock.h"
#include "platform/FileSystemRoot.h"
#include "platform/Registry.h"
#include "platform/Resource.h"
#include "platform/Time.h"

namespace {

constexpr WCHAR kKey[] = u"Software\\Pembrolite\\MTENES";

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

// The calendar clock of the tests: a local time set by the test that runs
// on with the virtual tick count (so the browser's 1000 ms pause shows).
uint64_t g_utcBase = 0;
uint64_t g_tickBase = 0;
uint64_t TestClock() { return g_utcBase + (ClockNow() - g_tickBase) * 10'000; }

FILETIME Local(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
               WORD millisecond = 0) {
  SYSTEMTIME time{year, month, 0, day, hour, minute, second, millisecond};
  FILETIME local{0, 0};
  EXPECT_TRUE(SystemTimeToFileTime(&time, &local));
  return local;
}

uint64_t Count(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// The stored time of a value, or 0 when it is no 8-byte REG_BINARY.
uint64_t Stored(LPCWSTR name) {
  CRegistryKey key(kKey);
  DWORD type = REG_NONE;
  BYTE data[16] = {};
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key.Get(), name, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size != 8)
    return 0;
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = value << 8 | data[i];
  return value;
}

// A device tree with \Windows\, a stand-in browser tool on PATH that opens
// nothing, the launch log, the registry of the test's own, and the device
// offline unless a test says otherwise.
class PromoSchedulerTest : public TranslatorAppTest {
protected:
  PromoSchedulerTest() {
    m_root = (m_folder / "device").string();
    std::filesystem::create_directories(m_root + "/Windows");
    std::filesystem::create_directories(m_folder / "bin");
    const std::string tool = (m_folder / "bin" / "xdg-open").string();
    std::ofstream(tool) << "#!/bin/sh\nexit 0\n";
    chmod(tool.c_str(), 0700);
    m_path = SavedVariable("PATH");
    m_log = SavedVariable("KESTRELON_LAUNCH_LOG");
    m_online = SavedVariable("KESTRELON_ONLINE");
    setenv("PATH", ((m_folder / "bin").string() + ":" + m_path.value_or("/usr/bin:/bin")).c_str(), 1);
    setenv("KESTRELON_LAUNCH_LOG", (m_folder / "launch.log").c_str(), 1);
    setenv("KESTRELON_ONLINE", "0", 1);
    m_savedRoot = GetFileSystemRoot();
    SetFileSystemRoot(m_root.c_str());
    SetTimeSource(TestClock);
  }
  ~PromoSchedulerTest() override {
    m_app.reset();
    SetTimeSource(nullptr);
    SetFileSystemRoot(m_savedRoot.c_str());
    RestoreVariable("PATH", m_path);
    RestoreVariable("KESTRELON_LAUNCH_LOG", m_log);
    RestoreVariable("KESTRELON_ONLINE", m_online);
  }

  static void SetNow(const FILETIME& local) {
    FILETIME utc{0, 0};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    g_utcBase = Count(utc);
    g_tickBase = ClockNow();
  }
  // The two times as a program of an earlier day left them.
  static void StoreTimes(const FILETIME& lastShown, const FILETIME& lastSeasonal) {
    CRegistryKey key(kKey);
    CFileTimeSetting shown(key.Get(), u"LFTUP", lastShown);
    shown = lastShown;
    CFileTimeSetting seasonal(key.Get(), u"LFTCHK", lastSeasonal);
    seasonal = lastSeasonal;
  }
  // A scheduler with the program's pages, as the program makes it.
  static std::unique_ptr<CPromoScheduler> MakeScheduler() {
    auto scheduler = std::make_unique<CPromoScheduler>(kKey);
    AddProgramPromotions(*scheduler, nullptr);
    return scheduler;
  }
  // Runs a check and answers the launch log's new lines; `paused` gets the
  // milliseconds the check took.
  std::vector<std::string> CheckAt(CPromoScheduler& scheduler, const FILETIME& local, DWORD* paused = nullptr) {
    SetNow(local);
    const DWORD before = GetTickCount();
    scheduler.Check();
    if (paused != nullptr)
      *paused = GetTickCount() - before;
    std::vector<std::string> lines;
    std::ifstream in(m_folder / "launch.log");
    std::string line;
    for (size_t i = 0; std::getline(in, line); ++i)
      if (i >= m_seenLines)
        lines.push_back(line);
    m_seenLines += lines.size();
    return lines;
  }
  std::string PageUrl(const char* page) const { return "xdg-open\tfile://" + m_root + "/Windows/" + page; }
  static std::string Launch(const std::string& argument) { return "\\Windows\\iexplore.exe\t" + argument; }

  std::string m_root;
  std::string m_savedRoot;
  std::optional<std::string> m_path, m_log, m_online;
  size_t m_seenLines = 0;
};

TEST_F(PromoSchedulerTest, FirstStartStoresTodaysMidnightAndWaitsForTheNextSeason) {
  SetNow(Local(2026, 12, 5, 10, 30));
  auto scheduler = MakeScheduler();
  const uint64_t midnight = Count(Local(2026, 12, 5));
  EXPECT_EQ(Count(scheduler->LastShown()), midnight);
  EXPECT_EQ(Count(scheduler->LastSeasonal()), midnight);
  EXPECT_EQ(Stored(u"LFTUP"), midnight);
  EXPECT_EQ(Stored(u"LFTCHK"), midnight);
  // The Christmas offer of this season started before the first start.
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 12, 5, 10, 31)).empty());
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 12, 24, 18)).empty());
  // The Valentine offer comes before the related-software page is due.
  EXPECT_EQ(CheckAt(*scheduler, Local(2027, 2, 2, 9)), std::vector<std::string>{Launch(PageUrl("mt_valentine.htm"))});
  EXPECT_EQ(Count(scheduler->LastShown()), Count(Local(2027, 2, 2, 9)));
}

TEST_F(PromoSchedulerTest, TheChristmasOfferOpensOnceASeason) {
  StoreTimes(Local(2026, 11, 10), Local(2026, 11, 10));
  SetNow(Local(2026, 12, 3, 8));
  auto scheduler = MakeScheduler();
  DWORD paused = 0;
  EXPECT_EQ(CheckAt(*scheduler, Local(2026, 12, 3, 9), &paused),
            std::vector<std::string>{Launch(PageUrl("mt_christmas.htm"))});
  EXPECT_EQ(paused, 1000u);
  const uint64_t shown = Count(Local(2026, 12, 3, 9));
  EXPECT_EQ(Count(scheduler->LastSeasonal()), shown);
  EXPECT_EQ(Count(scheduler->LastShown()), shown);
  EXPECT_EQ(Stored(u"LFTCHK"), shown);
  EXPECT_EQ(Stored(u"LFTUP"), shown);
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 12, 20, 9), &paused).empty());
  EXPECT_EQ(paused, 0u);
}

TEST_F(PromoSchedulerTest, ThirtyDaysAfterItsDateTheOfferIsOverAndThePeriodicPageIsTested) {
  StoreTimes(Local(2026, 10, 1), Local(2026, 11, 20));
  SetNow(Local(2026, 12, 30));
  auto scheduler = MakeScheduler();
  EXPECT_EQ(CheckAt(*scheduler, Local(2026, 12, 31)), std::vector<std::string>{Launch(PageUrl("mt_period.htm"))});
  EXPECT_EQ(Count(scheduler->LastSeasonal()), Count(Local(2026, 11, 20)));
  EXPECT_EQ(Count(scheduler->LastShown()), Count(Local(2026, 12, 31)));
}

TEST_F(PromoSchedulerTest, OnNewYearsDayTheChristmasDateLiesInTheFuture) {
  StoreTimes(Local(2026, 12, 30), Local(2026, 11, 10));
  SetNow(Local(2026, 12, 31));
  auto scheduler = MakeScheduler();
  EXPECT_TRUE(CheckAt(*scheduler, Local(2027, 1, 1, 0, 0, 0, 1)).empty());
  EXPECT_EQ(Count(scheduler->LastSeasonal()), Count(Local(2026, 11, 10)));
  EXPECT_EQ(Count(scheduler->LastShown()), Count(Local(2026, 12, 30)));
}

TEST_F(PromoSchedulerTest, ThePeriodicPageIsDueOnlyAfterSixtyDays) {
  StoreTimes(Local(2026, 3, 1, 12), Local(2026, 3, 1, 12));
  SetNow(Local(2026, 3, 2));
  auto scheduler = MakeScheduler();
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 4, 30, 12)).empty());
  EXPECT_EQ(CheckAt(*scheduler, Local(2026, 4, 30, 12, 0, 0, 1)),
            std::vector<std::string>{Launch(PageUrl("mt_period.htm"))});
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 5, 1)).empty());
}

TEST_F(PromoSchedulerTest, OfflineTheLocalPageOpensInTheInterfaceLanguage) {
  StoreTimes(Local(2027, 1, 5), Local(2027, 1, 5));
  SetNow(Local(2027, 2, 9));
  auto scheduler = MakeScheduler();
  scheduler->SetPageSuffix(u"_ger.htm");
  EXPECT_EQ(CheckAt(*scheduler, Local(2027, 2, 10)), std::vector<std::string>{Launch(PageUrl("mt_valentine_ger.htm"))});
}

std::string Ascii(const WCHAR* text) {
  std::string out;
  for (; *text != 0; ++text)
    out += static_cast<char>(*text);
  return out;
}

TEST_F(PromoSchedulerTest, OnlineTheWebPageOpens) {
  setenv("KESTRELON_ONLINE", "1", 1);
  StoreTimes(Local(2027, 1, 5), Local(2027, 1, 5));
  SetNow(Local(2027, 8, 20));
  auto scheduler = MakeScheduler();
  EXPECT_EQ(CheckAt(*scheduler, Local(2027, 8, 20, 1)),
            std::vector<std::string>{Launch("xdg-open\t" + Ascii(site::kPromoBackToSchoolPage))});
}

TEST_F(PromoSchedulerTest, TheProgramsAddressesAreTheSitesOwn) {
  const struct {
    UINT id;
    const WCHAR* address;
  } kPages[] = {{57800, site::kPromoPeriodicPage},
                {57801, site::kPromoValentinePage},
                {57802, site::kPromoBackToSchoolPage},
                {57803, site::kPromoChristmasPage}};
  for (const auto& page : kPages) {
    WCHAR address[128];
    ASSERT_GT(LoadStringW(nullptr, page.id, address, 128), 0) << page.id;
    EXPECT_EQ(std::u16string(address), std::u16string(page.address)) << page.id;
  }
}

TEST_F(PromoSchedulerTest, ABrowserThatCannotStartStillCountsThePageAsShown) {
  setenv("PATH", "/nonexistent", 1);
  StoreTimes(Local(2026, 1, 1), Local(2026, 1, 1));
  SetNow(Local(2026, 6, 1));
  auto scheduler = MakeScheduler();
  DWORD paused = 1;
  EXPECT_TRUE(CheckAt(*scheduler, Local(2026, 6, 2), &paused).empty());
  EXPECT_EQ(paused, 0u);
  EXPECT_EQ(Stored(u"LFTUP"), Count(Local(2026, 6, 2)));
  EXPECT_EQ(Stored(u"LFTCHK"), Count(Local(2026, 1, 1)));
}

TEST_F(PromoSchedulerTest, ATimeOfAnotherTypeOrSizeReadsAsTodaysMidnightAndIsWritten) {
  {
    CRegistryKey key(kKey);
    const DWORD number = 7;
    RegSetValueExW(key.Get(), u"LFTUP", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    const BYTE shortTime[4] = {1, 2, 3, 4};
    RegSetValueExW(key.Get(), u"LFTCHK", 0, REG_BINARY, shortTime, sizeof(shortTime));
  }
  SetNow(Local(2026, 7, 14, 15));
  CPromoScheduler scheduler(kKey);
  const uint64_t midnight = Count(Local(2026, 7, 14));
  EXPECT_EQ(Count(scheduler.LastShown()), midnight);
  EXPECT_EQ(Count(scheduler.LastSeasonal()), midnight);
  EXPECT_EQ(Stored(u"LFTUP"), midnight);
  EXPECT_EQ(Stored(u"LFTCHK"), midnight);
}

TEST_F(PromoSchedulerTest, PagesAreAddedAndRemovedByIndex) {
  SetNow(Local(2026, 7, 14));
  CPromoScheduler scheduler(kKey);
  EXPECT_EQ(std::u16string(scheduler.PageSuffix()), u".htm");
  EXPECT_EQ(scheduler.AddPeriodicPage(nullptr, 57800, u"a", 1), 0);
  EXPECT_EQ(scheduler.AddPeriodicPage(nullptr, 1, nullptr, 3), 1);  // no such string: an empty address
  SYSTEMTIME bad{2000, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(scheduler.AddDatedPage(nullptr, 57801, u"b", bad), -1);
  scheduler.RemovePeriodicPage(5);
  scheduler.RemovePeriodicPage(-1);
  EXPECT_EQ(scheduler.PeriodicCount(), 2);
  scheduler.RemovePeriodicPage(0);
  EXPECT_EQ(scheduler.PeriodicCount(), 1);
  scheduler.SetPageSuffix(u"_a_suffix_longer_than_fifteen.htm");
  EXPECT_EQ(std::char_traits<char16_t>::length(scheduler.PageSuffix()), 15u);
}

// The core asks for a check when the user comes back from another
// application, never when activation moves between its own windows.
TEST_F(PromoSchedulerTest, OnlyActivationFromAnotherApplicationChecks) {
  StoreTimes(Local(2026, 1, 1), Local(2026, 1, 1));
  SetNow(Local(2026, 6, 1));
  CTestTranslator& app = MakeApp();
  SchedulePromotions(&app);
  CPromoScheduler* promotions = app.GetPromotions();
  ASSERT_NE(promotions, nullptr);
  EXPECT_EQ(promotions->PeriodicCount(), 1);
  EXPECT_EQ(promotions->DatedCount(), 3);
  SchedulePromotions(&app);  // filled once
  EXPECT_EQ(promotions->PeriodicCount(), 1);

  SendMessageW(app.m_mainWindow, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(app.m_splitterWindow));
  Pump();
  EXPECT_EQ(Stored(u"LFTUP"), Count(Local(2026, 1, 1)));
  SendMessageW(app.m_mainWindow, WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(Stored(u"LFTUP"), Count(Local(2026, 6, 1)));
  std::ifstream in(m_folder / "launch.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), Launch(PageUrl("mt_period.htm")) + "\n");
}

}  // namespace

namespace {

// Each interface language loaded sets the local pages' suffix of its row.
TEST_F(PromoSchedulerTest, TheInterfaceLanguageSetsThePageSuffix) {
  SetNow(Local(2026, 6, 1));
  CTestTranslator& app = MakeApp();
  const struct {
    int language;
    const char16_t* suffix;
  } kCases[] = {{1031, u"_ger.htm"}, {1049, u"_rus.htm"}, {1043, u".htm"}, {1034, u"_spa.htm"}, {1033, u".htm"}};
  for (const auto& c : kCases) {
    app.LoadInterfaceLanguage(c.language, false);
    EXPECT_EQ(std::u16string(app.GetPromotions()->PageSuffix()), c.suffix) << c.language;
  }
}

}  // namespace
