// The shape of a written word, by which the word look-up orders and filters
// the entries it found: its case kind and its accent mask.
#pragma once

#include <cstdint>

#include "engine/base/LangString.h"
#include "engine/base/PoolString.h"

// Case kinds.
inline constexpr uint8_t kCaseLower = 1;        // no upper-case character (also the empty text)
inline constexpr uint8_t kCaseMixed = 2;        // an upper-case character after the first
inline constexpr uint8_t kCaseCapitalized = 3;  // only the first character is upper case

// Kind: kCaseLower when no character is upper case, kCaseCapitalized when
// only the first one is, kCaseMixed otherwise. Mask: as long as the text, a
// blank for every character without accent and its accent mark for an
// accented one ('*' for every accent in Italian).
void GetWordShape(const CLangString& text, uint8_t& caseKind, CPoolString& accentMask);
// The same with the accent flag (1 when a character has an accent mark).
// German writes the mark of an umlaut, ae/oe ligature or sharp s twice, so
// that the mask is as long as the word with those letters spelled out.
void GetWordShape(const CLangString& text, uint8_t& caseKind, uint8_t& accentFlag,
                  CPoolString& accentMask);

// Whether every position where the word's mask is no blank holds the same
// mark in the entry's; false for texts of different lengths or empty ones.
bool MatchAccentMask(const CPoolString& entryMask, const CPoolString& wordMask);
// Whether the word's mask has a blank at 0, the entry's has none there and
// every later position is equal; false for different lengths or empty ones.
bool MatchAccentMaskExceptFirst(const CPoolString& entryMask, const CPoolString& wordMask);

bool IsGermanLanguage(int32_t language);

// The text tagged with the language, accents folded, then upper-cased.
CPoolString MakeKeyForm(const CPoolString& text, int32_t language);
