#include "engine/model/LanguageGrammar.h"

#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CountedBody.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"

namespace {
CGrammarFactory* g_grammarFactory = nullptr;
}  // namespace

CGrammarFactory* SetGrammarFactory(CGrammarFactory* factory) {
  CGrammarFactory* previous = g_grammarFactory;
  g_grammarFactory = factory;
  return previous;
}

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

bool CLanguageGrammar::HasMorphology() const {
  return false;
}

bool CLanguageGrammar::AnalyzeWord(const CLangString& word, CLexEntryRef& entries) {
  return !word.GetString().IsEmpty() && entries.GetCount() != 0;
}

bool CLanguageGrammar::AnalyzeWordAs(const CLangString& form, CLexEntryRef& entries,
                                     const CPoolString& lemma) {
  if (form.GetString().IsEmpty())
    return false;
  if (entries.GetCount() != 0 && form.GetString().Compare(lemma, kCompareExact) == kCompareEqual)
    return AttachFeatureSets(entries, -1);
  return false;
}

bool CLanguageGrammar::AttachFeatureSets(CLexEntryRef&, int32_t) {
  return true;
}

bool CLanguageGrammar::VerifyReadingsByFormList(const CLangString&, const CTextItemArray&,
                                                CLexEntryRef&, CPoolStringArray&) {
  return false;
}

void CLanguageGrammar::ListForms(const CPoolString&, uint8_t, uint8_t, const CNamedValuesList&,
                                 CPoolStringArray&) {}

void CLanguageGrammar::ListFormsWithCodes(const CPoolString&, uint8_t, uint8_t,
                                          const CNamedValuesList&, CTextItemArray&) {}

void CLanguageGrammar::ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                        uint8_t inflectionClass, const CNamedValuesList& values,
                                        uint8_t form, uint8_t subForm, CTextItemArray& forms) {
  CTextItemArray all;
  ListFormsWithCodes(lemma, partOfSpeech, inflectionClass, values, all);
  for (uint32_t i = 0; i < all.GetCount(); ++i)
    if (all.At(i).codeA == form && all.At(i).codeB == subForm)
      forms.Append(all.At(i));
}

void CLanguageGrammar::AssignClasses(CLexEntryRef&) {}

uint8_t CLanguageGrammar::GuessClass(const CPoolString&, uint8_t, const CAttrBitSet&) {
  return 255;
}

bool CLanguageGrammar::SplitClitics(CLexicon& lexicon, CLexEntryRef&, CLangString&, CLangString&) {
  lexicon.SetCliticPartOfSpeech(0);
  return false;
}

bool CLanguageGrammar::SplitContraction(CLexicon&, const CPoolString&, CPoolString[3], uint8_t[3]) {
  return false;
}

// ---------------------------------------------------------------------------
// CLanguageGrammarRef

void CLanguageGrammarRef::Create(CDictionary* dictionaries, CLexiconDataFiles* files,
                                 int32_t language) {
  Release();
  m_error = 0;
  if (language != kLanguageEnglish && language != kLanguageSpanish) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  CLanguageGrammar* grammar = g_grammarFactory != nullptr
                                  ? g_grammarFactory->MakeGrammar(dictionaries, files, language)
                                  : NewObject<CLanguageGrammar>(language);
  if (grammar == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  grammar->m_refCount = 1;
  m_grammar = grammar;
  if (grammar->GetError() != 0) {
    m_error = grammar->GetError();
    grammar->ClearError();
  }
}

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
