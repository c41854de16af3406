// Costs of a main-dictionary look-up: CBlockDictionary::Lookup of a stored
// and of an absent word in a dictionary of 30,000 keys written by the
// dictionary writer (fan-out 64, three entries under every tenth key).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/MainDictionaryFolder.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/model/EntryListRef.h"

namespace {

constexpr int kKeys = 30000;

class CDictionaryFixture {
  // First, so that it is made before and freed after the rest.
  CMainDictionaryFolder m_folder;

public:
  CDictionaryFixture() : m_folder(Source()) {
    m_dictionary =
        NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, CPoolString("\\ENGEN"));
    if (m_dictionary == nullptr || m_dictionary->GetError() != 0 ||
        m_dictionary->GetEntryCount() != kKeys)
      std::abort();
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
      const std::string word = BenchWord(static_cast<int>(random() % kKeys));
      m_present.push_back(CPoolString(word.c_str()).Upper());
      m_absent.push_back(CPoolString((word + "9").c_str()).Upper());
    }
  }
  ~CDictionaryFixture() { DeleteObject(m_dictionary); }

  CBlockDictionary* m_dictionary = nullptr;
  std::vector<CPoolString> m_present;
  std::vector<CPoolString> m_absent;

private:
  static std::string Source() {
    std::string source = "%fanout\t64\n";
    for (int i = 0; i < kKeys; ++i) {
      const std::string word = BenchWord(i);
      source += word + "\tNoun\t1\tt" + word + "\t0\t+gender=m\tnote\n";
      if (i % 10 == 0)
        source += word + "\tVerb\t2\tv" + word + "\n" + word + "\tAdjective\t0\ta" + word + "\n";
    }
    return source;
  }
};

CDictionaryFixture& Fixture() {
  static CDictionaryFixture fixture;
  return fixture;
}

void Lookups(benchmark::State& state, const std::vector<CPoolString>& words, bool expected) {
  CDictionaryFixture& fixture = Fixture();
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  size_t i = 0;
  for (auto _ : state) {
    bool found = fixture.m_dictionary->Lookup(words[i], entries);
    if (found != expected)
      state.SkipWithError("unexpected look-up answer");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % words.size();
  }
}

void BM_BlockLookupPresent(benchmark::State& state) {
  Lookups(state, Fixture().m_present, true);
}
BENCHMARK(BM_BlockLookupPresent);

void BM_BlockLookupAbsent(benchmark::State& state) {
  Lookups(state, Fixture().m_absent, false);
}
BENCHMARK(BM_BlockLookupAbsent);

}  // namespace
