#include "engine/lexicon/PhraseScanCache.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/StringIntHash.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/TranslationTextScanner.h"

namespace {

constexpr uint32_t kBuckets = 8191;

// The key of a phrase entry, built in a buffer and made a text once:
// lengths before the texts keep keys of different fields apart. Make is
// false when it does not fit.
class CKeyBuffer {
public:
  void Number(uint32_t number) {
    char digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (n > 0)
      Char(digits[--n]);
  }
  void Char(char c) {
    if (m_length < kSize)
      m_text[m_length] = c;
    ++m_length;
  }
  void Text(const CPoolString& text) {
    const uint32_t length = text.GetLength();
    if (m_length + length <= kSize) {
      const char* data = text.GetText();
      for (uint32_t i = 0; i < length; ++i) {
        m_text[m_length + i] = data[i];
        // A text the key could not hold whole.
        m_bad = m_bad || data[i] == '\0';
      }
    }
    m_length += length;
  }
  void Field(const CPoolString& text) {
    Number(text.GetLength());
    Char(':');
    Text(text);
  }
  bool Make(CPoolString& key) {
    if (m_length >= kSize || m_bad)
      return false;
    m_text[m_length] = '\0';
    key = CPoolString(m_text);
    return true;
  }

private:
  static constexpr uint32_t kSize = 1023;
  char m_text[kSize + 1];
  uint32_t m_length = 0;
  bool m_bad = false;
};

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
  bool keyed = false;
  if (m_table != nullptr) {
    CKeyBuffer buffer;
    buffer.Field(headword);
    buffer.Field(label);
    buffer.Number(partOfSpeech);
    buffer.Char(',');
    buffer.Number(flagByte);
    buffer.Char(':');
    buffer.Text(baseText);
    keyed = buffer.Make(key);
  }
  if (keyed) {
    const uint32_t slot = m_table->Find(key);
    if (slot != kNone16 && slot < m_scans.GetCount())
      return m_scans.At(slot);
  }
  CPhraseScan* scan =
      NewObject<CPhraseScan>(language, headword, partOfSpeech, flagByte, label, baseText);
  // An entry too long for a key is scanned every time.
  if (scan == nullptr || !keyed)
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
