// The word look-up by readings, the part-of-speech name list, the
// inspection of a session's rule machine and the reserved operations of
// CMTEngine.
#include "engine/api/MTEngine.h"

#include "engine/model/LanguageTable.h"
#include "engine/model/Lexicon.h"
#include "engine/model/PosTable.h"
#include "engine/model/WordAlternatives.h"
#include "engine/morphology/GrammarWords.h"

namespace {

constexpr int32_t kPartOfSpeechNameCount = 21;

CWideString Wide(const CPoolString& text) {
  return text.IsEmpty() ? CWideString() : PoolToWideString(text);
}

}  // namespace

CGrowArray<CWordRef> CMTEngine::LookupSourceWord(int32_t index, CWideString word) {
  CGrowArray<CWordRef> readings;
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return readings;
  RefreshPairSession(index);
  CLexiconRef* source = session->m_binding.GetSourceLexicon();
  if (source == nullptr || source->IsEmpty()) {
    session->m_status = 11;
    return readings;
  }
  // The look-up is made as at the start of a sentence, like the source
  // text look-up's.
  const CWordRef found = source->LookupWord(WideToPoolString(word), true, nullptr);
  CWordAlternatives* alternatives = found.GetWord();
  // A word no dictionary knows comes back as a literal: it has no reading.
  if (alternatives != nullptr &&
      found.GetSynthAttr(CNodePath(), kAttrUnknownWord).ToInt() == 0) {
    for (uint32_t i = 0; i < alternatives->GetReadingCount(); ++i) {
      CWordRef one;
      one.AddReading(alternatives->GetReading(i));
      if (one.IsEmpty() || !readings.Append(one)) {
        readings.ClearError();
        session->m_status = 11;
        break;
      }
    }
  }
  if (source->GetLexicon()->GetError() != 0) {
    source->GetLexicon()->ClearError();
    session->m_status = 11;
  }
  return readings;
}

CGrowArray<CWideString> CMTEngine::GetPartOfSpeechNames(int32_t index) {
  CGrowArray<CWideString> names;
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return names;
  // The catalog holds one section per primary language: a Spanish of any
  // country reads the Spanish names.
  const int32_t language = PrimaryLangId(session->m_interfaceLanguage);
  for (int32_t code = 0; code < kPartOfSpeechNameCount; ++code)
    names.Append(Wide(GetPosNames(code, language).first));
  if (names.GetError() != 0) {
    // A list cut short by memory is no list of the parts of speech.
    names.ClearError();
    names.Clear();
  }
  return names;
}

CPathStepsRef CMTEngine::GetRuleMachinePath(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || session->m_machine.IsEmpty())
    return CPathStepsRef();
  return session->m_machine->GetCurrentPath();
}

CPathStepsRef CMTEngine::GetRuleMachineTestedNode(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || session->m_machine.IsEmpty())
    return CPathStepsRef();
  return session->m_machine->GetTestedNode();
}

// --- Reserved operations ---

int32_t CMTEngine::QueryText(CWideString) {
  return 0;
}

int32_t CMTEngine::Reserved31(int32_t, CWideString, CWideString) {
  return -1;
}

int32_t CMTEngine::Reserved32() {
  return -1;
}

int32_t CMTEngine::Reserved33() {
  return -1;
}

int32_t CMTEngine::Reserved36(int32_t, CWideString) {
  return 0;
}

int32_t CMTEngine::Reserved37() {
  return 1;
}

int32_t CMTEngine::QuerySessionText(int32_t, CWideString) {
  return 0;
}

CWideString CMTEngine::Reserved85(int32_t, CWordRef) {
  return CWideString();
}

int32_t CMTEngine::Reserved87() {
  return 0;
}

void CMTEngine::Reserved88(int32_t, CWideString) {}

CWideString CMTEngine::Reserved89() {
  return CWideString();
}

int32_t CMTEngine::Reserved90() {
  return 1;
}

CWideString CMTEngine::Reserved91() {
  return CWideString();
}

CWideString CMTEngine::Reserved92() {
  return CWideString();
}

CNodeRef CMTEngine::Reserved93() {
  return CNodeRef();
}

void CMTEngine::Reserved96() {}
