// Part-of-speech codes 0 to 21 (engine/base/PartsOfSpeech.def). Codes are
// what lexical records store and compiled rules test.
#pragma once

#include <cstdint>

enum EPartOfSpeech : uint8_t {
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) \
  kPos##Enumerator = code,
#include "engine/base/PartsOfSpeech.def"
};

// clang-format off
inline constexpr uint32_t kPosCodeCount = 0
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) +1
#include "engine/base/PartsOfSpeech.def"
    ;
inline constexpr uint32_t kPosRowCount = kPosCodeCount
#define POS_EXTRA(code, abbreviation, displayId, fullId, shortId) +1
#include "engine/base/PartsOfSpeech.def"
    ;

// clang-format on
static_assert(kPosCodeCount == 22, "part-of-speech codes are 0 to 21");
static_assert(kPosRowCount == 24, "the part-of-speech table has 24 rows");
static_assert(kPosNote == 21, "the highest part-of-speech code is 21");
