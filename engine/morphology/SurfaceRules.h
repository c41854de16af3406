// Word-level adjustments of a finished target sentence: the surface rules
// of each target language (word joins such as "de" "el" -> "del", words that
// change before a following word such as "a" -> "an"), the English article
// and Spanish conjunction before a vowel sound, the Spanish inverted marks,
// and two small source-side operations.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

// Kinds of surface rule.
inline constexpr int32_t kSurfaceReplaceWord = 11;    // one word becomes the second text
inline constexpr int32_t kSurfaceJoinWords = 21;      // two words become the result
inline constexpr int32_t kSurfaceReplaceBefore = 22;  // first -> result, second -> extra

// One rule. A value: copies share the texts. In the second word a final '*'
// makes a prefix pattern (in the extra it stands for the rest of the matched
// word); a first word beginning with '*' is a suffix pattern. A flag's low
// byte is a signed part-of-speech condition, 0 none.
class CSurfaceRule {
public:
  CSurfaceRule() = default;
  CSurfaceRule(int32_t language, int32_t kind, const CPoolString& firstWord, int32_t firstFlag,
               const CPoolString& secondWord, int32_t secondFlag, const CPoolString& result,
               const CPoolString& extra)
      : language(language), kind(kind), firstWord(firstWord), firstFlag(firstFlag),
        secondWord(secondWord), secondFlag(secondFlag), result(result), extra(extra) {}

  int32_t language = 999;
  int32_t kind = kSurfaceReplaceWord;
  CPoolString firstWord;
  int32_t firstFlag = 0;
  CPoolString secondWord;
  int32_t secondFlag = 0;
  CPoolString result;
  CPoolString extra;
};

// 8 for English, 17 for Spanish, 0 for any other language.
uint32_t GetSurfaceRuleCount(int32_t language);
// Rule i of the language in table order; the default rule past the end or
// for a language without rules. The applier must let the first matching
// rule decide: Spanish "y" stays before "hie..." words only because that
// rule comes before the one for "hi...".
CSurfaceRule GetSurfaceRule(int32_t language, uint32_t i);

// Spanish: "¡" (0xA1) or "¿" (0xBF) in front of the output when the
// sentence's last character is '!' or '?'.
void AddSpanishInvertedMark(int32_t language, const CPoolString& sentence, CPoolString& output);

// English "a"/"A" gains an 'n' before a vowel letter or the word "hour";
// Spanish "o" becomes "u" before an o-word and "y" becomes "e" before an
// i-word, each keeping its case. The changed flag is set to 0; the two
// truth values are not used.
void AdjustArticleOrConjunction(int32_t language, CPoolString& word, const CPoolString& nextWord,
                                bool nextIsVerb, bool nextIsRelative, uint8_t* changed);

// French: the first word is "vieux" and the second ends with "s" or is
// "et" (accents folded, any case).
bool IsFrenchVieuxException(int32_t language, const CPoolString& first, const CPoolString& second);

// Spanish forms of address: USTED, UD, VD -> "usted"; USTEDES, UDS, VDS ->
// "ustedes"; DI -> "dí" (any case; "Ud." is left alone).
void NormalizeUsted(int32_t language, CPoolString& word);
