#include "app/PromoScheduler.h"

#include "app/TranslatorApp.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Handle.h"
#include "platform/ChildProcess.h"
#include "platform/Resource.h"
#include "platform/shell/Connection.h"

namespace {

constexpr WCHAR kBrowser[] = u"\\Windows\\iexplore.exe";

// The page list of the program: string id of the web address, local page,
// and the interval in months or the date (year 2000).
constexpr UINT kRelatedSoftwarePage = 57800;
struct SDatedPage {
  UINT stringId;
  const WCHAR* localName;
  WORD month;
  WORD day;
};
constexpr SDatedPage kDatedPages[] = {
    {57803, u"mt_christmas", 12, 1},
    {57802, u"mt_back2school", 8, 15},
    {57801, u"mt_valentine", 2, 1},
};

uint64_t ToCount(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

FILETIME ToFileTime(uint64_t count) {
  return FILETIME{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
}

// Today's local midnight (zero when the clock cannot be read).
FILETIME TodaysMidnight() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  today.wHour = today.wMinute = today.wSecond = today.wMilliseconds = today.wDayOfWeek = 0;
  FILETIME midnight{0, 0};
  SystemTimeToFileTime(&today, &midnight);
  return midnight;
}

void CopyText(WCHAR* to, size_t room, LPCWSTR from) {
  size_t i = 0;
  if (from != nullptr)
    for (; i + 1 < room && from[i] != 0; ++i)
      to[i] = from[i];
  to[i] = 0;
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

bool Online() {
  DWORD flags = 0;
  return InternetGetConnectedState(&flags, 0) && (flags & INTERNET_CONNECTION_CONFIGURED) != 0 &&
         (flags & INTERNET_CONNECTION_OFFLINE) == 0;
}

}  // namespace

CPromoScheduler::CPromoScheduler(LPCWSTR keyName)
    : m_key(keyName),
      m_lastShown(m_key.Get(), u"LFTUP", TodaysMidnight()),
      m_lastSeasonal(m_key.Get(), u"LFTCHK", TodaysMidnight()),
      m_suffix{} {
  const FILETIME midnight = TodaysMidnight();
  // A time that reads as its default was absent or unreadable: store it.
  if (SameTime(m_lastShown.Value(), midnight))
    m_lastShown = midnight;
  if (SameTime(m_lastSeasonal.Value(), midnight))
    m_lastSeasonal = midnight;
  SetPageSuffix(u".htm");
}

CPromoScheduler::~CPromoScheduler() {
  m_periodic.clear();
  m_dated.clear();
  m_key.Close();
}

bool CPromoScheduler::MakePage(HMODULE module, UINT stringId, LPCWSTR localName, uint64_t time, CPromoPage& page) {
  page = CPromoPage{};
  page.time = time;
  if (LoadStringW(module, stringId, page.address, 128) <= 0)
    page.address[0] = 0;
  CopyText(page.localName, 128, localName);
  return true;
}

int CPromoScheduler::Append(std::vector<CPromoPage>& pages, const CPromoPage& page) {
  try {
    pages.push_back(page);
  } catch (...) {
    return -1;
  }
  return static_cast<int>(pages.size()) - 1;
}

void CPromoScheduler::Remove(std::vector<CPromoPage>& pages, int index) {
  if (index >= 0 && static_cast<size_t>(index) < pages.size())
    pages.erase(pages.begin() + index);
}

int CPromoScheduler::AddPeriodicPage(HMODULE module, UINT stringId, LPCWSTR localName, uint16_t months) {
  CPromoPage page;
  MakePage(module, stringId, localName, months * kPromoMonth, page);
  return Append(m_periodic, page);
}

int CPromoScheduler::AddDatedPage(HMODULE module, UINT stringId, LPCWSTR localName, const SYSTEMTIME& date) {
  FILETIME when{0, 0};
  if (!SystemTimeToFileTime(&date, &when))
    return -1;
  CPromoPage page;
  MakePage(module, stringId, localName, ToCount(when), page);
  return Append(m_dated, page);
}

void CPromoScheduler::RemovePeriodicPage(int index) { Remove(m_periodic, index); }
void CPromoScheduler::RemoveDatedPage(int index) { Remove(m_dated, index); }

void CPromoScheduler::SetPageSuffix(LPCWSTR suffix) { CopyText(m_suffix, 16, suffix); }

void CPromoScheduler::Check() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  FILETIME nowTime;
  if (!SystemTimeToFileTime(&local, &nowTime))
    return;
  const uint64_t now = ToCount(nowTime);

  const CPromoPage* chosen = nullptr;
  for (const CPromoPage& page : m_dated) {
    const FILETIME date = ToFileTime(page.time);
    SYSTEMTIME day;
    if (!FileTimeToSystemTime(&date, &day))
      continue;
    day.wYear = local.wYear;
    FILETIME eventTime;
    if (!SystemTimeToFileTime(&day, &eventTime))
      continue;  // 29 February in another year
    const uint64_t event = ToCount(eventTime);
    if (now < event || ToCount(m_lastSeasonal.Value()) > event || now - event >= kPromoMonth)
      continue;
    chosen = &page;
    m_lastSeasonal = nowTime;
    m_lastShown = m_lastSeasonal.Value();
    break;
  }
  if (chosen == nullptr) {
    for (const CPromoPage& page : m_periodic) {
      if (ToCount(m_lastShown.Value()) + page.time < now) {
        chosen = &page;
        m_lastShown = nowTime;
        break;
      }
    }
  }
  if (chosen != nullptr)
    Open(*chosen);
}

void CPromoScheduler::Open(const CPromoPage& page) {
  WCHAR commandLine[kFormatBufferUnits];
  if (Online())
    CopyText(commandLine, kFormatBufferUnits, page.address);
  else
    wsprintfW(commandLine, u"file://\\Windows\\%s%s", page.localName, m_suffix);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(kBrowser, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  Sleep(1000);
}

void AddProgramPromotions(CPromoScheduler& scheduler, HMODULE module) {
  scheduler.AddPeriodicPage(module, kRelatedSoftwarePage, u"mt_period", 2);
  for (const SDatedPage& dated : kDatedPages) {
    SYSTEMTIME date{};
    date.wYear = 2000;
    date.wMonth = dated.month;
    date.wDay = dated.day;
    scheduler.AddDatedPage(module, dated.stringId, dated.localName, date);
  }
}

void SchedulePromotions(CTranslatorApp* core) {
  CPromoScheduler* promotions = core != nullptr ? core->GetPromotions() : nullptr;
  if (promotions != nullptr && promotions->PeriodicCount() == 0 && promotions->DatedCount() == 0)
    AddProgramPromotions(*promotions, core->m_resourceModule);
}

void CheckPromotions(CTranslatorApp* core) {
  if (CPromoScheduler* promotions = core != nullptr ? core->GetPromotions() : nullptr)
    promotions->Check();
}
