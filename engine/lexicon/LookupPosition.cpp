#include "engine/lexicon/LookupPosition.h"

CLookupPosition::CLookupPosition(int32_t sourceLangId, int32_t targetLangId)
    : m_sourceLangId(sourceLangId), m_targetLangId(targetLangId) {}
