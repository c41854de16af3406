// The answer of a translation query of one dictionary: the language pair
// and the translation records of the matching items. A plain value; copies
// share the records through their handles.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/lexicon/TranslationRecord.h"

using CTranslationRecordArray = CGrowArray<CTranslationRecordRef>;

class CLookupPosition {
public:
  // All zero, no records.
  CLookupPosition() = default;
  // The two Windows language ids set, the rest zero.
  CLookupPosition(int32_t sourceLangId, int32_t targetLangId);
  CLookupPosition(const CLookupPosition& other) = default;
  CLookupPosition& operator=(const CLookupPosition& other) = default;

  // Each shares the record; false when memory fails.
  bool Append(const CTranslationRecordRef& record) { return m_records.Append(record); }
  bool InsertAt(uint32_t index, const CTranslationRecordRef& record) {
    return m_records.InsertAt(index, record);
  }
  uint32_t GetCount() const { return m_records.GetCount(); }
  // An empty handle past the end.
  const CTranslationRecordRef& At(uint32_t index) const { return m_records.At(index); }

  // The fields in their stored order.
  int32_t m_leading = 0;  // 0 when built; nothing here reads it
  int32_t m_sourceLangId = 0;
  int32_t m_targetLangId = 0;
  // Which store the records came from: 0 none, 1 the user dictionary only,
  // 2 a user entry over a main entry, 3 the main dictionary only.
  int32_t m_origin = 0;
  CTranslationRecordArray m_records;
};
