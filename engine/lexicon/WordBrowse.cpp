#include "engine/lexicon/WordBrowse.h"

#include "engine/base/LangString.h"
#include "engine/base/StringSet.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/KeyedEntryList.h"

namespace {

CPoolString Upper(const CPoolString& text) {
  CPoolString upper(text);
  upper.MakeUpper();
  return upper;
}

bool Before(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareBefore;
}

// Moves the list's pending error into the lexicon; true when there was one.
bool TakeListError(CDirectionLexicon& lexicon) {
  const int32_t error = lexicon.GetDictionaries()->TakeError();
  lexicon.SetError(error);
  return error != 0;
}

// The candidate walk over a form list for a key: for each run of items
// with one lemma, the lemma's entries are looked up and the forms that the
// morphology confirms for the key are given to the test, which answers
// false to end the walk. False also when a dictionary error ended it.
template <typename Test>
bool WalkCandidates(CDirectionLexicon& lexicon, const CPoolString& key,
                    const CTextItemArray& forms, Test test) {
  CDictionaryList& list = *lexicon.GetDictionaries();
  const int32_t language = lexicon.m_language;
  uint32_t i = 0;
  while (i < forms.GetCount()) {
    const CPoolString lemma = forms.At(i).text;
    CEntryListRef found(language, lexicon.m_otherLanguage);
    if (list.Lookup(lemma, found)) {
      CWordEntryListRef entries(language, lexicon.m_otherLanguage);
      CWordEntryList::FromEntryList(entries, found);
      const CLanguageGrammarRef& grammar = lexicon.GetGrammar();
      CPoolStringArray candidates;
      if (!grammar.IsEmpty()) {
        grammar.GetGrammar()->AssignClasses(entries);
        CLangString tagged(language);
        tagged.SetText(key);
        if (grammar.GetGrammar()->HasMorphology() &&
            grammar.GetGrammar()->VerifyReadingsByFormList(tagged, forms, entries, candidates)) {
          for (uint32_t c = 0; c < candidates.GetCount(); ++c)
            if (!test(candidates.At(c)))
              return true;
        }
      }
    }
    if (TakeListError(lexicon))
      return false;
    while (i < forms.GetCount() && forms.At(i).text.Compare(lemma, kCompareExact) == kCompareEqual)
      ++i;
  }
  return true;
}

// Next (forward) or previous word, mirrored by `forward`.
CPoolString Neighbour(CDirectionLexicon& lexicon, const CPoolString& word, bool forward) {
  lexicon.SetError(0);
  CDictionaryList* list = lexicon.GetDictionaries();
  if (list == nullptr)
    return CPoolString();
  const int32_t language = lexicon.m_language;
  // "a comes first in the walking direction"
  auto ahead = [forward](const CPoolString& a, const CPoolString& b) {
    return forward ? Before(b, a) : Before(a, b);
  };
  const CPoolString key = MakeKeyForm(word, language);
  CEntryListRef found(language, lexicon.m_otherLanguage);
  list->Lookup(key, found);
  if (TakeListError(lexicon))
    return CPoolString();
  CPoolString best;
  auto consider = [&](const CPoolString& h) {
    if (ahead(h, word) && (best.IsEmpty() || ahead(best, h)))
      best = h;
    return true;
  };
  for (uint32_t i = 0; i < found.GetCount(); ++i)
    consider(found.GetEntry(i).GetSecondText());
  if (!best.IsEmpty())
    return best;
  const bool formIndex = list->HasFormIndex();
  if (formIndex) {
    CTextItemArray forms;
    if (list->GetWordForms(key, forms)) {
      if (!WalkCandidates(lexicon, key, forms, consider))
        return CPoolString();
      if (!best.IsEmpty())
        return best;
    }
    if (TakeListError(lexicon))
      return CPoolString();
  }
  uint8_t mainKey = 0;
  const CPoolString next = forward ? list->GetNextKey(word, mainKey)
                                   : list->GetPreviousKey(word, mainKey);
  // A candidate of the next key: its key beyond K, or K itself with the
  // word beyond w.
  auto take = [&](const CPoolString& h) {
    const CPoolString f = MakeKeyForm(h, language);
    const bool candidate = ahead(f, key) || (f.Compare(key, kCompareExact) == kCompareEqual &&
                                             ahead(h, word));
    if (candidate && (best.IsEmpty() || ahead(best, h)))
      best = h;
    return true;
  };
  if (mainKey == 1) {
    CEntryListRef nextEntries(language, lexicon.m_otherLanguage);
    list->Lookup(next, nextEntries);
    if (TakeListError(lexicon))
      return CPoolString();
    for (uint32_t i = 0; i < nextEntries.GetCount(); ++i)
      take(nextEntries.GetEntry(i).GetSecondText());
    return best;
  }
  CTextItemArray forms;
  if (!next.IsEmpty() && list->GetWordForms(next, forms)) {
    if (!WalkCandidates(lexicon, next, forms, take))
      return CPoolString();
    if (!best.IsEmpty())
      return best;
  }
  TakeListError(lexicon);
  return CPoolString();
}

}  // namespace

int32_t IsKnownWord(CDirectionLexicon& lexicon, const CPoolString& word) {
  CDictionaryList* list = lexicon.GetDictionaries();
  if (list == nullptr)
    return 0;
  lexicon.SetError(0);
  const int32_t language = lexicon.m_language;
  const CPoolString key = MakeKeyForm(word, language);
  const CPoolString upper = Upper(word);
  CEntryListRef found(language, lexicon.m_otherLanguage);
  list->Lookup(key, found);
  if (TakeListError(lexicon))
    return 0;
  for (uint32_t i = 0; i < found.GetCount(); ++i)
    if (Upper(found.GetEntry(i).GetSecondText()).Compare(upper, kCompareExact) == kCompareEqual)
      return 1;
  CTextItemArray forms;
  if (list->HasFormIndex() && list->GetWordForms(key, forms)) {
    bool known = false;
    const bool walked = WalkCandidates(lexicon, key, forms, [&](const CPoolString& candidate) {
      known = Upper(candidate).Compare(upper, kCompareExact) == kCompareEqual;
      return !known;
    });
    if (walked && known)
      return 1;
    if (!walked)
      return 0;
  }
  TakeListError(lexicon);
  return 0;
}

CPoolString GetNextWord(CDirectionLexicon& lexicon, const CPoolString& word) {
  return Neighbour(lexicon, word, true);
}

CPoolString GetPreviousWord(CDirectionLexicon& lexicon, const CPoolString& word) {
  return Neighbour(lexicon, word, false);
}

CPoolString LocateWord(CDirectionLexicon& lexicon, const CPoolString& word) {
  lexicon.SetError(0);
  if (lexicon.GetDictionaries() == nullptr)
    return CPoolString();
  if (IsKnownWord(lexicon, word) == 1)
    return word;
  const CPoolString previous = GetPreviousWord(lexicon, word);
  if (previous.IsEmpty())
    return GetNextWord(lexicon, word);
  return previous;
}

bool GetNeighbourEntries(CDirectionLexicon& lexicon, int32_t step, uint8_t filter,
                         CLexEntryRef& entries) {
  lexicon.SetError(0);
  CDictionaryList* list = lexicon.GetDictionaries();
  if (list == nullptr)
    return false;
  CEntryListRef fresh(lexicon.m_language, lexicon.m_otherLanguage);
  if (!list->GetNeighbour(step, filter, fresh)) {
    TakeListError(lexicon);
    return false;
  }
  CWordEntryList::FromEntryList(entries, fresh);
  const CLanguageGrammarRef& grammar = lexicon.GetGrammar();
  if (!grammar.IsEmpty())
    grammar.GetGrammar()->AssignClasses(entries);
  return true;
}

CPoolStringArray ListAbbreviations(const CStringSet& set) {
  CPoolStringArray list;
  const CPoolStringArray& members = set.GetMembers();
  for (uint32_t i = 0; i < members.GetCount(); ++i)
    if (!members.At(i).IsEmpty())
      list.Append(members.At(i));
  return list;
}

CPoolString FirstAbbreviation(const CStringSet& set) {
  return ListAbbreviations(set).At(0);
}

CPoolString NextAbbreviation(const CStringSet& set, const CPoolString& text) {
  const CPoolStringArray list = ListAbbreviations(set);
  for (uint32_t i = 0; i + 1 < list.GetCount(); ++i)
    if (list.At(i).Compare(text, kCompareExact) == kCompareEqual)
      return list.At(i + 1);
  return CPoolString();
}
