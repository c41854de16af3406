// The API layer's engine operations served by the library's engine object,
// which this object owns: it makes the engine, starts it from the host
// program's folder and destroys it (with its open files) when it goes.
#pragma once

#include "engine/api/ApiEngine.h"

class CMTEngine;

class CMTEngineApi final : public CApiEngine {
public:
  // Takes the engine over.
  explicit CMTEngineApi(CMTEngine* engine) : m_engine(engine) {}
  ~CMTEngineApi() override;
  CMTEngineApi(const CMTEngineApi&) = delete;
  CMTEngineApi& operator=(const CMTEngineApi&) = delete;

  CMTEngine* GetEngine() const { return m_engine; }

  int32_t OpenSession() override;
  void CloseSession(int32_t session) override;
  int32_t GetSessionStatus(int32_t session) override;
  int32_t GetDirectionCount() override;
  int32_t GetDirectionSource(int32_t direction) override;
  int32_t GetDirectionTarget(int32_t direction) override;
  int32_t FindDirection(int32_t source, int32_t target) override;
  void SelectDirection(int32_t session, int32_t direction) override;
  void SetSessionUiLanguage(int32_t session, int32_t language) override;
  CWideString GetLanguageDisplayName(int32_t language, int32_t uiLanguage) override;
  int32_t GetPartOfSpeechCount() override;
  CPoolString GetPartOfSpeechName(int32_t session, int32_t code) override;
  int32_t GetDictionaryCount(int32_t session) override;
  CPoolString GetDictionaryName(int32_t session, int32_t n) override;
  CDictionaryStateArray GetDictionaryStates(int32_t session) override;
  void SetDictionaryStates(int32_t session, const CDictionaryStateArray& states) override;
  int32_t GetOptionCount(int32_t session) override;
  CWideString GetOptionName(int32_t session, int32_t option) override;
  int32_t GetOptionValueCount(int32_t session, int32_t option) override;
  CWideString GetOptionValueName(int32_t session, int32_t option, int32_t value) override;
  int32_t GetOptionValue(int32_t session, int32_t option) override;
  void SetOptionValue(int32_t session, int32_t option, int32_t value) override;
  int32_t LookupSentence(int32_t session, const CWideString& text) override;
  CWideString TranslateSentence(int32_t session, const CWideString& text) override;
  CGrowArray<CWordRef> LookupSourceText(int32_t session, const CWideString& text) override;
  CStringPairListRef BuildInputWords(int32_t session, const CPoolString& text) override;
  void GetTokenTexts(int32_t session, CPoolString& open, CPoolString& close) override;
  CPoolString TranslateSourceWords(int32_t session, const CStringPairListRef& sourceWords,
                                   CStringPairListRef& outputWords) override;

private:
  CMTEngine* m_engine;
};
