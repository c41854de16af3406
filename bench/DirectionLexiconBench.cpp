// Costs of the lexicon's word look-up (FindEntries) of one word over a main
// dictionary of 30,000 keys written by the dictionary writer: missed (the
// cache emptied before every look-up, so the dictionary list is asked and
// the entries are ranked) and answered from the cache.
//
// BM_LookupWordWithPhraseEntries/N: the look-up of a sentence word
// (LookupWord with a definition list, as the sentence look-up makes it) of
// a word that heads N phrase entries (N = 10, 100, 500; common Spanish
// words head hundreds), met again: the readings of the word and the
// phrase definitions the phrase stage reads.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/MainDictionaryFolder.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/lexicon/TranslationTextScanner.h"

namespace {

constexpr int kKeys = 30000;

class CLexiconFixture {
  // First, so that it is made before and freed after the rest.
  CMainDictionaryFolder m_folder;

public:
  CLexiconFixture() : m_folder(Source()) {
    m_list = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
    auto* main =
        NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, CPoolString("\\ENGEN"));
    if (m_list == nullptr || main == nullptr || main->GetError() != 0 ||
        !m_list->AddMember(main, CPoolString("ENGEN"), kAddAsMain))
      std::abort();
    CDirectionLexicon::Create(m_lexicon, &m_files, kLanguageEnglish, kLanguageSpanish, m_list);
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i)
      m_words.push_back(CPoolString(BenchWord(static_cast<int>(random() % kKeys)).c_str()));
  }
  ~CLexiconFixture() {
    m_lexicon.Release();
    DeleteObject(m_list);
  }

  CDirectionLexicon* Lexicon() { return static_cast<CDirectionLexicon*>(m_lexicon.GetLexicon()); }

  // The word with that many phrase entries (see Source).
  static CPoolString PhraseWord(int64_t phrases) {
    return CPoolString(BenchWord(static_cast<int>(phrases)).c_str());
  }

  CLexiconDataFileTable m_files;
  CDictionaryList* m_list = nullptr;
  CLexiconRef m_lexicon;
  std::vector<CPoolString> m_words;

private:
  static std::string Source() {
    std::string source = "%fanout\t64\n";
    for (int i = 0; i < kKeys; ++i) {
      const std::string word = BenchWord(i);
      source += word + "\tNoun\t1\tt" + word + "\n";
      if (i % 10 == 0)
        source += word + "\tVerb\t2\tv" + word + "\n";
      // Word N of 10, 100 and 500 heads N phrase entries "word other".
      if (i == 10 || i == 100 || i == 500)
        for (int k = 0; k < i; ++k)
          source += word + "\tNoun\t1\tp" + word + " " + BenchWord(k + 1000) + "\t0\t\t\t~ " +
                    BenchWord(k + 1000) + "\n";
    }
    return source;
  }
};

CLexiconFixture& Fixture() {
  static CLexiconFixture fixture;
  return fixture;
}

void BM_FindEntriesMissed(benchmark::State& state) {
  CLexiconFixture& fixture = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    fixture.Lexicon()->GetCache().Clear();
    const bool found = fixture.m_lexicon.FindEntries(fixture.m_words[i]);
    if (!found)
      state.SkipWithError("a stored word was not found");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % fixture.m_words.size();
  }
}
BENCHMARK(BM_FindEntriesMissed);

void BM_FindEntriesHit(benchmark::State& state) {
  CLexiconFixture& fixture = Fixture();
  const CPoolString& word = fixture.m_words[0];
  fixture.m_lexicon.FindEntries(word);
  for (auto _ : state) {
    const bool found = fixture.m_lexicon.FindEntries(word);
    if (!found)
      state.SkipWithError("a stored word was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindEntriesHit);

void BM_LookupWordWithPhraseEntries(benchmark::State& state) {
  CLexiconFixture& fixture = Fixture();
  const CPoolString word = CLexiconFixture::PhraseWord(state.range(0));
  for (auto _ : state) {
    CDefEntryListRef definitions;
    const CWordRef found = fixture.m_lexicon.LookupWord(word, false, &definitions);
    if (definitions.GetCount() != static_cast<uint32_t>(state.range(0)))
      state.SkipWithError("the phrase entries were not all found");
    benchmark::DoNotOptimize(found.IsEmpty());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LookupWordWithPhraseEntries)->Arg(10)->Arg(100)->Arg(500);

}  // namespace
