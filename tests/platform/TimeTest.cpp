#include "platform/Time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <string>

namespace {

// 2008-03-05 09:07:02.000 UTC, a Wednesday.
constexpr uint64_t kMarch2008 = 128491816220000000ull;

uint64_t Count(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Fixes the clock and the time zone for a test, and puts both back.
class TimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* zone = getenv("TZ");
    m_hadZone = zone != nullptr;
    m_zone = zone != nullptr ? zone : "";
    SetTimeSource([] { return kMarch2008 + 1234567; });
  }
  void TearDown() override {
    SetTimeSource(nullptr);
    if (m_hadZone)
      setenv("TZ", m_zone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  bool m_hadZone = false;
  std::string m_zone;
};

TEST_F(TimeTest, FileTimesAndCalendarDatesRoundTrip) {
  SYSTEMTIME date{2008, 3, 0, 5, 9, 7, 2, 0};
  FILETIME file{};
  ASSERT_TRUE(SystemTimeToFileTime(&date, &file));
  EXPECT_EQ(file.dwLowDateTime, 1180073728u);
  EXPECT_EQ(file.dwHighDateTime, 29916832u);
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
  EXPECT_EQ(back.wDayOfWeek, 3);
  back.wDayOfWeek = 0;
  EXPECT_EQ(memcmp(&back, &date, sizeof date), 0);

  struct Case {
    SYSTEMTIME time;
    uint64_t count;
  };
  for (auto [time, count] : {
           Case{{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
           {{1970, 1, 4, 1, 0, 0, 0, 1}, 116444736000010000ull},
           {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ull},
           {{2100, 3, 1, 1, 0, 0, 0, 0}, 157520160000000000ull},
           {{30827, 12, 5, 31, 23, 59, 59, 999}, 9223149887999990000ull},
       }) {
    FILETIME made{};
    ASSERT_TRUE(SystemTimeToFileTime(&time, &made)) << time.wYear;
    EXPECT_EQ(Count(made), count) << time.wYear;
    SYSTEMTIME read{};
    ASSERT_TRUE(FileTimeToSystemTime(&made, &read));
    EXPECT_EQ(memcmp(&read, &time, sizeof time), 0) << time.wYear;
  }
}

TEST_F(TimeTest, DatesOutOfRangeAreRefused) {
  FILETIME untouched{7, 7};
  for (SYSTEMTIME bad : {SYSTEMTIME{1600, 12, 0, 31, 0, 0, 0, 0}, {2007, 2, 0, 29, 0, 0, 0, 0},
                         {2008, 13, 0, 1, 0, 0, 0, 0}, {2008, 4, 0, 31, 0, 0, 0, 0},
                         {2008, 1, 0, 0, 0, 0, 0, 0}, {2008, 1, 0, 1, 24, 0, 0, 0},
                         {2008, 1, 0, 1, 0, 60, 0, 0}, {2008, 1, 0, 1, 0, 0, 60, 0},
                         {2008, 1, 0, 1, 0, 0, 0, 1000}, {30828, 1, 0, 1, 0, 0, 0, 0}}) {
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &untouched)) << bad.wYear << "-" << bad.wMonth;
    EXPECT_EQ(untouched.dwLowDateTime, 7u);
  }
  FILETIME tooLate{0, 0x80000000u};
  SYSTEMTIME time{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &time));
}

TEST_F(TimeTest, TheClockReadsThroughItsSource) {
  UseZone("UTC0");
  SYSTEMTIME system{}, local{};
  GetSystemTime(&system);
  GetLocalTime(&local);
  EXPECT_EQ(system.wYear, 2008);
  EXPECT_EQ(system.wHour, 9);
  EXPECT_EQ(system.wMilliseconds, 123);
  EXPECT_EQ(memcmp(&system, &local, sizeof system), 0);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  EXPECT_EQ(Count(now), kMarch2008 + 1234567);

  // Two hours east of UTC; the round trip through local counts is exact.
  UseZone("XYZ-2");
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 11);
  EXPECT_EQ(local.wMinute, 7);
  FILETIME localCount{}, utc{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&now, &localCount));
  EXPECT_EQ(Count(localCount), Count(now) + 72000000000ull);
  ASSERT_TRUE(LocalFileTimeToFileTime(&localCount, &utc));
  EXPECT_EQ(Count(utc), Count(now));
  EXPECT_EQ(CompareFileTime(&now, &localCount), -1);
  EXPECT_EQ(CompareFileTime(&localCount, &now), 1);
  EXPECT_EQ(CompareFileTime(&now, &utc), 0);

  // Without a source the real clock answers (after 2020 at least).
  SetTimeSource(nullptr);
  EXPECT_EQ(GetTimeSource(), &RealTimeNow);
  GetSystemTime(&system);
  EXPECT_GE(system.wYear, 2020);
}

}  // namespace
