#include "engine/lexicon/PhraseScanCache.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/TranslationTextScanner.h"

namespace {

constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

uint32_t HashText(uint32_t h, const CPoolString& text) {
  const char* data = text.GetText();
  const uint32_t length = text.GetLength();
  for (uint32_t i = 0; i < length; ++i)
    h = (h ^ static_cast<uint8_t>(data[i])) * kFnvPrime;
  // The length ends the field, so that texts of different fields stay apart.
  return (h ^ length) * kFnvPrime;
}

bool SameText(const CPoolString& a, const CPoolString& b) {
  const uint32_t length = a.GetLength();
  if (length != b.GetLength())
    return false;
  const char* x = a.GetText();
  const char* y = b.GetText();
  return x == y || length == 0 || std::memcmp(x, y, length) == 0;
}

uint16_t Kind(uint8_t partOfSpeech, uint8_t flagByte) {
  return static_cast<uint16_t>((partOfSpeech << 8) | flagByte);
}

}  // namespace

CPhraseScanCache::CPhraseScanCache(uint32_t capacity)
    : m_capacity(capacity < kNone16 ? capacity : kNone16 - 1) {}

CPhraseScanCache::~CPhraseScanCache() { Clear(); }

void CPhraseScanCache::Clear() {
  for (uint32_t i = 0; i < m_scans.GetCount(); ++i)
    if (m_scans.At(i)->DropReference() == 0)
      DeleteObject(m_scans.At(i));
  m_scans.Clear();
  m_hashes.Clear();
  m_kinds.Clear();
  m_headwords.Clear();
  m_labels.Clear();
  m_baseTexts.Clear();
  uint16_t* cells = m_table.GetData();
  for (uint32_t i = 0; i < m_table.GetCount(); ++i)
    cells[i] = 0;
}

void CPhraseScanCache::MatchChangeCount(uint32_t changeCount, uint32_t writeGeneration) {
  if (m_haveChangeCount && changeCount == m_changeCount && writeGeneration == m_writeGeneration)
    return;
  Clear();
  m_haveChangeCount = true;
  m_changeCount = changeCount;
  m_writeGeneration = writeGeneration;
}

uint32_t CPhraseScanCache::Find(uint32_t hash, const CPoolString& headword, uint8_t partOfSpeech,
                                uint8_t flagByte, const CPoolString& label,
                                const CPoolString& baseText, uint32_t& where) const {
  const uint16_t* cells = m_table.GetData();
  const uint16_t kind = Kind(partOfSpeech, flagByte);
  for (uint32_t cell = hash & m_mask;; cell = (cell + 1) & m_mask) {
    const uint32_t entry = cells[cell];
    if (entry == 0) {
      where = cell;
      return kNone16;
    }
    const uint32_t slot = entry - 1;
    if (m_hashes.At(slot) == hash && m_kinds.At(slot) == kind &&
        SameText(m_headwords.At(slot), headword) && SameText(m_labels.At(slot), label) &&
        SameText(m_baseTexts.At(slot), baseText)) {
      where = cell;
      return slot;
    }
  }
}

CPhraseScan* CPhraseScanCache::Get(int32_t language, const CPoolString& headword,
                                   uint8_t partOfSpeech, uint8_t flagByte,
                                   const CPoolString& label, const CPoolString& baseText) {
  if (m_table.IsEmpty() && m_capacity != 0) {
    uint32_t cells = 4;
    while (cells < 2 * m_capacity)
      cells *= 2;
    if (m_table.SetSize(cells)) {
      m_mask = cells - 1;
      uint16_t* data = m_table.GetData();
      for (uint32_t i = 0; i < cells; ++i)
        data[i] = 0;
    } else {
      m_table.Clear();
      m_table.ClearError();
    }
  }
  const bool keyed = !m_table.IsEmpty();
  uint32_t hash = 0;
  uint32_t where = 0;
  if (keyed) {
    hash = HashText(HashText(HashText(kFnvBasis, headword), label), baseText);
    hash = (hash ^ Kind(partOfSpeech, flagByte)) * kFnvPrime;
    const uint32_t slot = Find(hash, headword, partOfSpeech, flagByte, label, baseText, where);
    if (slot != kNone16)
      return m_scans.At(slot);
  }
  CPhraseScan* scan =
      NewObject<CPhraseScan>(language, headword, partOfSpeech, flagByte, label, baseText);
  if (scan == nullptr || !keyed)
    return scan;
  if (m_scans.GetCount() >= m_capacity) {
    Clear();
    where = hash & m_mask;
  }
  if (!m_scans.Append(scan)) {
    // A failed array is emptied: so is the rest (the scans it held are
    // lost to the cache, as memory is).
    m_scans.ClearError();
    Clear();
    return scan;
  }
  scan->AddReference();
  const bool kept = m_hashes.Append(hash) && m_kinds.Append(Kind(partOfSpeech, flagByte)) &&
                    m_headwords.Append(headword) && m_labels.Append(label) &&
                    m_baseTexts.Append(baseText);
  if (!kept) {
    // Memory failed part way: start afresh (the scan kept for the caller).
    m_hashes.ClearError();
    m_kinds.ClearError();
    m_headwords.ClearError();
    m_labels.ClearError();
    m_baseTexts.ClearError();
    scan->AddReference();
    Clear();
    scan->DropReference();
    return scan;
  }
  m_table.GetData()[where] = static_cast<uint16_t>(m_scans.GetCount());
  return scan;
}
