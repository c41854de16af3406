// The two ends of a sentence's road through the engine: the input words of
// an 8-bit sentence text (tokens of the sentence scanner with their
// separators, a word's trailing period split off unless the dictionaries
// know the word with it), and the output text joined from the output words
// with the engine's spacing rules, every word no dictionary knew wrapped in
// the caller's marks.
#pragma once

#include "engine/base/PoolString.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"

// Spacing lists: no blank before a word of the first, none after a word of
// the second (whole words, exact comparison).
bool IsNoSpaceBefore(const CPoolString& word);
bool IsNoSpaceAfter(const CPoolString& word);

// Output word i is unknown when the context's item whose second position is
// the first target-contraction entry of position i has the unknown-word flag.
bool IsUnknownOutputWord(const CContextRef& context, uint32_t i);

// Joins the output words: one blank between two words unless the spacing
// lists forbid it; an unknown word as prefix + word + suffix; with
// appendSecond, each word's second text before it. The quote tokens
// ("-\"", "\"-", "-'", "'-") write only their quote and a lone en dash a
// hyphen.
CPoolString AssembleOutputText(const CStringPairListRef& outputWords, const CContextRef& context,
                               const CPoolString& prefix, const CPoolString& suffix,
                               bool appendSecond);

// Whether the dictionaries know a word together with its final period.
class CPeriodWordTest {
public:
  virtual ~CPeriodWordTest() = default;
  virtual bool KnowsWithPeriod(const CPoolString& token) = 0;
};

// The input words of a sentence text: pairs (token, separator) of the
// sentence scanner, which takes a stretch from spanOpen to the end of the
// next spanClose (both may be null) as one token. A word ending in its
// period stays whole when the test knows it, else gives the word and ".".
CStringPairListRef BuildSentenceInputWords(const CPoolString& text, const CPoolString* spanOpen,
                                           const CPoolString* spanClose, CPeriodWordTest& test);
