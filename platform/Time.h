// Calendar time: the clock of the system, calendar dates and FILETIME
// counts (100-nanosecond intervals since 1 January 1601, UTC).
//
// The clock is a hook: every call here reads the current time through the
// source set by SetTimeSource, the system's real clock unless one is set
// (tests fix the time; a backend with a virtual clock points it at its
// own). Local time is the time of the process's time zone (TZ) at that
// instant.
#pragma once

#include <cstdint>

#include "platform/File.h"
#include "platform/Types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 Sunday to 6 Saturday
  WORD wDay;        // 1 to 31
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
using LPFILETIME = FILETIME*;

// The current time, UTC, as a FILETIME count.
using TimeSource = uint64_t (*)();
// Null restores the real clock. Safe from any thread.
void SetTimeSource(TimeSource source);
// The source in use (the real clock's own when none is set).
TimeSource GetTimeSource();
// The real clock as a TimeSource.
uint64_t RealTimeNow();

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// FALSE (the output untouched) for a date or time out of range: years 1601
// to 30827, days of the month, hours, minutes, seconds and milliseconds in
// range. wDayOfWeek is not read.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// FALSE for a count of 2^63 or more. wDayOfWeek is set.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// Between UTC and local counts, with the zone's offset at that instant.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// -1, 0 or 1 as the first count is earlier than, equal to or later than
// the second.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);
