// Word positions, source word numbering and the alignment tables of a
// sentence and of a whole text, over a session that carries every source
// word over unchanged: the cost of the alignment itself, without any
// translation.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/api/WordAlignment.h"

namespace {

class CNoPeriodWords : public CWordPeriodTest {
public:
  bool KnowsWithPeriod(const CPoolString&) override { return false; }
};

std::string Sentence(int words) {
  std::string text;
  for (int i = 0; i < words; ++i)
    text += i % 3 == 0 ? "house " : i % 3 == 1 ? "a " : "white ";
  text += "end.";
  return text;
}

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

class CCopySession : public CAlignmentSession {
public:
  CStringPairListRef SplitWords(const CPoolString& text) override {
    CNoPeriodWords test;
    return ::SplitWords(text, CPoolString(), CPoolString(), test);
  }
  CPoolString TranslateWords(const CStringPairListRef& sourceWords,
                             CStringPairListRef& outputWords) override {
    CPoolString output;
    for (uint32_t i = 0; i < sourceWords.GetCount(); ++i) {
      outputWords.AppendPair(sourceWords.GetFirst(i), sourceWords.GetSecond(i));
      if (i != 0)
        output.AppendChar(' ');
      output.Append(sourceWords.GetFirst(i));
    }
    return output;
  }
};

class CCopySlots : public CAlignmentSlots {
public:
  uint32_t SplitSentences(const char16_t* text, uint32_t* positions, uint32_t* capacity) override {
    uint32_t count = 0;
    uint32_t start = 0;
    uint32_t i = 0;
    for (; text[i] != 0; ++i) {
      if (text[i] == u'.' && count + 2 <= *capacity) {
        positions[count++] = start;
        positions[count++] = i + 1 - start;
        start = i + 1;
      }
    }
    *capacity = count;
    return count != 0 ? kAnswerDone : kAnswerBufferTooSmall;
  }
  uint32_t TranslateSentenceWithAlignment(const char16_t* text, char16_t* result,
                                          uint32_t* capacity, uint32_t* sourcePositions,
                                          uint32_t* sourceCapacity, uint32_t* targetPositions,
                                          uint32_t* targetCapacity, uint32_t* links,
                                          uint32_t* linkCapacity, uint32_t*, uint32_t*,
                                          uint32_t*) override {
    return CSentenceAlignment::Translate(session, text, result, capacity, sourcePositions,
                                         sourceCapacity, targetPositions, targetCapacity, links,
                                         linkCapacity);
  }
  CCopySession session;
};

void BM_SentenceAlignment(benchmark::State& state) {
  const std::u16string text = Wide(Sentence(static_cast<int>(state.range(0))));
  CCopySession session;
  std::u16string result(4096, u' ');
  uint32_t lists[3][1024];
  for (auto _ : state) {
    uint32_t capacity = 4096, source = 1024, target = 1024, links = 1024;
    benchmark::DoNotOptimize(CSentenceAlignment::Translate(session, text.c_str(), result.data(),
                                                           &capacity, lists[0], &source, lists[1],
                                                           &target, lists[2], &links));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SentenceAlignment)->Arg(10)->Arg(100)->Arg(400);

void BM_TextAlignment(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i)
    text += Sentence(20) + " ";
  const std::u16string wide = Wide(text);
  CCopySlots slots;
  std::u16string result(61440, u' ');
  static uint32_t lists[3][10240];
  for (auto _ : state) {
    uint32_t capacity = 61440, source = 10240, target = 10240, links = 10240;
    benchmark::DoNotOptimize(CTextAlignment::Translate(slots, true, wide.c_str(), result.data(),
                                                       &capacity, lists[0], &source, lists[1],
                                                       &target, lists[2], &links));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextAlignment)->Arg(1)->Arg(10)->Arg(100);

void BM_WordPositions(benchmark::State& state) {
  const std::string text = Sentence(static_cast<int>(state.range(0)));
  CNoPeriodWords test;
  const CStringPairListRef words =
      SplitWords(CPoolString(text.c_str()), CPoolString(), CPoolString(), test);
  const CWideString wide(text.c_str());
  static uint32_t positions[4096];
  for (auto _ : state) {
    uint32_t capacity = 4096;
    benchmark::DoNotOptimize(DeliverWordPositions(wide, words, positions, &capacity));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WordPositions)->Arg(10)->Arg(400);

}  // namespace
