// Preparing the form-index update of an edited word: the inflected forms
// of the word's present entries (old forms) and of its new translation
// records (new forms), worked out with the language's morphology, are
// handed to the addressed member's form-index operations through the
// direction's dictionary list.
//
// A form list holds {0, form, sub-form, form key, headword key} items
// without duplicates. Only the entries written exactly as the word count
// as its present entries.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"

class CDirectionLexicon;
class CLexEntryRef;
class CLookupPosition;

// Each answers the member's status, or the code of a failed look-up of the
// word (no member operation is then called); the lexicon's error word is 0
// afterwards.
int32_t AddWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word,
                     CLookupPosition& position);
int32_t ReplaceWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word,
                         CLookupPosition& position);
int32_t RemoveWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word);

// Appends the generated forms of every entry (other than the headword
// itself), without duplicates.
void GetEntryForms(CDirectionLexicon& lexicon, const CLexEntryRef& entries,
                   CTextPairItemArray& forms);
// The forms of the entries built from the position's records; a record
// whose class is 255 (not set) is given the guessed class, on a private
// copy of the record.
void GetRecordForms(CDirectionLexicon& lexicon, CLookupPosition& position,
                    CTextPairItemArray& forms);
