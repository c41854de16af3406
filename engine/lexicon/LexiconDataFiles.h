// What a lexicon and the engine's sessions read of the engine's data-file
// set: the phrase-reading flag of each direction (from "orva.txt") and the
// dictionary-state list of each direction. The engine's data-file set
// implements it; CLexiconDataFileTable is a stand-in whose values are set
// directly (hosts without the engine's loader, tests).
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/lexicon/Dictionary.h"

class CLexiconDataFiles {
public:
  CLexiconDataFiles() = default;
  virtual ~CLexiconDataFiles() = default;
  CLexiconDataFiles(const CLexiconDataFiles&) = delete;
  CLexiconDataFiles& operator=(const CLexiconDataFiles&) = delete;

  // The phrase-reading flag of the direction from the language (an engine
  // language id) towards the other language; 0 when none was given.
  virtual uint8_t UsesPhraseReadings(int32_t language, int32_t otherLanguage) const = 0;
  // The state list of the direction, by Windows primary language ids; a
  // static empty list when none was given.
  virtual const CDictionaryStateArray& GetDictionaryStates(int32_t sourceLangId,
                                                           int32_t targetLangId) const = 0;
};

class CLexiconDataFileTable : public CLexiconDataFiles {
public:
  CLexiconDataFileTable() = default;

  uint8_t UsesPhraseReadings(int32_t language, int32_t otherLanguage) const override;
  // False when memory fails.
  bool SetDirectionFlag(int32_t language, int32_t otherLanguage, uint8_t flag);

  const CDictionaryStateArray& GetDictionaryStates(int32_t sourceLangId,
                                                   int32_t targetLangId) const override;
  bool SetDictionaryStates(int32_t sourceLangId, int32_t targetLangId,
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
