// Costs of the lexicon's look-up path: a word asked of a dictionary list
// of three members, the same word answered by the word look-up cache, and a
// count-then-elements query answered by a full query cache.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/QueryCache.h"
#include "engine/lexicon/WordLookupCache.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

namespace {

// Keys of a few thousand words in a sorted map, one entry per key.
class CMapDictionary : public CDictionary {
public:
  explicit CMapDictionary(int salt) : CDictionary(kLanguageEnglish, kLanguageSpanish) {
    for (int i = 0; i < 3000; ++i) {
      const std::string word = "w" + std::to_string(i * 3 + salt);
      m_keys[MakeDictionaryKey(CPoolString(word.c_str()), kLanguageEnglish).GetText()] = word;
    }
  }
  bool Seek(CPoolString word, CLexEntryRef& entries) override {
    auto at = m_keys.lower_bound(word.GetText());
    if (at == m_keys.end())
      return false;
    entries.Reset();
    CDictEntryRef entry;
    const CPoolString text(at->second.c_str());
    entry.CreateWith(text, 1, 0, CFeatureSet(0), CAttrBitSet(), text, CPoolString(), CPoolString());
    entries.AddEntry(entry);
    return true;
  }
  bool FindLongestPrefix(CPoolString, uint32_t&, CLexEntryRef&) override { return false; }
  bool Contains(const CPoolString& word) override { return m_keys.count(word.GetText()) != 0; }
  bool GetNeighbour(int32_t, uint8_t, CLexEntryRef&) override { return false; }

private:
  std::map<std::string, std::string> m_keys;
};

void BM_ListLookupOfThreeMembers(benchmark::State& state) {
  CDictionaryList list(kLanguageEnglish, kLanguageSpanish);
  for (int salt = 0; salt < 3; ++salt)
    list.AddMember(NewObject<CMapDictionary>(salt), CPoolString("M"), kAddAsFurther);
  const CPoolString word("W1500");
  for (auto _ : state) {
    CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
    benchmark::DoNotOptimize(list.Lookup(word, entries));
  }
}
BENCHMARK(BM_ListLookupOfThreeMembers);

void BM_WordLookupCacheHit(benchmark::State& state) {
  CWordLookupCache cache;
  for (int i = 0; i < 200; ++i) {
    CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
    entries.SetSingleEntry(CPoolString("x"));
    const std::string word = "word" + std::to_string(i);
    cache.Add(CPoolString(word.c_str()), false, false, entries);
  }
  const CPoolString word("word117");
  for (auto _ : state) {
    CTranslationRef out;
    benchmark::DoNotOptimize(cache.Find(word, false, false, out));
  }
}
BENCHMARK(BM_WordLookupCacheHit);

void BM_InflectionCacheHitOldest(benchmark::State& state) {
  CInflectionCache cache;
  for (int i = 0; i < 20; ++i) {
    CInflectionCacheEntryRef codes;
    const std::string word = "lemma" + std::to_string(i);
    codes.Create(CPoolString(word.c_str()), 1, kGenderFeminine, kLanguageSpanish, 9);
    cache.Add(codes);
  }
  // Each hit moves the asked record to the newest end, so asking for the
  // oldest one every time walks the whole cache.
  for (auto _ : state) {
    const CInflectionCacheEntryRef& oldest = cache.At(0);
    const CPoolString word = oldest.GetRecord()->m_word;
    CInflectionCacheEntryRef out;
    benchmark::DoNotOptimize(cache.Find(word, 1, kGenderFeminine, kLanguageSpanish, 9, out));
  }
}
BENCHMARK(BM_InflectionCacheHitOldest);

}  // namespace
