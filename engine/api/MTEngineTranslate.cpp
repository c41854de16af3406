// The engine's sentence translation: input words, the direction's rules
// pass, and the output text with its unknown-word marks.
#include "engine/api/MTEngine.h"

#include "engine/api/OutputText.h"
#include "engine/base/Errors.h"
#include "engine/base/WideString.h"
#include "engine/rules/RulesPass.h"

namespace {

// The period test of the input words: the session's LookupSentence.
class CSessionPeriodTest : public CPeriodWordTest {
public:
  CSessionPeriodTest(CMTEngine& engine, int32_t session) : m_engine(engine), m_session(session) {}
  bool KnowsWithPeriod(const CPoolString& token) override {
    return m_engine.LookupSentence(m_session, PoolToWideString(token)) == 1;
  }

private:
  CMTEngine& m_engine;
  int32_t m_session;
};

struct SMarks {
  CPoolString prefix;
  CPoolString suffix;
};

// The marks of an "Unfound Word Marker" value; "None" gives the byte 0x86
// around the word, or no marks when the caller wants the bare word.
SMarks MarksOf(const CPoolString& value, bool noneIsBare) {
  if (value.Compare("None") == kCompareEqual)
    return noneIsBare ? SMarks{} : SMarks{CPoolString('\x86'), CPoolString('\x86')};
  if (value.Compare("*") == kCompareEqual)
    return SMarks{CPoolString("*"), CPoolString()};
  if (value.Compare("[]") == kCompareEqual)
    return SMarks{CPoolString("["), CPoolString("]")};
  return SMarks{};
}

}  // namespace

CStringPairListRef CMTEngine::BuildInputWords(int32_t session, const CPoolString& text) {
  CPairSession* record = GetSession(session);
  if (record == nullptr)
    return CStringPairListRef();
  const CPoolString* open = record->m_tokenText1.IsEmpty() ? nullptr : &record->m_tokenText1;
  const CPoolString* close = record->m_tokenText2.IsEmpty() ? nullptr : &record->m_tokenText2;
  CSessionPeriodTest test(*this, session);
  return BuildSentenceInputWords(text, open, close, test);
}

CPoolString CMTEngine::AssembleOutput(const CStringPairListRef& outputWords,
                                      const CContextRef& context, const CPoolString& prefix,
                                      const CPoolString& suffix, bool appendSecond) {
  return AssembleOutputText(outputWords, context, prefix, suffix, appendSecond);
}

CWideString CMTEngine::TranslateSentence(int32_t session, CWideString text) {
  return TranslateWithMarks(session, text, false);
}

CWideString CMTEngine::TranslateSentenceText(int32_t session, CWideString text) {
  return TranslateWithMarks(session, text, true);
}

CWideString CMTEngine::TranslateWithMarks(int32_t session, const CWideString& text,
                                          bool noneIsBare) {
  CPairSession* record = GetSession(session);
  if (record == nullptr)
    return CWideString();
  // A text that cannot be converted (no memory) fails the sentence rather
  // than being translated as empty.
  const CPoolString narrow = WideToPoolString(text);
  if (text.GetLength() > 0 && narrow.GetLength() == 0) {
    record->m_status = kerr::kOutOfMemory;
    return CWideString();
  }
  const CStringPairListRef inputWords = BuildInputWords(session, narrow);
  RefreshPairSession(session);
  CStringPairListRef outputWords;
  CContextRef context;
  CRulesPass* pass = record->m_binding.GetTranslator();
  if (pass == nullptr) {
    record->m_status = 1;
  } else {
    pass->Run(record, inputWords, outputWords, &context, CNodeRef(), &record->m_options, 0, 0);
    if (const int32_t error = pass->GetError(); error != 0) {
      pass->ClearError();
      record->m_status = error;
    }
  }
  const SMarks marks =
      MarksOf(record->m_options.GetValueText(CPoolString("Unfound Word Marker")), noneIsBare);
  const CPoolString assembled =
      AssembleOutput(outputWords, context, marks.prefix, marks.suffix, true);
  CWideString output = PoolToWideString(assembled);
  if (assembled.GetLength() > 0 && output.GetLength() == 0)
    record->m_status = kerr::kOutOfMemory;
  return output;
}
