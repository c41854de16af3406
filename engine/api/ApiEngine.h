// The engine operations that the API object, its tables and the sentence
// splitter ask for, in the API object's own terms. CMTEngineApi serves them
// from the library's engine object; a test serves them from a small table
// of its own, so that the API layer can be tried without any data files.
//
// Every operation takes the session index first where the engine does; an
// invalid index gives the stated empty answer and sets no status. Failures
// inside a valid session go to its status word, which GetSessionStatus
// reads and clears.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/base/WideString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/model/StringPairList.h"
#include "engine/model/WordAlternatives.h"

class CApiEngine : public CEngineObject {
public:
  virtual ~CApiEngine() = default;

  // --- Sessions ---
  // A new session bound to the first direction; -1 when there is no room.
  virtual int32_t OpenSession() = 0;
  virtual void CloseSession(int32_t session) = 0;
  // The status word, which is then 0; -1 for an invalid index.
  virtual int32_t GetSessionStatus(int32_t session) = 0;

  // --- Directions and languages (Windows primary language ids) ---
  virtual int32_t GetDirectionCount() = 0;
  // -1 for a direction out of range.
  virtual int32_t GetDirectionSource(int32_t direction) = 0;
  virtual int32_t GetDirectionTarget(int32_t direction) = 0;
  // The first direction with exactly these ids; -1 when none.
  virtual int32_t FindDirection(int32_t source, int32_t target) = 0;
  // Status 12 for a direction out of range.
  virtual void SelectDirection(int32_t session, int32_t direction) = 0;
  // Status 10 for a language other than English and Spanish.
  virtual void SetSessionUiLanguage(int32_t session, int32_t language) = 0;
  virtual CWideString GetLanguageDisplayName(int32_t language, int32_t uiLanguage) = 0;

  // --- Parts of speech (engine codes) ---
  virtual int32_t GetPartOfSpeechCount() = 0;
  // The display name in the session's interface language (8-bit text).
  virtual CPoolString GetPartOfSpeechName(int32_t session, int32_t code) = 0;

  // --- Dictionaries of the session's direction ---
  virtual int32_t GetDictionaryCount(int32_t session) = 0;
  virtual CPoolString GetDictionaryName(int32_t session, int32_t n) = 0;
  virtual CDictionaryStateArray GetDictionaryStates(int32_t session) = 0;
  virtual void SetDictionaryStates(int32_t session, const CDictionaryStateArray& states) = 0;

  // --- Options of the session ---
  virtual int32_t GetOptionCount(int32_t session) = 0;
  virtual CWideString GetOptionName(int32_t session, int32_t option) = 0;
  virtual int32_t GetOptionValueCount(int32_t session, int32_t option) = 0;
  virtual CWideString GetOptionValueName(int32_t session, int32_t option, int32_t value) = 0;
  virtual int32_t GetOptionValue(int32_t session, int32_t option) = 0;
  virtual void SetOptionValue(int32_t session, int32_t option, int32_t value) = 0;

  // --- Sentences ---
  // 1 when the dictionaries of the session's source side know the whole
  // text (a word with its period), else 0.
  virtual int32_t LookupSentence(int32_t session, const CWideString& text) = 0;
  // The translated sentence with its unknown-word marks; a failure leaves
  // a status.
  virtual CWideString TranslateSentence(int32_t session, const CWideString& text) = 0;

  // --- Words and alignment (empty answers without an engine that serves
  // them) ---
  // The text looked up in the session's source lexicon: one word handle
  // per part, each with its readings.
  virtual CGrowArray<CWordRef> LookupSourceText(int32_t, const CWideString&) {
    return CGrowArray<CWordRef>();
  }
  // The input words of an 8-bit text (token, separator).
  virtual CStringPairListRef BuildInputWords(int32_t, const CPoolString&) {
    return CStringPairListRef();
  }
  // The session's two tokenizer texts.
  virtual void GetTokenTexts(int32_t, CPoolString& open, CPoolString& close) {
    open = CPoolString();
    close = CPoolString();
  }
  // The direction run over numbered source words: the output words and
  // their text, joined without marks.
  virtual CPoolString TranslateSourceWords(int32_t, const CStringPairListRef&,
                                           CStringPairListRef&) {
    return CPoolString();
  }
};
