#include "engine/lexicon/DictionaryJournal.h"

#include <ctime>

#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/EntryListRef.h"

namespace {

constexpr uint32_t kJournalKeyPart = 29;
constexpr uint32_t kStampWidth = 10;
// A bound on the free-number search: a key that has this many records in
// one second is not journaled.
constexpr uint32_t kStampTries = 100000;

uint32_t SecondsSince1970() {
  const std::time_t now = std::time(nullptr);
  return now < 0 ? 0 : static_cast<uint32_t>(now);
}

CDictionaryJournal::Clock g_clock = SecondsSince1970;

}  // namespace

CJournalRecord::CJournalRecord(int32_t sourceLanguage, int32_t targetLanguage)
    : CEntryRecord(sourceLanguage, 1) {
  (void)targetLanguage;
}

CJournalRecord::~CJournalRecord() = default;

CPoolString CJournalRecord::GetKey() {
  return m_journalKey;
}

void CJournalRecord::SetKey(const CPoolString& key) {
  m_journalKey = key;
}

void CDictionaryJournal::SetClock(Clock clock) {
  g_clock = clock != nullptr ? clock : SecondsSince1970;
}

CDictionaryJournal::CDictionaryJournal(const CPoolString& path, int32_t sourceLanguage,
                                       int32_t targetLanguage)
    : m_record(sourceLanguage, targetLanguage), m_path(path) {
  m_file = NewObject<CIsamRecordFile>(path + ".CJS", path + ".CJD", path + ".CJI", &m_record,
                                      EmptyHeaderFieldList());
  if (m_file == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_error = m_file->GetError() == krf::kFileAbsent ? 0 : m_file->GetError();
  m_file->ClearError();
}

CDictionaryJournal::~CDictionaryJournal() {
  DeleteObject(m_file);
}

CPoolString CDictionaryJournal::MakeKey(const CLexEntryRef& entries, uint32_t stamp) {
  CPoolString key = entries.GetFirstEntryKey();
  if (key.GetLength() > kJournalKeyPart)
    key.KeepMid(0, kJournalKeyPart);
  return key + CPoolString::FromULong(stamp, kStampWidth, 0, ' ');
}

bool CDictionaryJournal::AddEntry(const CLexEntryRef& entries) {
  m_error = 0;
  if (m_file == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  if (!m_file->IsOpen()) {
    if (!m_file->Create(m_path + ".CJS", m_path + ".CJD", m_path + ".CJI", 0) &&
        m_file->GetError() == 0)
      m_file->SetError(krf::kCreateFailed);
    m_error = m_file->GetError();
    m_file->ClearError();
    if (m_error != 0)
      return false;
  }
  // The first free key from the clock's second on.
  uint32_t stamp = g_clock();
  CPoolString key;
  for (uint32_t tries = 0;; ++tries, ++stamp) {
    key = MakeKey(entries, stamp);
    m_file->Find(key);
    const int32_t found = m_file->GetError();
    m_file->ClearError();
    if (found == krf::kKeyAbsent)
      break;
    if (found != 0 || tries == kStampTries) {
      m_error = found != 0 ? found : krf::kKeyExists;
      return false;
    }
  }
  m_record.SetEntries(entries);
  m_record.SetKey(key);
  if (!m_file->BeginUpdate()) {
    m_error = m_file->GetError();
    m_file->ClearError();
    return false;
  }
  m_file->StoreRecord();
  m_file->EndUpdate();
  m_error = m_file->GetError();
  m_file->ClearError();
  return m_error == 0;
}
