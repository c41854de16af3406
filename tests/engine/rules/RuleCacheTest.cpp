#include "engine/rules/RuleCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;

std::string Text(const CPoolString& text) {
  return text.GetText();
}

// A loaded procedure of one Return.
CRuleProcedureRef LoadedProcedure() {
  CRuleProcedureRef ref = CRuleProcedureRef::Create();
  EXPECT_TRUE(ref->LoadImage(Block({0x11, 0x71, 0x71, 0x71, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x01, 0x00, 0xC1})));
  return ref;
}

CKeyedRuleList ListOf(std::initializer_list<const char*> keys) {
  CKeyedRuleList list;
  uint32_t stage = 1;
  for (const char* key : keys)
    list.Append(CKeyedRuleEntry{CPoolString(key), stage++});
  return list;
}

}  // namespace

TEST(RuleCacheKey, IsTheNameAndTheTwoLanguageLetters) {
  EXPECT_EQ(Text(RuleCacheKey(CPoolString("main"), kEnglish, kSpanish)), "mainES");
  EXPECT_EQ(Text(RuleCacheKey(CPoolString("main"), kSpanish, kEnglish)), "mainSE");
  EXPECT_EQ(Text(RuleCacheKey(CPoolString("main"), 1002, 999)), "main  ");
}

TEST(CRulesetCache, SharesProceduresByNameAndDirection) {
  CRulesetCache cache;
  const CRuleProcedureRef forward = LoadedProcedure();
  const CRuleProcedureRef backward = LoadedProcedure();
  EXPECT_FALSE(cache.Contains(CPoolString("main"), kEnglish, kSpanish));
  ASSERT_TRUE(cache.Add(CPoolString("main"), forward, kEnglish, kSpanish, 3));
  ASSERT_TRUE(cache.Add(CPoolString("main"), backward, kSpanish, kEnglish, 3));
  EXPECT_EQ(cache.GetCount(), 2u);
  EXPECT_EQ(cache.GetGeneration(), 3u);

  EXPECT_TRUE(cache.Contains(CPoolString("main"), kEnglish, kSpanish));
  const CRuleProcedureRef got = cache.Get(CPoolString("main"), kEnglish, kSpanish);
  EXPECT_EQ(got.Get(), forward.Get());
  EXPECT_EQ(forward->GetReferenceCount(), 3u);  // ours, the cache's, got
  EXPECT_EQ(cache.Get(CPoolString("main"), kSpanish, kEnglish).Get(), backward.Get());
  EXPECT_FALSE(cache.Contains(CPoolString("Main"), kEnglish, kSpanish));
}

TEST(CRulesetCache, NameNeverAddedAnswersAnEmptyReferenceWithoutError) {
  CRulesetCache cache;
  const CRuleProcedureRef got = cache.Get(CPoolString("np"), kEnglish, kSpanish);
  EXPECT_TRUE(got.IsEmpty());
  EXPECT_EQ(got.GetError(), 0);
  EXPECT_EQ(cache.GetError(), 0);
}

TEST(CRulesetCache, AHigherGenerationClearsAndTheNextAddTakesIt) {
  CRulesetCache cache;
  const CRuleProcedureRef procedure = LoadedProcedure();
  ASSERT_TRUE(cache.Add(CPoolString("main"), procedure, kEnglish, kSpanish, 5));
  for (uint32_t same : {0u, 4u, 5u}) {
    cache.CheckGeneration(same);
    EXPECT_TRUE(cache.Contains(CPoolString("main"), kEnglish, kSpanish)) << same;
    EXPECT_EQ(cache.GetGeneration(), 5u);
  }

  cache.CheckGeneration(6);
  EXPECT_FALSE(cache.Contains(CPoolString("main"), kEnglish, kSpanish));
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_EQ(cache.GetGeneration(), 0u);
  EXPECT_EQ(procedure->GetReferenceCount(), 1u);  // the cache let go

  ASSERT_TRUE(cache.Add(CPoolString("main"), procedure, kEnglish, kSpanish, 6));
  EXPECT_EQ(cache.GetGeneration(), 6u);
  cache.CheckGeneration(6);
  EXPECT_TRUE(cache.Contains(CPoolString("main"), kEnglish, kSpanish));
}

TEST(CRulesetCache, AddingForAHigherGenerationDropsTheOlderRecords) {
  CRulesetCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("np"), LoadedProcedure(), kEnglish, kSpanish, 1));
  ASSERT_TRUE(cache.Add(CPoolString("vp"), LoadedProcedure(), kEnglish, kSpanish, 2));
  EXPECT_FALSE(cache.Contains(CPoolString("np"), kEnglish, kSpanish));
  EXPECT_TRUE(cache.Contains(CPoolString("vp"), kEnglish, kSpanish));
  EXPECT_EQ(cache.GetCount(), 1u);
}

TEST(CRulesetCache, AddingAKeyAgainReplacesItsProcedure) {
  CRulesetCache cache;
  const CRuleProcedureRef first = LoadedProcedure();
  const CRuleProcedureRef second = LoadedProcedure();
  ASSERT_TRUE(cache.Add(CPoolString("np"), first, kEnglish, kSpanish, 1));
  ASSERT_TRUE(cache.Add(CPoolString("np"), second, kEnglish, kSpanish, 1));
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_EQ(cache.Get(CPoolString("np"), kEnglish, kSpanish).Get(), second.Get());
  EXPECT_EQ(first->GetReferenceCount(), 1u);
}

TEST(CRulesetCache, RefusesProceduresThatFailedToLoad) {
  CRulesetCache cache;
  CRuleProcedureRef damaged = CRuleProcedureRef::Create();
  EXPECT_FALSE(damaged->LoadImage(
      Block({0x11, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xC1, 0xC1})));
  ASSERT_EQ(damaged->GetError(), kerr::kDamagedImage);
  EXPECT_FALSE(cache.Add(CPoolString("np"), damaged, kEnglish, kSpanish, 1));
  EXPECT_FALSE(cache.Add(CPoolString("np"), CRuleProcedureRef(), kEnglish, kSpanish, 1));
  EXPECT_FALSE(cache.Contains(CPoolString("np"), kEnglish, kSpanish));
  EXPECT_EQ(cache.GetCount(), 0u);
}

TEST(CRulesetCache, ClearingKeepsProceduresThatFramesStillHold) {
  CRulesetCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("main"), LoadedProcedure(), kEnglish, kSpanish, 1));
  const CRuleProcedureRef running = cache.Get(CPoolString("main"), kEnglish, kSpanish);
  cache.Clear();
  ASSERT_FALSE(running.IsEmpty());
  EXPECT_EQ(running->GetReferenceCount(), 1u);
  EXPECT_EQ(running->GetCodeLength(), 1u);
}

TEST(CRulesetCache, AFailedAddLeavesTheCacheEmptyAndUsable) {
  CRulesetCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("a"), LoadedProcedure(), kEnglish, kSpanish, 1));
  const CRuleProcedureRef procedure = LoadedProcedure();
  {
    CAllocationFailureScope refuse;
    bool added = true;
    // The record array has room for a few records; fill until it must grow.
    for (int i = 0; i < 8 && added; ++i)
      added = cache.Add(CPoolString(std::string(1, static_cast<char>('b' + i)).c_str()), procedure,
                        kEnglish, kSpanish, 1);
    EXPECT_FALSE(added);
  }
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_FALSE(cache.Contains(CPoolString("a"), kEnglish, kSpanish));
  EXPECT_TRUE(cache.Add(CPoolString("a"), procedure, kEnglish, kSpanish, 1));
  EXPECT_TRUE(cache.Contains(CPoolString("a"), kEnglish, kSpanish));
}

TEST(CKeyedRuleCache, StoresAndAnswersCopiesOfLists) {
  CKeyedRuleCache cache;
  CKeyedRuleList list = ListOf({"r1", "r2"});
  ASSERT_TRUE(cache.Add(CPoolString("HOUSE"), list, kEnglish, kSpanish, 2));
  list.Append(CKeyedRuleEntry{CPoolString("r3"), 3});

  CKeyedRuleList got = cache.Get(CPoolString("HOUSE"), kEnglish, kSpanish);
  ASSERT_EQ(got.GetCount(), 2u);
  EXPECT_EQ(Text(got.At(1).ruleKey), "r2");
  EXPECT_EQ(got.At(1).stage, 2u);
  got.RemoveAt(0);
  EXPECT_EQ(cache.Get(CPoolString("HOUSE"), kEnglish, kSpanish).GetCount(), 2u);

  EXPECT_FALSE(cache.Contains(CPoolString("HOUSE"), kSpanish, kEnglish));
  EXPECT_EQ(cache.Get(CPoolString("CASA"), kEnglish, kSpanish).GetCount(), 0u);
}

TEST(CKeyedRuleCache, FollowsTheStoreGeneration) {
  CKeyedRuleCache cache;
  ASSERT_TRUE(cache.Add(CPoolString("HOUSE"), ListOf({"r1"}), kEnglish, kSpanish, 2));
  cache.CheckGeneration(2);
  EXPECT_TRUE(cache.Contains(CPoolString("HOUSE"), kEnglish, kSpanish));
  cache.CheckGeneration(3);
  EXPECT_FALSE(cache.Contains(CPoolString("HOUSE"), kEnglish, kSpanish));
  EXPECT_EQ(cache.GetGeneration(), 0u);
  ASSERT_TRUE(cache.Add(CPoolString("HOUSE"), ListOf({"r9"}), kEnglish, kSpanish, 3));
  EXPECT_EQ(Text(cache.Get(CPoolString("HOUSE"), kEnglish, kSpanish).At(0).ruleKey), "r9");
  EXPECT_EQ(cache.GetGeneration(), 3u);
}

TEST(CKeyedRuleCache, RefusesAListThatLostItsEntries) {
  CKeyedRuleCache cache;
  CKeyedRuleList failed = ListOf({"r1"});
  failed.SetError(kerr::kOutOfMemory);
  EXPECT_FALSE(cache.Add(CPoolString("HOUSE"), failed, kEnglish, kSpanish, 1));
  EXPECT_EQ(cache.GetCount(), 0u);
}
