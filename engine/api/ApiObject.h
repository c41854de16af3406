// The API object: the library's CMTObject. Each object holds one session
// of the engine, so that its direction, options and dictionary states are
// its own. It answers the API's result codes (kestrelon.h); a null pointer
// argument answers 14 and writes nothing.
#pragma once

#include <cstdint>

#include "engine/api/kestrelon.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/WideString.h"

class CApiEngine;

// Bounds of one translation: sentences, characters of one sentence and of
// its translation, characters of the whole output.
inline constexpr uint32_t kMaxSentences = 10000;
inline constexpr uint32_t kSegmentChars = 10240;
inline constexpr uint32_t kOutputChars = 61440;

class CApiObject final : public CMTObject, public CEngineObject {
public:
  // Opens a session of the engine; without an engine, or when the engine
  // has no room, the object holds none.
  explicit CApiObject(CApiEngine* engine);
  CApiObject(const CApiObject&) = delete;
  CApiObject& operator=(const CApiObject&) = delete;

  int32_t GetSession() const { return m_session; }

  // Translate without the copy into a caller's buffer: the whole output,
  // however long, one translation run. The codes of Translate. Characters
  // that the engine's code page cannot hold come out unchanged in their
  // place (CForeignText).
  uint32_t TranslateText(const char16_t* text, CWideString& output);

  uint32_t Release() override;
  uint32_t GetVersion(char16_t* text, uint32_t* capacity) override;
  uint32_t GetLanguageCount(uint32_t* count) override;
  uint32_t GetLanguagePairCount(uint32_t* count) override;
  uint32_t GetPartOfSpeechCount(uint32_t* count) override;
  uint32_t GetDictionaryCount(uint32_t kind, uint32_t* count) override;
  uint32_t GetOptionCount(uint32_t* count) override;
  uint32_t GetOptionValueCount(uint32_t option, uint32_t* count) override;
  uint32_t GetLanguages(uint32_t* ids, uint32_t* capacity) override;
  uint32_t GetLanguagePairs(uint32_t* ids, uint32_t* capacity) override;
  uint32_t GetPartsOfSpeech(uint32_t* codes, uint32_t* capacity) override;
  uint32_t GetDictionaries(uint32_t kind, uint32_t* indexes, uint32_t* capacity) override;
  uint32_t GetOptions(uint32_t* indexes, uint32_t* capacity) override;
  uint32_t GetOptionValues(uint32_t option, uint32_t* indexes, uint32_t* capacity) override;
  uint32_t GetLanguageName(uint32_t uiLanguage, uint32_t language, char16_t* text,
                           uint32_t* capacity) override;
  uint32_t GetPartOfSpeechName(uint32_t uiLanguage, uint32_t code, char16_t* text,
                               uint32_t* capacity) override;
  uint32_t GetDictionaryName(uint32_t uiLanguage, uint32_t nameIndex, char16_t* text,
                             uint32_t* capacity) override;
  uint32_t GetOptionName(uint32_t uiLanguage, uint32_t option, char16_t* text,
                         uint32_t* capacity) override;
  uint32_t GetOptionValueName(uint32_t uiLanguage, uint32_t option, uint32_t value,
                              char16_t* text, uint32_t* capacity) override;
  uint32_t GetLanguagePair(uint32_t* source, uint32_t* target) override;
  uint32_t SetLanguagePair(uint32_t source, uint32_t target) override;
  uint32_t GetWordPositions(const char16_t* text, uint32_t* positions,
                            uint32_t* capacity) override;
  uint32_t SplitSentences(const char16_t* text, uint32_t* positions, uint32_t* capacity) override;
  uint32_t TranslateWithAlignment(const char16_t* text, char16_t* result, uint32_t* capacity,
                                  uint32_t* sourcePositions, uint32_t* sourceCapacity,
                                  uint32_t* targetPositions, uint32_t* targetCapacity,
                                  uint32_t* links, uint32_t* linkCapacity) override;
  uint32_t Translate(const char16_t* text, char16_t* result, uint32_t* capacity) override;
  uint32_t LookupDictionaryEntry(const char16_t* query, char16_t* result,
                                 uint32_t* capacity) override;
  uint32_t GetOptionValue(uint32_t option, uint32_t* value) override;
  uint32_t SetOptionValue(uint32_t option, uint32_t value) override;
  uint32_t GetEnabledDictionaries(uint32_t* indexes, uint32_t* capacity) override;
  uint32_t SetEnabledDictionaries(const uint32_t* indexes, uint32_t count) override;
  uint32_t Reserved30() override;
  uint32_t Reserved31() override;
  uint32_t SetProgressCallback(KV_ProgressCallback callback) override;
  uint32_t GetUnknownWords(int32_t* positions, int32_t capacity) override;
  void Destroy(uint32_t flags) override;
  void SplitWords(void* wordList, const char* text) override;
  uint32_t TranslateSentenceWithAlignment(const char16_t* text, char16_t* result,
                                          uint32_t* capacity, uint32_t* sourcePositions,
                                          uint32_t* sourceCapacity, uint32_t* targetPositions,
                                          uint32_t* targetCapacity, uint32_t* links,
                                          uint32_t* linkCapacity, uint32_t* work1,
                                          uint32_t* work2, uint32_t* work3) override;

private:
  ~CApiObject();
  bool HasDirection() const { return m_source != 0 && m_target != 0; }
  // The engine direction of the selection, or -1.
  int32_t SelectedDirection();
  // Reads and clears the session's status.
  int32_t TakeStatus();
  // TranslateText of a text that the code page holds.
  uint32_t TranslateHeldText(const char16_t* text, CWideString& output);
  // One sentence (NUL-terminated) into `output`; 17 or 19 on failure.
  uint32_t TranslateSegment(const char16_t* text, CWideString& output);
  // A name copied whole or not at all: 14 when it and its NUL do not fit
  // (the capacity then reports the size needed when it was 0).
  static uint32_t CopyWholeName(const CWideString& name, char16_t* text, uint32_t* capacity);

  CApiEngine* m_engine;
  int32_t m_session = -1;
  uint32_t m_source = 0;
  uint32_t m_target = 0;
  KV_ProgressCallback m_callback = nullptr;
};
