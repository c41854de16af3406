#include "engine/lexicon/WordLookupCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/lexicon/DictionaryList.h"
#include "platform/Heap.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

using Words = std::vector<std::string>;

CTranslationRef ListOf(const std::string& headword) {
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  entries.AddEntry(MakeTestEntry(headword));
  return entries;
}

bool Hits(CWordLookupCache& cache, const std::string& word, bool optionA = false) {
  CTranslationRef out;
  return cache.Find(CPoolString(word.c_str()), optionA, false, out);
}

TEST(CWordLookupCache, KeysAreTheWordAndOneDigitPerOption) {
  EXPECT_STREQ(CWordLookupCache::MakeKey(CPoolString("Run"), true, false).GetText(), "Run01");
  EXPECT_STREQ(CWordLookupCache::MakeKey(CPoolString("Run"), false, true).GetText(), "Run10");
  EXPECT_STREQ(CWordLookupCache::MakeKey(CPoolString(), false, false).GetText(), "11");
}

TEST(CWordLookupCache, FindOnAnEmptyCacheLeavesTheEntriesAlone) {
  CWordLookupCache cache;
  CTranslationRef entries = ListOf("mine");
  EXPECT_FALSE(cache.Find(CPoolString("run"), false, false, entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"mine"}));
}

TEST(CWordLookupCache, EachOptionAndEveryCaseIsAKeyOfItsOwn) {
  CWordLookupCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("run"), true, false, ListOf("run")));
  EXPECT_FALSE(Hits(cache, "run", false));
  EXPECT_FALSE(Hits(cache, "Run", true));
  EXPECT_FALSE(Hits(cache, "RUN", true));
  CTranslationRef out;
  EXPECT_TRUE(cache.Find(CPoolString("run"), true, false, out));
  EXPECT_EQ(HeadwordsOf(out), (Words{"run"}));
  EXPECT_FALSE(cache.Find(CPoolString("run"), true, true, out));
}

TEST(CWordLookupCache, TheLeastRecentlyUsedItemGivesWay) {
  CWordLookupCache cache;
  for (int i = 1; i <= 200; ++i) {
    const std::string key = "k" + std::to_string(i);
    ASSERT_TRUE(cache.Add(CPoolString(key.c_str()), false, false, ListOf(key)));
  }
  EXPECT_EQ(cache.GetUsedCount(), 200u);
  ASSERT_TRUE(Hits(cache, "k1"));
  ASSERT_TRUE(cache.Add(CPoolString("k201"), false, false, ListOf("k201")));
  EXPECT_FALSE(Hits(cache, "k2"));
  EXPECT_TRUE(Hits(cache, "k1"));
  EXPECT_TRUE(Hits(cache, "k3"));
  EXPECT_TRUE(Hits(cache, "k201"));
}

TEST(CWordLookupCache, ACachedAnswerOutlivesChangesOfTheCallersList) {
  CWordLookupCache cache;
  CTranslationRef found = ListOf("house");
  ASSERT_TRUE(cache.Add(CPoolString("house"), false, false, found));
  found.AddEntry(MakeTestEntry("House"));  // unshares first
  EXPECT_EQ(found.GetCount(), 2u);

  CTranslationRef out;
  ASSERT_TRUE(cache.Find(CPoolString("house"), false, false, out));
  EXPECT_EQ(HeadwordsOf(out), (Words{"house"}));
  out.Reset();
  CTranslationRef again;
  ASSERT_TRUE(cache.Find(CPoolString("house"), false, false, again));
  EXPECT_EQ(HeadwordsOf(again), (Words{"house"}));
  // The answer shares the cached list.
  CTranslationRef third;
  ASSERT_TRUE(cache.Find(CPoolString("house"), false, false, third));
  EXPECT_EQ(third.GetList(), again.GetList());
}

TEST(CWordLookupCache, AddOfACachedKeyTakesTheNewAnswer) {
  CWordLookupCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("bank"), false, false, ListOf("bank")));
  ASSERT_TRUE(cache.Add(CPoolString("bank"), false, false, ListOf("Bank")));
  EXPECT_EQ(cache.GetUsedCount(), 1u);
  CTranslationRef out;
  ASSERT_TRUE(cache.Find(CPoolString("bank"), false, false, out));
  EXPECT_EQ(HeadwordsOf(out), (Words{"Bank"}));
}

TEST(CWordLookupCache, ClearMakesEveryFindMissAndAddWorksAgain) {
  CWordLookupCache cache;
  cache.Add(CPoolString("a"), false, false, ListOf("a"));
  cache.Clear();
  EXPECT_FALSE(Hits(cache, "a"));
  ASSERT_TRUE(cache.Add(CPoolString("a"), false, false, ListOf("a")));
  EXPECT_TRUE(Hits(cache, "a"));
}

TEST(CWordLookupCache, AnAddThatRunsOutOfMemoryStoresNothing) {
  CWordLookupCache cache;
  const CTranslationRef entries = ListOf("a");
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(cache.Add(CPoolString("a"), false, false, entries));
  }
  EXPECT_FALSE(Hits(cache, "a"));
  EXPECT_TRUE(cache.Add(CPoolString("a"), false, false, entries));
}

TEST(CWordLookupCache, AChangedDictionaryListEmptiesTheCache) {
  CDictionaryList list(kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(
      list.AddMember(NewObject<CMemberDictionary>(Words{"cat"}), CPoolString("A"), kAddAsMain));
  CWordLookupCache cache;
  cache.MatchChangeCount(list.GetChangeCount());
  cache.Add(CPoolString("cat"), false, false, ListOf("cat"));
  cache.MatchChangeCount(list.GetChangeCount());
  EXPECT_TRUE(Hits(cache, "cat"));

  CDictionaryStateArray order;
  order.Append(CDictionaryState{0, 0});
  ASSERT_TRUE(list.SetOrder(order));
  cache.MatchChangeCount(list.GetChangeCount());
  EXPECT_FALSE(Hits(cache, "cat"));
}

}  // namespace
