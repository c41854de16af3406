#include "engine/lexicon/PhraseScanCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/TranslationTextScanner.h"

namespace {

constexpr uint8_t kNoun = 1;

CPhraseScan* Get(CPhraseScanCache& cache, const char* headword, uint8_t flag, const char* label,
                 const char* base) {
  return cache.Get(kLanguageEnglish, CPoolString(headword), kNoun, flag, CPoolString(label),
                   CPoolString(base));
}

std::string Items(const CPhraseScan& scan) {
  std::string items;
  for (uint32_t i = 0; i < scan.GetItemCount(); ++i)
    items += (items.empty() ? "" : "|") + std::string(scan.GetItem(i).GetText()) +
             (scan.IsItemMarked(i) ? "*" : "");
  return items;
}

TEST(PhraseScanCache, AnEntryMetAgainSharesItsScan) {
  CPhraseScanCache cache;
  CPhraseDefinition first(Get(cache, "post", 0, "~ office*", "oficina de correos"));
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_STREQ(first.GetScan()->GetJoined().GetText(), "post office");
  EXPECT_EQ(Items(*first.GetScan()), "post|office*");
  EXPECT_EQ(first.GetSourceCount(), 2);
  EXPECT_EQ(first.GetHeadwordIndex(), 0);
  EXPECT_STREQ(first.GetText().GetText(), "~ office*:oficina de correos;");

  CPhraseDefinition again(Get(cache, "post", 0, "~ office*", "oficina de correos"));
  EXPECT_EQ(again.GetScan(), first.GetScan());
  EXPECT_EQ(cache.GetUsedCount(), 1u);
  // Any field of the key makes another scan.
  CPhraseDefinition flagged(Get(cache, "post", 1, "~ office*", "oficina de correos"));
  CPhraseDefinition other(Get(cache, "post", 0, "~ office*", "correos"));
  CPhraseDefinition split(Get(cache, "pos", 0, "t~ office*", "oficina de correos"));
  EXPECT_NE(flagged.GetScan(), first.GetScan());
  EXPECT_NE(other.GetScan(), first.GetScan());
  EXPECT_NE(split.GetScan(), first.GetScan());
  EXPECT_EQ(cache.GetUsedCount(), 4u);
}

TEST(PhraseScanCache, EmptiedWhenTheDictionariesChangeOrItIsFull) {
  CPhraseScanCache cache(2);
  cache.MatchChangeCount(1, 0);
  CPhraseDefinition held(Get(cache, "as", 0, "~ soon ~", "en cuanto"));
  cache.MatchChangeCount(1, 0);
  EXPECT_EQ(cache.GetUsedCount(), 1u);
  cache.MatchChangeCount(2, 0);
  EXPECT_EQ(cache.GetUsedCount(), 0u);
  // A scan still held by a definition outlives the cache's copy.
  EXPECT_EQ(Items(*held.GetScan()), "as|soon|as");
  CPhraseDefinition fresh(Get(cache, "as", 0, "~ soon ~", "en cuanto"));
  EXPECT_NE(fresh.GetScan(), held.GetScan());
  cache.MatchChangeCount(2, 5);
  EXPECT_EQ(cache.GetUsedCount(), 0u);

  CPhraseDefinition a(Get(cache, "a", 0, "~ b", "x"));
  CPhraseDefinition b(Get(cache, "b", 0, "~ c", "y"));
  EXPECT_EQ(cache.GetUsedCount(), 2u);
  CPhraseDefinition c(Get(cache, "c", 0, "~ d", "z"));
  EXPECT_EQ(cache.GetUsedCount(), 1u);
  EXPECT_EQ(Items(*a.GetScan()), "a|b");
}

TEST(PhraseScanCache, AReadyScannerKeepsItsWord) {
  CWordRef word;
  word.SetLiteral(CPoolString("as soon as"), kNoun, false, CPoolString("en cuanto"),
                  kLanguageEnglish, kLanguageSpanish);
  CDefEntryListRef definitions;
  definitions.AddScanned(CTranslationTextScanner(kLanguageEnglish, CPoolString("as"), kNoun, 0,
                                                 CPoolString("~ soon ~:en cuanto"), word, 0));
  ASSERT_EQ(definitions.GetCount(), 1u);
  EXPECT_EQ(Items(*definitions.At(0).GetScan()), "as|soon|as");
  EXPECT_STREQ(definitions.At(0).GetWord().Describe(false).GetText(),
               word.Describe(false).GetText());
  EXPECT_TRUE(definitions.At(1).IsEmpty());
  EXPECT_TRUE(definitions.At(1).GetWord().IsEmpty());
}

}  // namespace
