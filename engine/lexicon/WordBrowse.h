// Walking the words of a direction the way a dictionary window does: is a
// word known, where does a typed word stand, which word comes next or
// before, and the abbreviations of the direction's dictionaries.
//
// A word counts as present when a dictionary has it as a headword, and
// also when the dictionaries' form index records it as an inflected form
// of a headword whose morphology confirms it (only while every enabled
// member has a form index).
//
// Dictionary order: by key (accents folded, then upper-cased), equal keys
// by exact spelling, both in unsigned byte order.
//
// Each operation sets the lexicon's error word to 0 when it starts and
// moves the dictionary list's pending error into it after its look-ups;
// a pending error ends it with 0 or an empty text.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"

class CDirectionLexicon;
class CLexEntryRef;
class CStringSet;

// 1 when the word is known (blind to letter case, not to accents), else 0.
int32_t IsKnownWord(CDirectionLexicon& lexicon, const CPoolString& word);
// The word itself when known, else the word before it, else the one after.
CPoolString LocateWord(CDirectionLexicon& lexicon, const CPoolString& word);
// The first word after (the last word before) the word; empty at the end.
CPoolString GetNextWord(CDirectionLexicon& lexicon, const CPoolString& word);
CPoolString GetPreviousWord(CDirectionLexicon& lexicon, const CPoolString& word);
// The neighbouring entries of the list's first member, classes assigned.
bool GetNeighbourEntries(CDirectionLexicon& lexicon, int32_t step, uint8_t filter,
                         CLexEntryRef& entries);

// The abbreviations of the merged set, in its order (free slots left out).
CPoolStringArray ListAbbreviations(const CStringSet& set);
// The first string; empty for an empty list.
CPoolString FirstAbbreviation(const CStringSet& set);
// The successor of the first string equal to the text; empty when it is
// the last or absent.
CPoolString NextAbbreviation(const CStringSet& set, const CPoolString& text);
