// The description of one dictionary, as a dictionary hands it out: a plain
// value whose copies share the two texts.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

class CDictionaryInfo {
public:
  // Empty texts, every number and flag 0.
  CDictionaryInfo() = default;
  // The arguments in this order are stored in the field order below.
  CDictionaryInfo(const CPoolString& name, const CPoolString& description, int32_t sourceLangId,
                  int32_t targetLangId, uint8_t writable, uint8_t journal, uint8_t shared,
                  uint8_t enabled);
  CDictionaryInfo(const CDictionaryInfo& other) = default;
  CDictionaryInfo& operator=(const CDictionaryInfo& other) = default;

  // Empties the texts and clears the flags; the language ids stay.
  void Reset();

  // The fields in their stored order.
  CPoolString m_name;    // a record dictionary's file name without folder and language letters
  uint8_t m_shared = 0;  // the file lies in the shared folder
  CPoolString m_description;
  int32_t m_sourceLangId = 0;  // Windows language ids
  int32_t m_targetLangId = 0;
  uint8_t m_writable = 0;  // the file is not open read-only
  uint8_t m_journal = 0;   // the dictionary keeps a journal
  uint8_t m_enabled = 0;   // the dictionary takes part in look-ups
};

using CDictionaryInfoArray = CGrowArray<CDictionaryInfo>;
