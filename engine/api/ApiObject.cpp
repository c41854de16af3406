#include "engine/api/ApiObject.h"

#include <cstring>

#include "engine/api/ApiCallLock.h"
#include "engine/api/ApiEngine.h"
#include "engine/api/ApiTables.h"
#include "engine/api/DictionaryEntryLookup.h"
#include "engine/api/ForeignText.h"
#include "engine/api/SentenceSplitter.h"
#include "engine/api/WordAlignment.h"
#include "engine/base/PoolString.h"
#include "platform/Heap.h"
#include "platform/Isam.h"

namespace {

constexpr uint32_t kSentenceTableWords = 2 * kMaxSentences;

// A call that met a refused allocation anywhere fails with 17, even where
// the engine went on without what it could not have: what it answers then
// may lack a word or a sentence.
uint32_t UnlessMemoryRefused(unsigned long refusalsBefore, uint32_t code) {
  if (code == KV_DONE && GetAllocationFailureCount() != refusalsBefore)
    return KV_OUT_OF_MEMORY;
  return code;
}

// The work areas of one translation, in a private heap that goes with the
// object on every way out.
class CTranslationAreas {
public:
  // The areas are not zeroed (a translation writes every place it reads,
  // and zeroing them cost a few per cent of a short line's time); each text
  // area starts as an empty text.
  CTranslationAreas() {
    m_heap = HeapCreate(0, 0, 0);
    if (m_heap == nullptr)
      return;
    sentences = static_cast<uint32_t*>(HeapAlloc(m_heap, 0, kSentenceTableWords * sizeof(uint32_t)));
    output = static_cast<char16_t*>(HeapAlloc(m_heap, 0, (kOutputChars + 1) * sizeof(char16_t)));
    segment = static_cast<char16_t*>(HeapAlloc(m_heap, 0, (kSegmentChars + 1) * sizeof(char16_t)));
    segmentResult =
        static_cast<char16_t*>(HeapAlloc(m_heap, 0, (kSegmentChars + 1) * sizeof(char16_t)));
    for (char16_t* area : {output, segment, segmentResult}) {
      if (area != nullptr)
        area[0] = 0;
    }
  }
  ~CTranslationAreas() {
    if (m_heap != nullptr)
      HeapDestroy(m_heap);
  }
  CTranslationAreas(const CTranslationAreas&) = delete;
  CTranslationAreas& operator=(const CTranslationAreas&) = delete;

  bool IsComplete() const {
    return sentences != nullptr && output != nullptr && segment != nullptr &&
           segmentResult != nullptr;
  }

  uint32_t* sentences = nullptr;
  char16_t* output = nullptr;
  char16_t* segment = nullptr;
  char16_t* segmentResult = nullptr;

private:
  HANDLE m_heap = nullptr;
};

bool IsLayoutChar(char16_t c) {
  return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t';
}

// The word and alignment operations' views of the object, its session and
// the API tables.
class CSessionEntrySource final : public CEntrySource {
public:
  CSessionEntrySource(CApiEngine& engine, int32_t session) : m_engine(engine), m_session(session) {}
  CGrowArray<CWordRef> LookupSourceText(const CWideString& text) override {
    CGrowArray<CWordRef> words = m_engine.LookupSourceText(m_session, text);
    m_engine.GetSessionStatus(m_session);  // the look-up reports no failure of its own
    return words;
  }
  uint32_t ApiPartOfSpeech(uint32_t engineCode) override {
    return EngineToApiPartOfSpeech(engineCode);
  }
  uint32_t DictionaryNameIndex(int32_t n) override {
    if (n < 0)
      return 0;
    return ::DictionaryNameIndex(PoolToWideString(m_engine.GetDictionaryName(m_session, n)));
  }

private:
  CApiEngine& m_engine;
  int32_t m_session;
};

class CSessionPeriodWords final : public CWordPeriodTest {
public:
  CSessionPeriodWords(CApiEngine& engine, int32_t session) : m_engine(engine), m_session(session) {}
  bool KnowsWithPeriod(const CPoolString& word) override {
    return m_engine.LookupSentence(m_session, PoolToWideString(word)) != 0;
  }

private:
  CApiEngine& m_engine;
  int32_t m_session;
};

class CObjectAlignmentSession final : public CAlignmentSession {
public:
  CObjectAlignmentSession(CApiObject& object, CApiEngine& engine)
      : m_object(object), m_engine(engine) {}
  CStringPairListRef SplitWords(const CPoolString& text) override {
    CStringPairListRef words;
    m_object.SplitWords(&words, text.GetText());
    return words;
  }
  CPoolString TranslateWords(const CStringPairListRef& sourceWords,
                             CStringPairListRef& outputWords) override {
    return m_engine.TranslateSourceWords(m_object.GetSession(), sourceWords, outputWords);
  }

private:
  CApiObject& m_object;
  CApiEngine& m_engine;
};

class CObjectAlignmentSlots final : public CAlignmentSlots {
public:
  explicit CObjectAlignmentSlots(CApiObject& object) : m_object(object) {}
  uint32_t SplitSentences(const char16_t* text, uint32_t* positions,
                          uint32_t* capacity) override {
    return m_object.SplitSentences(text, positions, capacity);
  }
  uint32_t TranslateSentenceWithAlignment(const char16_t* text, char16_t* result,
                                          uint32_t* capacity, uint32_t* sourcePositions,
                                          uint32_t* sourceCapacity, uint32_t* targetPositions,
                                          uint32_t* targetCapacity, uint32_t* links,
                                          uint32_t* linkCapacity, uint32_t* work1,
                                          uint32_t* work2, uint32_t* work3) override {
    return m_object.TranslateSentenceWithAlignment(text, result, capacity, sourcePositions,
                                                   sourceCapacity, targetPositions,
                                                   targetCapacity, links, linkCapacity, work1,
                                                   work2, work3);
  }

private:
  CApiObject& m_object;
};

static_assert(kAnswerDone == KV_DONE && kAnswerFailed == KV_TRANSLATION_FAILED &&
              kAnswerNoDirection == KV_NO_DIRECTION && kAnswerNoWord == KV_NO_WORD &&
              kAnswerBufferTooSmall == KV_BUFFER_TOO_SMALL &&
              kAnswerOutOfMemory == KV_OUT_OF_MEMORY &&
              kAnswerSessionError == KV_SESSION_ERROR_19);

// Answers the indexes 0 to count - 1 in indexes, or, when it is missing or
// too small, only the count needed; capacity takes the count either way.
uint32_t CopyIndexesUpTo(uint32_t count, uint32_t* indexes, uint32_t* capacity) {
  if (indexes == nullptr || *capacity < count) {
    *capacity = count;
    return KV_BUFFER_TOO_SMALL;
  }
  for (uint32_t i = 0; i < count; ++i)
    indexes[i] = i;
  *capacity = count;
  return KV_DONE;
}

}  // namespace

CApiObject::CApiObject(CApiEngine* engine) : m_engine(engine) {
  if (m_engine != nullptr)
    m_session = m_engine->OpenSession();
}

CApiObject::~CApiObject() {
  if (m_engine != nullptr && m_session != -1)
    m_engine->CloseSession(m_session);
}

int32_t CApiObject::TakeStatus() {
  if (m_engine == nullptr || m_session < 0)
    return 0;
  return m_engine->GetSessionStatus(m_session);
}

int32_t CApiObject::SelectedDirection() {
  if (m_engine == nullptr)
    return -1;
  return m_engine->FindDirection(static_cast<int32_t>(ApiToEngineLanguage(m_source)),
                                 static_cast<int32_t>(ApiToEngineLanguage(m_target)));
}

uint32_t CApiObject::CopyWholeName(const CWideString& name, char16_t* text, uint32_t* capacity) {
  const uint32_t needed = static_cast<uint32_t>(name.GetLength()) + 1;
  if (*capacity < needed) {
    if (*capacity == 0)
      *capacity = needed;
    return KV_BUFFER_TOO_SMALL;
  }
  std::memcpy(text, name.GetText(), static_cast<size_t>(needed) * sizeof(char16_t));
  return KV_DONE;
}

// --- Slots 0 to 20 ---

uint32_t CApiObject::Release() {
  const CApiCallLock lock;
  Destroy(1);
  return KV_DONE;
}

uint32_t CApiObject::GetVersion(char16_t* text, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (m_session == -1)
    return KV_NO_ENGINE;
  return CopyWideToBuffer(CWideString(u"1.0"), text, *capacity) == 0 ? KV_BUFFER_TOO_SMALL
                                                                      : KV_DONE;
}

uint32_t CApiObject::GetLanguageCount(uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *count = kUiLanguageCount;
  return KV_DONE;
}

uint32_t CApiObject::GetLanguagePairCount(uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *count = GetDirectionTableCount();
  return KV_DONE;
}

uint32_t CApiObject::GetPartOfSpeechCount(uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  *count = GetPartOfSpeechListCount();
  return KV_DONE;
}

uint32_t CApiObject::GetDictionaryCount(uint32_t kind, uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *count = 0;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (kind != 0)
    return KV_DONE;
  const int32_t direction = SelectedDirection();
  const uint32_t* row = direction >= 0 ? GetDictionaryMatrixRow(static_cast<uint32_t>(direction))
                                       : nullptr;
  if (row == nullptr)
    return KV_DONE;
  for (uint32_t k = 0; k < GetDictionaryNameCount(); ++k) {
    if (row[k] != 0)
      ++*count;
  }
  return KV_DONE;
}

uint32_t CApiObject::GetOptionCount(uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *count = 0;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  const int32_t n = m_engine->GetOptionCount(m_session);
  TakeStatus();
  *count = n > 0 ? static_cast<uint32_t>(n) : 0;
  return KV_DONE;
}

uint32_t CApiObject::GetOptionValueCount(uint32_t option, uint32_t* count) {
  const CApiCallLock lock;
  if (count == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *count = 0;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  const int32_t n = m_engine->GetOptionValueCount(m_session, static_cast<int32_t>(option));
  if (TakeStatus() != 0 || n < 0)
    return KV_SESSION_ERROR;
  *count = static_cast<uint32_t>(n);
  return KV_DONE;
}

uint32_t CApiObject::GetLanguages(uint32_t* ids, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  return CopyDwords(kUiLanguages, kUiLanguageCount, ids, *capacity) == 0 ? KV_BUFFER_TOO_SMALL
                                                                         : KV_DONE;
}

uint32_t CApiObject::GetLanguagePairs(uint32_t* ids, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  return CopyDwords(GetDirectionTable(), 2 * GetDirectionTableCount(), ids, *capacity) == 0
             ? KV_BUFFER_TOO_SMALL
             : KV_DONE;
}

uint32_t CApiObject::GetPartsOfSpeech(uint32_t* codes, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  return CopyDwords(GetPartOfSpeechList(), GetPartOfSpeechListCount(), codes, *capacity) == 0
             ? KV_BUFFER_TOO_SMALL
             : KV_DONE;
}

uint32_t CApiObject::GetDictionaries(uint32_t kind, uint32_t* indexes, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  uint32_t count = 0;
  if (GetDictionaryCount(kind, &count) != KV_DONE)
    return KV_TRANSLATION_FAILED;
  const int32_t direction = SelectedDirection();
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR;
  const uint32_t* row = direction >= 0 ? GetDictionaryMatrixRow(static_cast<uint32_t>(direction))
                                       : nullptr;
  if (row == nullptr)
    count = 0;
  return CopyDwords(row, count, indexes, *capacity) == 0 ? KV_BUFFER_TOO_SMALL : KV_DONE;
}

uint32_t CApiObject::GetOptions(uint32_t* indexes, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  const int32_t n = m_engine->GetOptionCount(m_session);
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR_19;
  const uint32_t count = n > 0 ? static_cast<uint32_t>(n) : 0;
  return CopyIndexesUpTo(count, indexes, capacity);
}

uint32_t CApiObject::GetOptionValues(uint32_t option, uint32_t* indexes, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  uint32_t count = 0;
  const uint32_t code = GetOptionValueCount(option, &count);
  if (code != KV_DONE)
    return code;
  return CopyIndexesUpTo(count, indexes, capacity);
}

uint32_t CApiObject::GetLanguageName(uint32_t uiLanguage, uint32_t language, char16_t* text,
                                     uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!IsSupportedUiLangId(uiLanguage))
    return KV_UNSUPPORTED_UI_LANGUAGE;
  const uint32_t engineLanguage = ApiToEngineLanguage(language);
  if (engineLanguage == 0 || m_engine == nullptr)
    return KV_UNKNOWN_LANGUAGE;
  CWideString name = m_engine->GetLanguageDisplayName(static_cast<int32_t>(engineLanguage),
                                                      static_cast<int32_t>(ApiToEngineLanguage(uiLanguage)));
  return CopyWideToBuffer(name, text, *capacity) == 0 ? KV_BUFFER_TOO_SMALL : KV_DONE;
}

uint32_t CApiObject::GetPartOfSpeechName(uint32_t uiLanguage, uint32_t code, char16_t* text,
                                         uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (!IsSupportedUiLangId(uiLanguage))
    return KV_UNSUPPORTED_UI_LANGUAGE;
  const uint32_t engineCode = ApiToEnginePartOfSpeech(code);
  if (engineCode == 0)
    return KV_UNKNOWN_PART_OF_SPEECH;
  // A session of its own, so that this object's interface language stays.
  const int32_t temporary = m_engine->OpenSession();
  if (temporary < 0)
    return KV_OUT_OF_MEMORY;
  m_engine->SetSessionUiLanguage(temporary, static_cast<int32_t>(ApiToEngineLanguage(uiLanguage)));
  CPoolString name = m_engine->GetPartOfSpeechName(temporary, static_cast<int32_t>(engineCode));
  m_engine->GetSessionStatus(temporary);
  m_engine->CloseSession(temporary);
  return CopyWideToBuffer(PoolToWideString(name), text, *capacity) == 0 ? KV_BUFFER_TOO_SMALL
                                                                        : KV_DONE;
}

uint32_t CApiObject::GetDictionaryName(uint32_t uiLanguage, uint32_t nameIndex, char16_t* text,
                                       uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (!IsSupportedUiLangId(uiLanguage))
    return KV_UNSUPPORTED_UI_LANGUAGE;
  const CWideString& wanted = DictionaryNameOf(nameIndex);
  if (wanted.GetLength() == 0)
    return KV_NO_SUCH_DICTIONARY;
  const int32_t count = m_engine->GetDictionaryCount(m_session);
  for (int32_t k = 0; k < count; ++k) {
    CWideString name = PoolToWideString(m_engine->GetDictionaryName(m_session, k));
    if (name.GetLength() == wanted.GetLength() &&
        WideCompare(name.GetText(), wanted.GetText()) == 0) {
      TakeStatus();
      return CopyWideToBuffer(name, text, *capacity) == 0 ? KV_BUFFER_TOO_SMALL : KV_DONE;
    }
  }
  TakeStatus();
  return KV_NO_SUCH_DICTIONARY;
}

// The status is read right after the language is set, so that a language
// the engine refuses leaves the names in the session's language and no
// status for the next operation to trip on.
uint32_t CApiObject::GetOptionName(uint32_t uiLanguage, uint32_t option, char16_t* text,
                                   uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (!IsSupportedUiLangId(uiLanguage))
    return KV_UNSUPPORTED_UI_LANGUAGE;
  m_engine->SetSessionUiLanguage(m_session, static_cast<int32_t>(uiLanguage));
  TakeStatus();
  CWideString name = m_engine->GetOptionName(m_session, static_cast<int32_t>(option));
  TakeStatus();
  if (text == nullptr && *capacity != 0)
    return KV_BUFFER_TOO_SMALL;
  return CopyWholeName(name, text, capacity);
}

uint32_t CApiObject::GetOptionValueName(uint32_t uiLanguage, uint32_t option, uint32_t value,
                                        char16_t* text, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (!IsSupportedUiLangId(uiLanguage))
    return KV_UNSUPPORTED_UI_LANGUAGE;
  m_engine->SetSessionUiLanguage(m_session, static_cast<int32_t>(uiLanguage));
  if (TakeStatus() != 0)
    return KV_UNKNOWN_LANGUAGE;
  CWideString name = m_engine->GetOptionValueName(m_session, static_cast<int32_t>(option),
                                                  static_cast<int32_t>(value));
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR;
  if (text == nullptr && *capacity != 0)
    return KV_BUFFER_TOO_SMALL;
  return CopyWholeName(name, text, capacity);
}

uint32_t CApiObject::GetLanguagePair(uint32_t* source, uint32_t* target) {
  const CApiCallLock lock;
  if (source == nullptr || target == nullptr)
    return KV_BUFFER_TOO_SMALL;
  *source = 0;
  *target = 0;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  *source = m_source;
  *target = m_target;
  return KV_DONE;
}

uint32_t CApiObject::SetLanguagePair(uint32_t source, uint32_t target) {
  const CApiCallLock lock;
  const uint32_t engineSource = ApiToEngineLanguage(source);
  const uint32_t engineTarget = ApiToEngineLanguage(target);
  if (engineSource == 0 || engineTarget == 0)
    return KV_UNKNOWN_LANGUAGE;
  if (m_engine == nullptr || m_session < 0)
    return KV_NO_SUCH_DIRECTION;
  const int32_t direction = m_engine->FindDirection(static_cast<int32_t>(engineSource),
                                                    static_cast<int32_t>(engineTarget));
  if (direction < 0)
    return KV_NO_SUCH_DIRECTION;
  m_engine->SelectDirection(m_session, direction);
  if (TakeStatus() != 0)
    return KV_NO_SUCH_DIRECTION;
  m_source = source;
  m_target = target;
  return KV_DONE;
}

// --- The sentence road ---

uint32_t CApiObject::SplitSentences(const char16_t* text, uint32_t* positions,
                                    uint32_t* capacity) {
  const CApiCallLock lock;
  if (text == nullptr || capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  CWideString wide(text);
  if (wide.GetLength() == 0 && text[0] != 0)
    return KV_OUT_OF_MEMORY;
  CPoolString narrow = WideToPoolString(wide);
  if (narrow.GetLength() != static_cast<uint32_t>(wide.GetLength()))
    return KV_OUT_OF_MEMORY;

  CGrowArray<uint32_t> table;
  CSentenceSplitter splitter;
  uint32_t searchStart = 0;
  bool first = true;
  do {
    CPoolString sentence;
    splitter.NextSentence(*m_engine, m_session, first ? narrow : CPoolString(), sentence, true);
    first = false;
    if (sentence.IsEmpty())
      continue;
    uint32_t found = 0;
    if (!narrow.FindPos(sentence, found, kCompareExact, searchStart))
      return KV_TRANSLATION_FAILED;
    if (!table.AppendGrowing(searchStart + found) || !table.AppendGrowing(sentence.GetLength()))
      return KV_OUT_OF_MEMORY;
    searchStart += found + sentence.GetLength();
  } while (!splitter.IsTextUsedUp());
  TakeStatus();
  return CopyDwords(table.GetData(), table.GetCount(), positions, *capacity) == 0
             ? KV_BUFFER_TOO_SMALL
             : KV_DONE;
}

uint32_t CApiObject::TranslateSegment(const char16_t* text, CWideString& output) {
  char* narrow = WideToNewNarrow(CWideString(text));
  if (narrow == nullptr)
    return KV_OUT_OF_MEMORY;
  CWideString sentence(narrow);
  EngineFreeBytes(narrow);
  // The sentence's many dictionary look-ups take the store's lock once.
  IsamHoldReads(true);
  output = m_engine->TranslateSentence(m_session, sentence);
  IsamHoldReads(false);
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR_19;
  return KV_DONE;
}

uint32_t CApiObject::TranslateText(const char16_t* text, CWideString& output) {
  const CApiCallLock lock;
  output.Clear();
  if (text == nullptr)
    return KV_BUFFER_TOO_SMALL;
  CForeignText foreign;
  if (!foreign.Substitute(text))
    return KV_OUT_OF_MEMORY;
  if (!foreign.HasRuns())
    return TranslateHeldText(text, output);
  CWideString translated;
  const uint32_t code = TranslateHeldText(foreign.GetText(), translated);
  if (code != KV_DONE)
    return code;
  if (!foreign.Restore(translated, output)) {
    output.Clear();
    return KV_OUT_OF_MEMORY;
  }
  return KV_DONE;
}

uint32_t CApiObject::TranslateHeldText(const char16_t* text, CWideString& output) {
  const unsigned long refusals = GetAllocationFailureCount();
  output.Clear();
  CTranslationAreas areas;
  if (!areas.IsComplete())
    return KV_OUT_OF_MEMORY;
  if (!HasDirection())
    return KV_NO_DIRECTION;

  uint32_t tableCapacity = kSentenceTableWords;
  if (SplitSentences(text, areas.sentences, &tableCapacity) != KV_DONE)
    return KV_TRANSLATION_FAILED;
  const uint32_t n = tableCapacity / 2;
  uint32_t used = 0;  // characters in the output area
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t start = areas.sentences[2 * i];
    const uint32_t length = areas.sentences[2 * i + 1];
    // The blanks before a sentence and the tabs it was cut at stand in the
    // output as they stood in the text, so that sentences never run
    // together.
    uint32_t leadingEnd = start;
    if (i > 0) {
      for (; leadingEnd < start + length && IsLayoutChar(text[leadingEnd]); ++leadingEnd) {
        if (used >= kOutputChars)
          return KV_TRANSLATION_FAILED;
        areas.output[used++] = text[leadingEnd];
      }
    }
    uint32_t tabsStart = start + length;
    while (tabsStart > leadingEnd && text[tabsStart - 1] == u'\t')
      --tabsStart;
    uint32_t segmentCapacity = kSegmentChars;
    if (CopyWideChars(text + start, length, areas.segment, segmentCapacity) != length ||
        length == 0)
      return KV_TRANSLATION_FAILED;
    areas.segment[length] = 0;
    CWideString translated;
    if (TranslateSegment(areas.segment, translated) != KV_DONE)
      return KV_TRANSLATION_FAILED;
    const auto translatedLength = static_cast<uint32_t>(translated.GetLength());
    if (translatedLength > kSegmentChars)
      return KV_TRANSLATION_FAILED;
    bool last = false;
    if (m_callback != nullptr) {
      const auto percent = static_cast<int32_t>(static_cast<float>(i) * 100.0f /
                                                static_cast<float>(n));
      last = m_callback(percent) == -1;
    }
    if (translatedLength > 0) {
      uint32_t room = kOutputChars - used;
      if (CopyWideChars(translated.GetText(), translatedLength, areas.output + used, room) !=
          translatedLength)
        return KV_TRANSLATION_FAILED;
      used += translatedLength;
    }
    for (uint32_t p = tabsStart; p < start + length; ++p) {
      if (used >= kOutputChars)
        return KV_TRANSLATION_FAILED;
      areas.output[used++] = text[p];
    }
    if (last)
      break;
  }
  areas.output[used] = 0;
  output = CWideString(areas.output);
  if (output.GetLength() != static_cast<int32_t>(used))
    return KV_OUT_OF_MEMORY;
  if (UnlessMemoryRefused(refusals, KV_DONE) != KV_DONE) {
    output.Clear();
    return KV_OUT_OF_MEMORY;
  }
  return KV_DONE;
}

uint32_t CApiObject::Translate(const char16_t* text, char16_t* result, uint32_t* capacity) {
  const CApiCallLock lock;
  if (text == nullptr || capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (result != nullptr && *capacity > 0)
    result[0] = 0;
  CWideString output;
  const uint32_t code = TranslateText(text, output);
  if (code != KV_DONE)
    return code;
  if (CopyWideToBuffer(output, result, *capacity) == 0 && output.GetLength() > 0)
    return KV_BUFFER_TOO_SMALL;
  return KV_DONE;
}

// --- Slots 26 to 34 ---

uint32_t CApiObject::GetOptionValue(uint32_t option, uint32_t* value) {
  const CApiCallLock lock;
  if (value == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  const int32_t current = m_engine->GetOptionValue(m_session, static_cast<int32_t>(option));
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR;
  *value = static_cast<uint32_t>(current);
  return KV_DONE;
}

uint32_t CApiObject::SetOptionValue(uint32_t option, uint32_t value) {
  const CApiCallLock lock;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  m_engine->SetOptionValue(m_session, static_cast<int32_t>(option), static_cast<int32_t>(value));
  return TakeStatus() != 0 ? KV_SESSION_ERROR : KV_DONE;
}

uint32_t CApiObject::GetEnabledDictionaries(uint32_t* indexes, uint32_t* capacity) {
  const CApiCallLock lock;
  if (capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  CDictionaryStateArray states = m_engine->GetDictionaryStates(m_session);
  CGrowArray<uint32_t> list;
  if (states.GetCount() > 0 && !list.Reserve(states.GetCount()))
    return KV_OUT_OF_MEMORY;
  for (uint32_t i = 0; i < states.GetCount(); ++i) {
    const CDictionaryState& state = states.At(i);
    if (state.enabled == 0)
      continue;
    CWideString name = PoolToWideString(
        m_engine->GetDictionaryName(m_session, static_cast<int32_t>(state.memberIndex)));
    list.Append(DictionaryNameIndex(name));
  }
  TakeStatus();
  return CopyDwords(list.GetData(), list.GetCount(), indexes, *capacity) == 0
             ? KV_BUFFER_TOO_SMALL
             : KV_DONE;
}

uint32_t CApiObject::SetEnabledDictionaries(const uint32_t* indexes, uint32_t count) {
  const CApiCallLock lock;
  if (indexes == nullptr && count > 0)
    return KV_BUFFER_TOO_SMALL;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  const int32_t dictionaries = m_engine->GetDictionaryCount(m_session);
  CDictionaryStateArray states;
  for (uint32_t i = 0; i < count; ++i) {
    const CWideString& wanted = DictionaryNameOf(indexes[i]);
    int32_t found = -1;
    for (int32_t k = 0; k < dictionaries && found < 0 && wanted.GetLength() > 0; ++k) {
      CWideString name = PoolToWideString(m_engine->GetDictionaryName(m_session, k));
      if (name.GetLength() == wanted.GetLength() &&
          WideCompare(name.GetText(), wanted.GetText()) == 0)
        found = k;
    }
    if (found < 0) {
      TakeStatus();
      return KV_NO_SUCH_DICTIONARY;
    }
    if (!states.Append({static_cast<uint32_t>(found), 1}))
      return KV_OUT_OF_MEMORY;
  }
  m_engine->SetDictionaryStates(m_session, states);
  TakeStatus();
  return KV_DONE;
}

uint32_t CApiObject::Reserved30() { return 1; }
uint32_t CApiObject::Reserved31() { return 1; }

uint32_t CApiObject::SetProgressCallback(KV_ProgressCallback callback) {
  const CApiCallLock lock;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (m_engine == nullptr)
    return KV_NO_ENGINE;
  m_callback = callback;
  return KV_DONE;
}

uint32_t CApiObject::GetUnknownWords(int32_t*, int32_t) { return 0; }

void CApiObject::Destroy(uint32_t flags) {
  const CApiCallLock lock;
  if (m_engine != nullptr && m_session != -1)
    m_engine->CloseSession(m_session);
  m_session = -1;
  if ((flags & 1) != 0)
    delete this;
}

// --- Word positions, alignment and entry look-up ---
// These operations keep their slots; until they are built they answer as
// an object without a direction, or that the work failed.

uint32_t CApiObject::GetWordPositions(const char16_t* text, uint32_t* positions,
                                      uint32_t* capacity) {
  const CApiCallLock lock;
  const unsigned long refusals = GetAllocationFailureCount();
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (text == nullptr || capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  const CWideString wide(text);
  const CStringPairListRef words = m_engine->BuildInputWords(m_session, WideToPoolString(wide));
  if (TakeStatus() != 0)
    return KV_SESSION_ERROR_19;
  return UnlessMemoryRefused(refusals, DeliverWordPositions(wide, words, positions, capacity));
}

uint32_t CApiObject::TranslateWithAlignment(const char16_t* text, char16_t* result,
                                            uint32_t* capacity, uint32_t* sourcePositions,
                                            uint32_t* sourceCapacity, uint32_t* targetPositions,
                                            uint32_t* targetCapacity, uint32_t* links,
                                            uint32_t* linkCapacity) {
  const CApiCallLock lock;
  if (HasDirection() && (text == nullptr || result == nullptr || capacity == nullptr))
    return KV_BUFFER_TOO_SMALL;
  CObjectAlignmentSlots slots(*this);
  return CTextAlignment::Translate(slots, HasDirection(), text, result, capacity, sourcePositions,
                                   sourceCapacity, targetPositions, targetCapacity, links,
                                   linkCapacity);
}

uint32_t CApiObject::LookupDictionaryEntry(const char16_t* query, char16_t* result,
                                           uint32_t* capacity) {
  const CApiCallLock lock;
  const unsigned long refusals = GetAllocationFailureCount();
  if (!HasDirection())
    return KV_NO_DIRECTION;
  // A missing query is a missing argument, as for every operation of the
  // object (14); 13 is a query that names no word.
  if (query == nullptr || capacity == nullptr)
    return KV_BUFFER_TOO_SMALL;
  CSessionEntrySource source(*m_engine, m_session);
  return UnlessMemoryRefused(refusals,
                             CDictionaryEntryLookup::Lookup(source, query, result, capacity));
}

void CApiObject::SplitWords(void* wordList, const char* text) {
  const CApiCallLock lock;
  if (wordList == nullptr || m_engine == nullptr || m_session < 0)
    return;
  CPoolString open;
  CPoolString close;
  m_engine->GetTokenTexts(m_session, open, close);
  CSessionPeriodWords test(*m_engine, m_session);
  *static_cast<CStringPairListRef*>(wordList) = ::SplitWords(CPoolString(text), open, close, test);
}

// The three work areas keep their places in the slot and are not written:
// the tables are built in the engine's memory, since a sentence may hold
// more words than a caller's areas were sized for.
uint32_t CApiObject::TranslateSentenceWithAlignment(
    const char16_t* text, char16_t* result, uint32_t* capacity, uint32_t* sourcePositions,
    uint32_t* sourceCapacity, uint32_t* targetPositions, uint32_t* targetCapacity, uint32_t* links,
    uint32_t* linkCapacity, uint32_t*, uint32_t*, uint32_t*) {
  const CApiCallLock lock;
  if (!HasDirection())
    return KV_NO_DIRECTION;
  if (text == nullptr)
    return KV_BUFFER_TOO_SMALL;
  CObjectAlignmentSession session(*this, *m_engine);
  return CSentenceAlignment::Translate(session, text, result, capacity, sourcePositions,
                                       sourceCapacity, targetPositions, targetCapacity, links,
                                       linkCapacity);
}
