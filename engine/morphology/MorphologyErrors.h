// Error words of the morphology and of the inflection-table writer.
// Out of memory is kerr::kOutOfMemory (3000) throughout.
#pragma once

#include <cstdint>

#include "engine/base/Errors.h"

namespace kmorph {
// The inflection tables are not loaded: the table file is missing, of
// another version, cut short or damaged, or (0, 1) has no paradigm.
inline constexpr int32_t kTablesNotLoaded = kerr::kNotFound;
// The inflection-code file is missing, cut short or damaged (the reader's
// error word; the table stays empty).
inline constexpr int32_t kCodesNotRead = kerr::kNotFound;

// Refusals of the inflection-table writer; each comes with the source line.
inline constexpr int32_t kSourceSyntax = 6100;         // a line the source format does not know
inline constexpr int32_t kSourceNoByte = 6101;         // a character without a Windows-1252 byte
inline constexpr int32_t kSourceTextTooLong = 6102;    // a pooled text over 15 characters
inline constexpr int32_t kSourcePoolFull = 6103;       // the string pool would pass 4096 bytes
inline constexpr int32_t kSourceCountTooLarge = 6104;  // a table would hold more than 32767 entries
inline constexpr int32_t kSourcePatternPast255 =
    6105;                                             // an ending's lemma pattern numbered past 255
inline constexpr int32_t kSourceBadClass = 6106;      // inflection class 0 or 255
inline constexpr int32_t kSourceBadForm = 6107;       // form over 24 or sub-form over 6
inline constexpr int32_t kSourceChainTooLong = 6108;  // a chain of more than six steps
inline constexpr int32_t kSourceMissingForm = 6109;   // a reference to a form the paradigm lacks
inline constexpr int32_t kSourceTwice = 6110;         // a paradigm or form given twice
inline constexpr int32_t kSourceBadPartOfSpeech = 6111;   // an unknown part of speech
inline constexpr int32_t kSourceNamesTooLong = 6112;      // form names over 123 characters
inline constexpr int32_t kSourceRowTextTooLong = 6113;    // an ending-class text over 11 characters
inline constexpr int32_t kSourceCodeTooLong = 6114;       // a code text over 21 bytes
inline constexpr int32_t kSourceConditionTooLong = 6115;  // a code condition over 29 bytes
inline constexpr int32_t kSourceTooManyCodes = 6116;      // more than 585 code records
}  // namespace kmorph
