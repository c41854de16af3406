// Spanish target-word pieces that need no tree: the form codes of the form
// queries, the personal pronoun forms, and the attachment of enclitic
// pronouns with the written stress accent.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CLexEntryRef;

// One row of the Spanish form codes: a reading of the part of speech has
// the form code when its form flags in the slot (255: any slot) share a bit
// with the mask.
struct SSpanishFormRow {
  uint8_t partOfSpeech;
  uint8_t formCode;
  uint8_t slot;
  uint8_t mask;
};

// The rows in table order, without the end row.
const SSpanishFormRow* GetSpanishFormRows(uint32_t& count);

// Whether a reading of the list has the form code (see CSpanishGrammar).
bool SpanishHasForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t formCode);

// The cases of the pronoun table.
enum class ESpanishPronounCase : uint8_t { Subject, Accusative, Dative, Reflexive, Prepositional };

// The Spanish personal pronoun of the person index (1-3 singular, 4-6
// plural) and gender index (2 feminine, else masculine) in the case; empty
// when the table has none.
CPoolString SpanishPronoun(uint32_t personIndex, uint32_t genderIndex, ESpanishPronounCase pronounCase);

// Appends the clitics (indirect first; either may be empty) to a verb form
// ending an imperative, gerund or infinitive group. The form keeps its
// stressed syllable: the one a written accent marks, else the second-last
// when the form ends in a vowel, n or s, else the last (i and u next to
// another vowel share its syllable). When the clitics leave that syllable
// third from the end or earlier, its strong vowel gets the written accent
// (cómpralo, dámelo, cámbialo); otherwise the form is only joined (dilo,
// comedlo, comprarlo). An accent the form already has stays.
CPoolString AttachSpanishClitics(const CPoolString& form, const CPoolString& indirect,
                                 const CPoolString& direct);
