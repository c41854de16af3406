#include "engine/model/Lexicon.h"

#include "engine/model/CountedBody.h"
#include "engine/model/EntryListRef.h"

namespace {

bool g_lookupActive = false;

// Raises the look-up-active flag for one look-up; a nested look-up leaves
// it raised for the outer one.
class CLookupActiveScope {
public:
  CLookupActiveScope() : m_previous(g_lookupActive) { g_lookupActive = true; }
  ~CLookupActiveScope() { g_lookupActive = m_previous; }
  CLookupActiveScope(const CLookupActiveScope&) = delete;
  CLookupActiveScope& operator=(const CLookupActiveScope&) = delete;

private:
  bool m_previous;
};

}  // namespace

bool IsLookupActive() {
  return g_lookupActive;
}

// ---------------------------------------------------------------------------
// CLexicon: the answers of a lexicon without dictionaries

bool CLexicon::LookupEntries(const CPoolString&, bool, uint8_t) {
  return false;
}

CWordRef CLexicon::LookupWord(const CPoolString&, bool, CDefEntryListRef*) {
  return CWordRef();
}

CGrowArray<CWordRef> CLexicon::LookupText(const CPoolString&, bool, CDefEntryListRef*) {
  return CGrowArray<CWordRef>();
}

bool CLexicon::LookupHeadword(const CPoolString&, CLexEntryRef&, bool) {
  return false;
}

uint8_t CLexicon::GuessWordClass(const CPoolString&, uint8_t, int32_t) {
  return 0;
}

bool CLexicon::LookupWordForm(CLangString&, CLexEntryRef&) {
  return false;
}

bool CLexicon::ContainsWord(const CPoolString&) {
  return false;
}

void CLexicon::InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* target,
                           CLexiconRef* source) {
  m_error = 0;
  GetGrammar().InflectWord(word, second, target, source);
}

const CLanguageGrammarRef& CLexicon::GetGrammar() const {
  return CLanguageGrammarRef::Empty();
}

bool CLexicon::LookupHeadword(const CLexiconRef& lexicon, const CPoolString& word,
                              CLexEntryRef& entries, bool formsAllowed) {
  entries.ClearError();
  CLexicon* body = lexicon.GetLexicon();
  if (body == nullptr)
    return false;
  body->ClearError();
  return body->LookupHeadword(word, entries, formsAllowed);
}

// ---------------------------------------------------------------------------
// CLexiconRef

CLexiconRef::CLexiconRef(CLexicon* lexicon) : m_lexicon(lexicon) {
  if (m_lexicon != nullptr)
    m_lexicon->m_refCount = 1;
}

CLexiconRef::CLexiconRef(const CLexiconRef& other)
    : m_error(other.m_error), m_lexicon(other.m_lexicon) {
  ShareBody(m_lexicon);
}

CLexiconRef& CLexiconRef::operator=(const CLexiconRef& other) {
  m_error = other.m_error;
  AssignBody(m_lexicon, other.m_lexicon);
  return *this;
}

void CLexiconRef::Release() {
  DropBody(m_lexicon);
}

CWordRef CLexiconRef::LookupWord(const CPoolString& word, bool atSentenceStart,
                                 CDefEntryListRef* definitions) const {
  if (m_lexicon == nullptr)
    return CWordRef();
  m_lexicon->ClearError();
  CLookupActiveScope active;
  return m_lexicon->LookupWord(word, atSentenceStart, definitions);
}

bool CLexiconRef::FindEntries(const CPoolString& word, bool atSentenceStart,
                              uint8_t partOfSpeech) const {
  if (m_lexicon == nullptr)
    return false;
  m_lexicon->ClearError();
  return m_lexicon->LookupEntries(word, atSentenceStart, partOfSpeech);
}

CGrowArray<CWordRef> CLexiconRef::LookupText(const CPoolString& text, bool atSentenceStart,
                                             CDefEntryListRef* definitions) const {
  if (m_lexicon == nullptr)
    return CGrowArray<CWordRef>();
  m_lexicon->ClearError();
  CLookupActiveScope active;
  return m_lexicon->LookupText(text, atSentenceStart, definitions);
}

void CLexiconRef::InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* source) {
  if (m_lexicon != nullptr)
    m_lexicon->InflectWord(word, second, this, source);
}

const CLanguageGrammarRef& CLexiconRef::GetGrammar() const {
  return m_lexicon != nullptr ? m_lexicon->GetGrammar() : CLanguageGrammarRef::Empty();
}

uint8_t GuessWordClass(const CLexiconRef& lexicon, const CPoolString& word, uint8_t partOfSpeech,
                       int32_t genderKind) {
  CLexicon* body = lexicon.GetLexicon();
  if (body == nullptr)
    return 0;
  body->ClearError();
  return body->GuessWordClass(word, partOfSpeech, genderKind);
}
