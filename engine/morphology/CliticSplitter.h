// Splitting of enclitic pronoun groups off a source word the dictionaries
// do not hold (Spanish "dámelo" -> the verb DA and the clitics "me lo").
// Each candidate stem costs one look-up through the lexicon.
#pragma once

#include <cstdint>

#include "engine/base/LangString.h"

class CLexEntryRef;
class CLexicon;

// Whether the word is a known verb with clitics attached. The lexicon's
// clitic hint byte is set to 0 first. On success the word is the stem found
// (folded, upper case), the entries hold its verb readings and clitic the
// pronoun text ("me lo"). Words of one to three characters, languages
// without a clitic table, and a look-up that leaves an error in the lexicon
// give false. French, Italian, Spanish, Portuguese (the word becomes the
// verb in its own spelling, the hint byte 14) and German diminutives (the
// word becomes the noun's headword; a genitive "s" is taken off the word
// also when nothing is found).
bool SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                  CLangString& clitic);

// The row of the Spanish clitic table the folded upper-case word chooses
// from its last letters, or -1 when its ending can be no clitic group.
int32_t ChooseSpanishCliticRow(const CPoolString& key);

// The verb filter of the Italian clitics: keeps the verb entries (false
// when there is none), of their form codes those of forms 9 and 1; entries
// without a kept code are set aside. True when a verb reading is left.
bool KeepVerbEntries(CLexEntryRef& entries);
