#include "engine/lexicon/PhraseScanCache.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/StringIntHash.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/TranslationTextScanner.h"

namespace {

constexpr uint32_t kBuckets = 8191;

void AppendNumber(CPoolString& text, uint32_t number) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (n > 0)
    text.AppendChar(digits[--n]);
}

// Lengths before the texts keep keys of different fields apart.
void AppendField(CPoolString& key, const CPoolString& text) {
  AppendNumber(key, text.GetLength());
  key.AppendChar(':');
  key.Append(text);
}

}  // namespace

CPhraseScanCache::CPhraseScanCache(uint32_t capacity)
    : m_capacity(capacity < kNone16 ? capacity : kNone16 - 1) {}

CPhraseScanCache::~CPhraseScanCache() {
  Clear();
  DeleteObject(m_table);
}

void CPhraseScanCache::Clear() {
  for (uint32_t i = 0; i < m_scans.GetCount(); ++i)
    if (m_scans.At(i)->DropReference() == 0)
      DeleteObject(m_scans.At(i));
  m_scans.Clear();
  if (m_table != nullptr)
    m_table->Reset();
}

void CPhraseScanCache::MatchChangeCount(uint32_t changeCount, uint32_t writeGeneration) {
  if (m_haveChangeCount && changeCount == m_changeCount && writeGeneration == m_writeGeneration)
    return;
  Clear();
  m_haveChangeCount = true;
  m_changeCount = changeCount;
  m_writeGeneration = writeGeneration;
}

CPhraseScan* CPhraseScanCache::Get(int32_t language, const CPoolString& headword,
                                   uint8_t partOfSpeech, uint8_t flagByte,
                                   const CPoolString& label, const CPoolString& baseText) {
  if (m_table == nullptr && m_capacity != 0)
    m_table = NewObject<CStringIntHash>(kBuckets);
  CPoolString key;
  if (m_table != nullptr) {
    AppendField(key, headword);
    AppendField(key, label);
    AppendNumber(key, partOfSpeech);
    key.AppendChar(',');
    AppendNumber(key, flagByte);
    key.AppendChar(':');
    key.Append(baseText);
    const uint32_t slot = m_table->Find(key);
    if (slot != kNone16 && slot < m_scans.GetCount())
      return m_scans.At(slot);
  }
  CPhraseScan* scan =
      NewObject<CPhraseScan>(language, headword, partOfSpeech, flagByte, label, baseText);
  if (scan == nullptr || m_table == nullptr)
    return scan;
  if (m_scans.GetCount() >= m_capacity)
    Clear();
  const uint32_t slot = m_scans.GetCount();
  if (m_scans.Append(scan)) {
    scan->AddReference();
    if (!m_table->Add(key, slot)) {
      // A table that failed was emptied: start afresh (the scan kept
      // for the caller).
      m_table->ClearError();
      scan->AddReference();
      Clear();
      scan->DropReference();
    }
  }
  return scan;
}
