// The promotion pages: a page about the product family's related software
// at a fixed interval, and seasonal offer pages once a year within 30 days
// after their date. The scheduler keeps the pages and two times in the
// product's settings key, and decides at start and whenever the user comes
// back from another application whether a page is due; a due page opens in
// the device's browser from the web when online, else from a local page in
// \Windows\ in the interface language.
#pragma once

#include <cstdint>
#include <vector>

#include "app/AppSettings.h"
#include "platform/Time.h"
#include "platform/Types.h"

class CTranslatorApp;

// One page: 520 bytes as stored.
struct CPromoPage {
  uint64_t time;           // periodic: the interval; dated: the date (FILETIME)
  WCHAR address[128];      // the web address, NUL-terminated
  WCHAR localName[128];    // the local page's name without its suffix
};
static_assert(sizeof(CPromoPage) == 520);

// 30 days in FILETIME units (100 ns).
inline constexpr uint64_t kPromoMonth = 25'920'000'000'000ULL;

class CPromoScheduler {
public:
  // Opens the settings key and reads the two times with today's local
  // midnight as their default; a time that reads as its default (the
  // first start, a value of another type or size) is written.
  explicit CPromoScheduler(LPCWSTR keyName);
  virtual ~CPromoScheduler();
  CPromoScheduler(const CPromoScheduler&) = delete;
  CPromoScheduler& operator=(const CPromoScheduler&) = delete;

  // The web address is string `stringId` of `module` (empty when missing);
  // `localName` may be null. The interval is `months` times 30 days.
  // Each answers the new record's index, -1 when it cannot be stored.
  int AddPeriodicPage(HMODULE module, UINT stringId, LPCWSTR localName, uint16_t months);
  // The date's year does not matter: the check takes the current year.
  int AddDatedPage(HMODULE module, UINT stringId, LPCWSTR localName, const SYSTEMTIME& date);
  void RemovePeriodicPage(int index);
  void RemoveDatedPage(int index);
  // The local pages' suffix (".htm", "_ger.htm", ...), at most 15 characters.
  void SetPageSuffix(LPCWSTR suffix);

  // Opens the page that is due, if any: the first seasonal page whose date
  // of this year lies less than 30 days back and after the last seasonal
  // page shown, else the first periodic page whose interval has passed
  // since the last page shown. The times are written before the browser
  // starts; after a successful start the thread sleeps 1000 ms.
  void Check();

  const FILETIME& LastShown() const { return m_lastShown.Value(); }
  const FILETIME& LastSeasonal() const { return m_lastSeasonal.Value(); }
  int PeriodicCount() const { return static_cast<int>(m_periodic.size()); }
  int DatedCount() const { return static_cast<int>(m_dated.size()); }
  LPCWSTR PageSuffix() const { return m_suffix; }

private:
  static bool MakePage(HMODULE module, UINT stringId, LPCWSTR localName, uint64_t time, CPromoPage& page);
  static int Append(std::vector<CPromoPage>& pages, const CPromoPage& page);
  static void Remove(std::vector<CPromoPage>& pages, int index);
  void Open(const CPromoPage& page);

  CRegistryKey m_key;
  CFileTimeSetting m_lastShown;     // LFTUP
  CFileTimeSetting m_lastSeasonal;  // LFTCHK
  std::vector<CPromoPage> m_periodic;
  std::vector<CPromoPage> m_dated;
  WCHAR m_suffix[16];
};

// The program's pages: the related-software page every 60 days, and the
// Christmas (1 December), back-to-school (15 August) and Valentine's Day
// (1 February) offers, with the web addresses of `module`.
void AddProgramPromotions(CPromoScheduler& scheduler, HMODULE module);
// Fills the core's schedule with the program's pages (once), with the web
// addresses of the interface-language module.
void SchedulePromotions(CTranslatorApp* core);
// The check of the core's schedule (none: nothing).
void CheckPromotions(CTranslatorApp* core);
