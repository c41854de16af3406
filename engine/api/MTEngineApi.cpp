#include "engine/api/MTEngineApi.h"

#include "engine/api/Exports.h"
#include "engine/api/MTEngine.h"

CMTEngineApi::~CMTEngineApi() { DeleteObject(m_engine); }

int32_t CMTEngineApi::OpenSession() { return m_engine->OpenSession(); }
void CMTEngineApi::CloseSession(int32_t session) { m_engine->CloseSession(session); }
int32_t CMTEngineApi::GetSessionStatus(int32_t session) { return m_engine->GetSessionStatus(session); }
int32_t CMTEngineApi::GetDirectionCount() { return m_engine->GetDirectionCount(); }
int32_t CMTEngineApi::GetDirectionSource(int32_t direction) {
  return m_engine->GetDirectionSource(direction);
}
int32_t CMTEngineApi::GetDirectionTarget(int32_t direction) {
  return m_engine->GetDirectionTarget(direction);
}
int32_t CMTEngineApi::FindDirection(int32_t source, int32_t target) {
  return m_engine->FindDirection(source, target);
}
void CMTEngineApi::SelectDirection(int32_t session, int32_t direction) {
  m_engine->SelectDirection(session, direction);
}
void CMTEngineApi::SetSessionUiLanguage(int32_t session, int32_t language) {
  m_engine->SetSessionUiLanguage(session, language);
}
CWideString CMTEngineApi::GetLanguageDisplayName(int32_t language, int32_t uiLanguage) {
  return m_engine->GetLanguageDisplayName(language, uiLanguage);
}
int32_t CMTEngineApi::GetPartOfSpeechCount() { return m_engine->GetPartOfSpeechCount(); }
CPoolString CMTEngineApi::GetPartOfSpeechName(int32_t session, int32_t code) {
  return m_engine->GetPartOfSpeechNames(session, code).first;
}
int32_t CMTEngineApi::GetDictionaryCount(int32_t session) {
  return m_engine->GetDictionaryCount(session);
}
CPoolString CMTEngineApi::GetDictionaryName(int32_t session, int32_t n) {
  return m_engine->GetDictionaryInfo(session, n).m_name;
}
CDictionaryStateArray CMTEngineApi::GetDictionaryStates(int32_t session) {
  return m_engine->GetSessionDictionaryStates(session);
}
void CMTEngineApi::SetDictionaryStates(int32_t session, const CDictionaryStateArray& states) {
  m_engine->SetSessionDictionaryStates(session, states);
}
int32_t CMTEngineApi::GetOptionCount(int32_t session) { return m_engine->GetOptionCount(session); }
CWideString CMTEngineApi::GetOptionName(int32_t session, int32_t option) {
  return m_engine->GetOptionName(session, option);
}
int32_t CMTEngineApi::GetOptionValueCount(int32_t session, int32_t option) {
  return m_engine->GetOptionValueCount(session, option);
}
CWideString CMTEngineApi::GetOptionValueName(int32_t session, int32_t option, int32_t value) {
  return m_engine->GetOptionValueName(session, option, value);
}
int32_t CMTEngineApi::GetOptionValue(int32_t session, int32_t option) {
  return m_engine->GetOptionValue(session, option);
}
void CMTEngineApi::SetOptionValue(int32_t session, int32_t option, int32_t value) {
  m_engine->SetOptionValue(session, option, value);
}
int32_t CMTEngineApi::LookupSentence(int32_t session, const CWideString& text) {
  return m_engine->LookupSentence(session, text);
}
CWideString CMTEngineApi::TranslateSentence(int32_t session, const CWideString& text) {
  return m_engine->TranslateSentence(session, text);
}
CGrowArray<CWordRef> CMTEngineApi::LookupSourceText(int32_t session, const CWideString& text) {
  return m_engine->LookupSourceText(session, text);
}
CStringPairListRef CMTEngineApi::BuildInputWords(int32_t session, const CPoolString& text) {
  return m_engine->BuildInputWords(session, text);
}
void CMTEngineApi::GetTokenTexts(int32_t session, CPoolString& open, CPoolString& close) {
  const CPairSession* record = m_engine->GetSession(session);
  open = record != nullptr ? record->m_tokenText1 : CPoolString();
  close = record != nullptr ? record->m_tokenText2 : CPoolString();
}
CPoolString CMTEngineApi::TranslateSourceWords(int32_t session,
                                               const CStringPairListRef& sourceWords,
                                               CStringPairListRef& outputWords) {
  return m_engine->TranslateSourceWords(session, sourceWords, outputWords);
}

// The engine is made and started from the host program's folder here; a
// start that fails shows in the tables, which then find nothing to serve.
CApiEngine* CreateLibraryEngine() {
  CMTEngine* engine = NewObject<CMTEngine>();
  if (engine == nullptr)
    return nullptr;
  engine->Init(CWideString());
  CMTEngineApi* api = NewObject<CMTEngineApi>(engine);
  if (api == nullptr)
    DeleteObject(engine);
  return api;
}
