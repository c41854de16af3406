#include "engine/lexicon/LexiconDataFiles.h"

const CLexiconDataFileTable::SDirection* CLexiconDataFileTable::Find(int32_t language, int32_t otherLanguage) const {
  for (uint32_t i = 0; i < m_directions.GetCount(); ++i) {
    const SDirection& direction = m_directions.At(i);
    if (direction.language == language && direction.otherLanguage == otherLanguage)
      return &direction;
  }
  return nullptr;
}

CLexiconDataFileTable::SDirection* CLexiconDataFileTable::Make(int32_t language, int32_t otherLanguage) {
  for (uint32_t i = 0; i < m_directions.GetCount(); ++i) {
    SDirection& direction = m_directions.ElementAt(i);
    if (direction.language == language && direction.otherLanguage == otherLanguage)
      return &direction;
  }
  SDirection direction;
  direction.language = language;
  direction.otherLanguage = otherLanguage;
  if (!m_directions.Append(direction))
    return nullptr;
  return &m_directions.ElementAt(m_directions.GetCount() - 1);
}

uint8_t CLexiconDataFileTable::UsesPhraseReadings(int32_t language, int32_t otherLanguage) const {
  const SDirection* direction = Find(language, otherLanguage);
  return direction != nullptr ? direction->orva : 0;
}

bool CLexiconDataFileTable::SetDirectionFlag(int32_t language, int32_t otherLanguage, uint8_t flag) {
  SDirection* direction = Make(language, otherLanguage);
  if (direction == nullptr)
    return false;
  direction->orva = flag;
  return true;
}

const CDictionaryStateArray& CLexiconDataFileTable::GetDictionaryStates(int32_t language,
                                                               int32_t otherLanguage) const {
  static const CDictionaryStateArray empty;
  const SDirection* direction = Find(language, otherLanguage);
  return direction != nullptr ? direction->states : empty;
}

bool CLexiconDataFileTable::SetDictionaryStates(int32_t language, int32_t otherLanguage,
                                       const CDictionaryStateArray& states) {
  SDirection* direction = Make(language, otherLanguage);
  if (direction == nullptr)
    return false;
  direction->states = states;
  return direction->states.GetCount() == states.GetCount();
}
