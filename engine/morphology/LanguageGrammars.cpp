#include "engine/morphology/LanguageGrammars.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"
#include "engine/morphology/CliticSplitter.h"
#include "engine/morphology/ContractionSplitter.h"
#include "engine/morphology/SpanishForms.h"
#include "engine/morphology/TableFile.h"

CMorphologyGrammar::CMorphologyGrammar(CDictionary* dictionaries, CTableFile* tables,
                                       int32_t language)
    : CLanguageGrammar(language) {
  CMorphologyRef morphology;
  morphology.Create(tables, dictionaries, language);
  m_morphology = morphology;
  morphology.Release();
  if (m_morphology.GetError() != 0) {
    m_error = m_morphology.GetError();
    m_morphology.ClearError();
  } else {
    CInflectionCodeTableRef codes;
    codes.Create(tables, language);
    m_codes = codes;
    codes.Release();
    if (m_codes.GetError() != 0) {
      m_error = m_codes.GetError();
      m_codes.ClearError();
    }
  }
  m_guesser.Attach(m_morphology);
  if (CMorphology* object = m_morphology.GetMorphology())
    object->SetInflectionGuesser(&m_guesser);
}

CMorphologyGrammar::~CMorphologyGrammar() {
  if (CMorphology* object = m_morphology.GetMorphology())
    object->SetInflectionGuesser(nullptr);
  m_codes.Release();
  m_morphology.Release();
}

bool CMorphologyGrammar::HasMorphology() const {
  return !m_morphology.IsEmpty();
}

bool CMorphologyGrammar::AnalyzeWord(const CLangString& word, CLexEntryRef& entries) {
  CMorphology* object = m_morphology.GetMorphology();
  return object != nullptr && object->AnalyzeWord(word, entries);
}

bool CMorphologyGrammar::AnalyzeWordAs(const CLangString& form, CLexEntryRef& entries,
                                       const CPoolString& lemma) {
  CMorphology* object = m_morphology.GetMorphology();
  return object != nullptr && object->AnalyzeWordAs(form, entries, lemma);
}

bool CMorphologyGrammar::AttachFeatureSets(CLexEntryRef& entries, int32_t index) {
  CMorphology* object = m_morphology.GetMorphology();
  return object != nullptr && object->AttachFeatureSets(entries, index);
}

bool CMorphologyGrammar::VerifyReadingsByFormList(const CLangString& key,
                                                  const CTextItemArray& formList,
                                                  CLexEntryRef& entries, CPoolStringArray& forms) {
  CMorphology* object = m_morphology.GetMorphology();
  return object != nullptr && object->VerifyReadingsByFormList(key, formList, entries, forms);
}

void CMorphologyGrammar::ListForms(const CPoolString& lemma, uint8_t partOfSpeech,
                                   uint8_t inflectionClass, const CNamedValuesList& values,
                                   CPoolStringArray& forms) {
  m_morphology.ListForms(lemma, partOfSpeech, inflectionClass, values, forms);
}

void CMorphologyGrammar::ListFormsWithCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                            uint8_t inflectionClass, const CNamedValuesList& values,
                                            CTextItemArray& forms) {
  m_morphology.ListFormsWithCodes(lemma, partOfSpeech, inflectionClass, values, forms);
}

void CMorphologyGrammar::ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                          uint8_t inflectionClass, const CNamedValuesList& values,
                                          uint8_t form, uint8_t subForm, CTextItemArray& forms) {
  m_morphology.ListFormsOfCodes(lemma, partOfSpeech, inflectionClass, values, form, subForm,
                                forms);
}

void CMorphologyGrammar::AssignClasses(CLexEntryRef& entries) {
  m_guesser.AssignClasses(entries);
}

uint8_t CMorphologyGrammar::GuessClass(const CPoolString& word, uint8_t partOfSpeech,
                                       const CAttrBitSet& attributes) {
  return m_guesser.GuessClass(word, partOfSpeech, attributes);
}

bool CMorphologyGrammar::SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                                      CLangString& rest) {
  return ::SplitClitics(lexicon, entries, word, rest);
}

bool CMorphologyGrammar::SplitContraction(CLexicon& lexicon, const CPoolString& word,
                                          CPoolString parts[3], uint8_t codes[3]) {
  return ::SplitContraction(lexicon.m_language, word, parts[0], parts[1], parts[2], codes[0],
                            codes[1], codes[2]);
}

CEnglishGrammar::CEnglishGrammar(CDictionary* dictionaries, CTableFile* tables)
    : CMorphologyGrammar(dictionaries, tables, kLanguageEnglish) {}

CEnglishGrammar::~CEnglishGrammar() = default;

bool CEnglishGrammar::StripReflexive(CPoolString& headword) {
  return StripEnglishReflexive(headword);
}

bool CEnglishGrammar::GetLanguageFlag() {
  return true;
}

CSpanishGrammar::CSpanishGrammar(CDictionary* dictionaries, CTableFile* tables)
    : CMorphologyGrammar(dictionaries, tables, kLanguageSpanish) {}

CSpanishGrammar::~CSpanishGrammar() = default;

bool CSpanishGrammar::StripReflexive(CPoolString& headword) {
  return StripSpanishReflexive(headword);
}

bool CSpanishGrammar::HasForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t form) {
  return SpanishHasForm(entries, partOfSpeech, form);
}

bool CSpanishGrammar::IsNonFinite(CLexEntryRef& entries) {
  return SpanishHasForm(entries, kPosVerb, 17) || SpanishHasForm(entries, kPosVerb, 11) ||
         SpanishHasForm(entries, kPosVerb, 10);
}

int32_t CSpanishGrammar::RestrictToForm(CLexEntryRef&, uint8_t, uint8_t) {
  return 1;
}

CPoolString CSpanishGrammar::GetFormName(uint8_t partOfSpeech, uint8_t form) {
  switch (partOfSpeech) {
    case kPosNoun:
    case kPosAdjective:
    case kPosDemonstrative:
    case kPosPossessiveAdjective:
      return form == 1 ? CPoolString("Forms") : CPoolString();
    case kPosVerb:
      if (const CMorphology* object = GetMorphology().GetMorphology())
        return object->GetFormName(partOfSpeech, form);
      return CPoolString();
    default:
      return CPoolString();
  }
}

CLanguageGrammar* CMorphologyGrammarFactory::MakeGrammar(CDictionary* dictionaries,
                                                         CLexiconDataFiles* files,
                                                         int32_t language) {
  // The engine's data-file set is also the reader of the table files.
  CTableFile* tables = dynamic_cast<CTableFile*>(files);
  if (tables == nullptr)
    tables = m_tables;
  if (language == kLanguageEnglish)
    return NewObject<CEnglishGrammar>(dictionaries, tables);
  if (language == kLanguageSpanish)
    return NewObject<CSpanishGrammar>(dictionaries, tables);
  return nullptr;
}
