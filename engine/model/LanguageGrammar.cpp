#include "engine/model/LanguageGrammar.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/model/CountedBody.h"

// ---------------------------------------------------------------------------
// CLanguageGrammar: neutral answers, and the reflexive endings of the
// engine's two languages

void CLanguageGrammar::InflectWord(const CNodeRef&, const CNodeRef&, CLexiconRef*, CLexiconRef*) {}

void CLanguageGrammar::BuildVerbGroup(const CNodeRef&, const CNodeRef&, CLexiconRef*,
                                      CLexiconRef*) {}

bool CLanguageGrammar::StripReflexive(CPoolString& headword) {
  if (m_language == kLanguageEnglish)
    return StripEnglishReflexive(headword);
  if (m_language == kLanguageSpanish)
    return StripSpanishReflexive(headword);
  return false;
}

bool CLanguageGrammar::IsNonFinite(CLexEntryRef&) {
  return false;
}

int32_t CLanguageGrammar::RestrictToForm(CLexEntryRef&, uint8_t, uint8_t) {
  return 0;
}

CPoolString CLanguageGrammar::GetFormName(uint8_t, uint8_t) {
  return CPoolString();
}

CPoolString CLanguageGrammar::GetFormText(uint8_t, uint8_t) {
  return CPoolString();
}

bool CLanguageGrammar::GetLanguageFlag() {
  return false;
}

bool CLanguageGrammar::HasForm(CLexEntryRef&, uint8_t, uint8_t) {
  return false;
}

// ---------------------------------------------------------------------------
// CLanguageGrammarRef

CLanguageGrammarRef::CLanguageGrammarRef(CLanguageGrammar* grammar) : m_grammar(grammar) {
  if (m_grammar != nullptr)
    m_grammar->m_refCount = 1;
}

CLanguageGrammarRef::CLanguageGrammarRef(const CLanguageGrammarRef& other)
    : m_error(other.m_error), m_grammar(other.m_grammar) {
  ShareBody(m_grammar);
}

CLanguageGrammarRef& CLanguageGrammarRef::operator=(const CLanguageGrammarRef& other) {
  if (m_grammar == other.m_grammar)
    return *this;
  m_error = other.m_error;
  AssignBody(m_grammar, other.m_grammar);
  return *this;
}

void CLanguageGrammarRef::Release() {
  DropBody(m_grammar);
}

void CLanguageGrammarRef::InflectWord(const CNodeRef& word, const CNodeRef& second,
                                      CLexiconRef* target, CLexiconRef* source) const {
  if (m_grammar != nullptr)
    m_grammar->InflectWord(word, second, target, source);
}

void CLanguageGrammarRef::BuildVerbGroup(const CNodeRef& verb, const CNodeRef& second,
                                         CLexiconRef* target, CLexiconRef* source) const {
  if (m_grammar != nullptr)
    m_grammar->BuildVerbGroup(verb, second, target, source);
}

bool CLanguageGrammarRef::StripReflexive(CPoolString& headword) const {
  return m_grammar != nullptr && m_grammar->StripReflexive(headword);
}

const CLanguageGrammarRef& CLanguageGrammarRef::Empty() {
  static const CLanguageGrammarRef empty;
  return empty;
}

// ---------------------------------------------------------------------------
// Reflexive endings

bool StripEnglishReflexive(CPoolString& headword) {
  static const CPoolString ending(" oneself");
  if (headword.GetLength() < ending.GetLength() || !headword.EndsWith(ending, 0))
    return false;
  headword.DropRight(ending.GetLength());
  return true;
}

bool StripSpanishReflexive(CPoolString& headword) {
  const uint32_t length = headword.GetLength();
  if (length < 4)
    return false;
  const char* text = headword.GetText();
  if (text[length - 2] != 's' || text[length - 1] != 'e' || text[length - 3] != 'r')
    return false;
  const char vowel = text[length - 4];
  if (vowel != 'a' && vowel != 'e' && vowel != 'i')
    return false;
  headword.DropRight(2);
  return true;
}
