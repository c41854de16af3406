// Costs of the lexicon's word look-up (FindEntries) of one word over a main
// dictionary of 30,000 keys written by the dictionary writer: missed (the
// cache emptied before every look-up, so the dictionary list is asked and
// the entries are ranked) and answered from the cache.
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

}  // namespace
