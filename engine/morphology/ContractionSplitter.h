// Splitting of contracted source words ("can't" -> "can" "not", Spanish
// "del" -> "de" "el") before the lexicon looks a word up whole. Pure text
// work on a copy of one word, by fixed rules per source language; nothing
// is looked up here.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

// The parts of a contracted word of the language: the leading word, the
// following word and the text after an apostrophe (each may be empty), with
// one part-of-speech hint per part (0 none; 3 Verb, 6 Preposition, 9
// Article, 14 personal pronoun). The parts are emptied
// and the hints zeroed first. True when a rule of the language fired; on
// false the caller ignores the parts (the third may still hold the text cut
// off after an apostrophe). English, Spanish, Portuguese, German, French and
// Italian have rules; other languages split nothing.
bool SplitContraction(int32_t language, CPoolString word, CPoolString& first, CPoolString& second,
                      CPoolString& third, uint8_t& firstHint, uint8_t& secondHint,
                      uint8_t& thirdHint);

// German pronouns of the type "derselbe" and "derjenige": the article
// (the first 3 characters) and the rest, when "jenig" (else "selb") starts
// at position 3 after d and e, i or a.
bool SplitSelbJenig(const CPoolString& word, CPoolString& first, CPoolString& second);
// A German infinitive with a separable prefix and an infixed "zu"
// ("anzufangen"): "zu" and the infinitive without it ("anfangen"). The word
// ends with "n" and is not capitalised.
bool SplitZuInfinitive(const CPoolString& word, CPoolString& first, CPoolString& second);

// Whether the text equals the literal exactly (an empty text equals "").
bool TextEquals(const CPoolString& text, const char* literal);
bool TextDiffers(const CPoolString& text, const char* literal);
// Removes every copy of the character from the end of the text, then from
// its start.
void TrimCharBothEnds(CPoolString& text, char ch);
