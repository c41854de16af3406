#include "platform/Time.h"

#include <time.h>

#include <atomic>

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86400;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 11644473600;
constexpr uint64_t kLargestCount = 0x7FFFFFFFFFFFFFFFull;

std::atomic<TimeSource> g_source{nullptr};

uint64_t Now() {
  TimeSource source = g_source.load(std::memory_order_acquire);
  return source != nullptr ? source() : RealTimeNow();
}

uint64_t CountOf(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

FILETIME FileTimeOf(uint64_t count) {
  return FILETIME{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
}

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the
// civil-date algorithm over 400-year eras).
constexpr int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

constexpr int64_t kDaysTo1601 = DaysFromCivil(1601, 1, 1);

SYSTEMTIME SystemTimeOf(uint64_t count) {
  const int64_t days = static_cast<int64_t>(count / kTicksPerDay);
  uint64_t rest = count % kTicksPerDay;
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days + kDaysTo1601, year, month, day);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  // 1601-01-01 was a Monday.
  time.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  time.wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
  rest %= kTicksPerSecond * 3600;
  time.wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60));
  rest %= kTicksPerSecond * 60;
  time.wSecond = static_cast<WORD>(rest / kTicksPerSecond);
  time.wMilliseconds = static_cast<WORD>(rest % kTicksPerSecond / 10000);
  return time;
}

// The zone's offset from UTC, in seconds, at the UTC instant.
int64_t LocalOffsetAt(uint64_t count) {
  const auto seconds = static_cast<time_t>(static_cast<int64_t>(count / kTicksPerSecond) -
                                           kUnixEpochSeconds);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr)
    return 0;
  return local.tm_gmtoff;
}

bool ShiftedCount(uint64_t count, int64_t seconds, uint64_t& shifted) {
  const int64_t ticks = seconds * static_cast<int64_t>(kTicksPerSecond);
  if (ticks < 0 && count < static_cast<uint64_t>(-ticks))
    return false;
  shifted = count + static_cast<uint64_t>(ticks);
  return shifted <= kLargestCount;
}

}  // namespace

uint64_t RealTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec + kUnixEpochSeconds) * kTicksPerSecond +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

void SetTimeSource(TimeSource source) { g_source.store(source, std::memory_order_release); }

TimeSource GetTimeSource() {
  TimeSource source = g_source.load(std::memory_order_acquire);
  return source != nullptr ? source : RealTimeNow;
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time != nullptr)
    *time = SystemTimeOf(Now());
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (time == nullptr)
    return;
  uint64_t now = Now();
  uint64_t local = now;
  if (!ShiftedCount(now, LocalOffsetAt(now), local))
    local = now;
  *time = SystemTimeOf(local);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time != nullptr)
    *time = FileTimeOf(Now());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (systemTime == nullptr || fileTime == nullptr)
    return FALSE;
  const SYSTEMTIME& t = *systemTime;
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
      t.wSecond > 59 || t.wMilliseconds > 999)
    return FALSE;
  const auto days = static_cast<uint64_t>(DaysFromCivil(t.wYear, t.wMonth, t.wDay) - kDaysTo1601);
  const uint64_t seconds = days * 86400 + t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
  *fileTime = FileTimeOf(seconds * kTicksPerSecond + t.wMilliseconds * 10000u);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr || CountOf(*fileTime) > kLargestCount)
    return FALSE;
  *systemTime = SystemTimeOf(CountOf(*fileTime));
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr)
    return FALSE;
  uint64_t count = CountOf(*fileTime);
  uint64_t local = 0;
  if (count > kLargestCount || !ShiftedCount(count, LocalOffsetAt(count), local))
    return FALSE;
  *localFileTime = FileTimeOf(local);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (localFileTime == nullptr || fileTime == nullptr)
    return FALSE;
  uint64_t local = CountOf(*localFileTime);
  if (local > kLargestCount)
    return FALSE;
  // The offset at the instant the local count would be in UTC, then at the
  // instant that gives (right but for the hour a change of offset skips).
  uint64_t utc = 0;
  if (!ShiftedCount(local, -LocalOffsetAt(local), utc) ||
      !ShiftedCount(local, -LocalOffsetAt(utc), utc))
    return FALSE;
  *fileTime = FileTimeOf(utc);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  uint64_t a = CountOf(*first), b = CountOf(*second);
  return a < b ? -1 : a > b ? 1 : 0;
}
