// The order of the written forms that share one dictionary key, and the key
// form itself.
//
// A key is a word with its accents folded for the dictionary's source
// language and then upper-cased; keys sort in unsigned byte order. The
// written forms under one key (their own case and accents) sort by
// CollateDictionaryText.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CLexEntryRef;

// The key form of a word for the language.
CPoolString MakeDictionaryKey(const CPoolString& word, int32_t language);

// -1, 0 or 1 when a sorts before, equal to or after b. A sharp s counts as
// "ss"; the texts compare on the lower-cased base letters of their
// characters (a shorter text that agrees first), and texts of one length
// that agree there on their character classes.
int CollateDictionaryText(const CPoolString& a, const CPoolString& b);

// The smallest headword of the list's entries that sorts after the word (a
// greater key, or the same key and a later collation); empty when none.
// Keys are made for the list's language.
CPoolString NextVariantAfter(const CPoolString& word, const CLexEntryRef& entries);
// The greatest headword that sorts before the word; empty when none.
CPoolString PreviousVariantBefore(const CPoolString& word, const CLexEntryRef& entries);
