// What the lexicon of a direction reads of the engine's data-file set: the
// ORVA flag of each direction (from "orva.txt") and the dictionary-state
// list of each direction. The engine's loader fills them; until then, and
// in tests, they are set directly.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/lexicon/Dictionary.h"

class CDataFileSet {
public:
  CDataFileSet() = default;
  CDataFileSet(const CDataFileSet&) = delete;
  CDataFileSet& operator=(const CDataFileSet&) = delete;

  // The ORVA byte of the direction (language towards other language); 0
  // when none was given.
  uint8_t IsDirectionEnabled(int32_t language, int32_t otherLanguage) const;
  // False when memory fails.
  bool SetDirectionFlag(int32_t language, int32_t otherLanguage, uint8_t flag);

  // The state list of the direction; a static empty list when none was
  // given.
  const CDictionaryStateArray& GetDictionaryStates(int32_t language, int32_t otherLanguage) const;
  bool SetDictionaryStates(int32_t language, int32_t otherLanguage,
                           const CDictionaryStateArray& states);

private:
  struct SDirection {
    int32_t language = 0;
    int32_t otherLanguage = 0;
    uint8_t orva = 0;
    CDictionaryStateArray states;
  };
  const SDirection* Find(int32_t language, int32_t otherLanguage) const;
  SDirection* Make(int32_t language, int32_t otherLanguage);

  CGrowArray<SDirection> m_directions;
};
