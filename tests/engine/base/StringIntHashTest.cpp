#include "engine/base/StringIntHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/EngineAlloc.h"
#include "platform/Heap.h"

TEST(CStringIntHash, HashFoldsSignedCharactersIntoBuckets) {
  struct Case {
    const char* key;
    uint32_t buckets;
    uint32_t bucket;
  };
  for (auto [key, buckets, bucket] : {Case{"", 4001, 0},
                                      {"a", 4001, 97},
                                      {"a", 10, 7},
                                      {"ab", 4001, 1650},
                                      {"a\xE9", 4001, 1529},       // 97 * 16 - 23
                                      {"\xE9", 4001, 133},         // 0xFFFFFFE9 folded
                                      {"abcdefghij", 4001, 3469},  // top bits folded down
                                      {"mainES", 4001, 933}}) {
    const CStringIntHash table(buckets);
    EXPECT_EQ(table.Hash(key), bucket) << key << " / " << buckets;
  }
}

TEST(CStringIntHash, FirstValueOfAKeyStays) {
  CStringIntHash table(4001);
  EXPECT_EQ(table.Find("rule"), kNone16);
  EXPECT_TRUE(table.Add("rule", 7));
  EXPECT_TRUE(table.Add("rule", 9));
  EXPECT_EQ(table.Find("rule"), 7u);
  EXPECT_EQ(table.GetKeySlotCount(), 1u);
  EXPECT_EQ(table.Find("Rule"), kNone16);
  EXPECT_FALSE(table.Add("", 1));
  EXPECT_EQ(table.Find(""), kNone16);
}

TEST(CStringIntHash, RemovedKeySlotIsReusedFirst) {
  CStringIntHash table(4001);
  table.Add("a", 1);
  table.Add("b", 2);
  table.Add("c", 3);
  EXPECT_TRUE(table.Remove("b"));
  EXPECT_FALSE(table.Remove("b"));
  EXPECT_EQ(table.Find("b"), kNone16);
  EXPECT_TRUE(table.GetKeys().At(1).IsEmpty());

  table.Add("d", 4);
  EXPECT_EQ(table.GetKeySlotCount(), 3u);
  EXPECT_EQ(table.GetKeys().At(1).Compare("d"), kCompareEqual);
  table.Add("e", 5);
  EXPECT_EQ(table.GetKeySlotCount(), 4u);
  for (auto [key, value] : {std::pair{"a", 1u}, {"c", 3u}, {"d", 4u}, {"e", 5u}})
    EXPECT_EQ(table.Find(key), value) << key;
}

// With one bucket every key shares one chain: the head cell 0 and overflow
// cells 1, 2, ...
class OneChain : public ::testing::Test {
protected:
  void SetUp() override {
    for (uint32_t i = 0; i < 4; ++i)
      ASSERT_TRUE(table.Add(keys[i], 10 + i));
    ASSERT_EQ(table.GetCellCount(), 4u);
  }
  void ExpectOnly(std::initializer_list<const char*> present) {
    for (const char* key : keys) {
      const bool wanted = std::find_if(present.begin(), present.end(), [&](const char* p) {
                            return std::string(p) == key;
                          }) != present.end();
      EXPECT_EQ(table.Find(key) != kNone16, wanted) << key;
    }
  }
  CStringIntHash table{1};
  const char* keys[6] = {"a", "b", "c", "d", "e", "f"};
};

TEST_F(OneChain, RemovingFromMiddleEndOrHeadKeepsTheRest) {
  EXPECT_TRUE(table.Remove("b"));
  ExpectOnly({"a", "c", "d"});
  EXPECT_EQ(table.Find("c"), 12u);
  EXPECT_TRUE(table.Remove("d"));
  ExpectOnly({"a", "c"});
  EXPECT_TRUE(table.Remove("a"));
  ExpectOnly({"c"});
  EXPECT_TRUE(table.Remove("c"));
  ExpectOnly({});
  EXPECT_TRUE(table.Add("e", 5));
  EXPECT_EQ(table.Find("e"), 5u);
}

TEST_F(OneChain, FreedOverflowCellsAreReused) {
  table.Remove("b");
  table.Remove("d");
  EXPECT_TRUE(table.Add("e", 14));
  EXPECT_TRUE(table.Add("f", 15));
  EXPECT_EQ(table.GetCellCount(), 4u);
  EXPECT_EQ(table.GetKeySlotCount(), 4u);
  ExpectOnly({"a", "c", "e", "f"});
  EXPECT_EQ(table.Find("f"), 15u);

  EXPECT_TRUE(table.Add("b", 11));
  EXPECT_EQ(table.GetCellCount(), 5u);
  ExpectOnly({"a", "b", "c", "e", "f"});
}

TEST(CStringIntHash, ResetEmptiesTheTable) {
  CStringIntHash table(7);
  table.Add("a", 1);
  table.Add("h", 2);
  table.Reset();
  EXPECT_EQ(table.Find("a"), kNone16);
  EXPECT_EQ(table.GetKeySlotCount(), 0u);
  EXPECT_EQ(table.GetCellCount(), 7u);
  EXPECT_TRUE(table.Add("h", 3));
  EXPECT_EQ(table.Find("h"), 3u);
}

TEST(CStringIntHash, CloneHoldsTheSameKeysAndValues) {
  CStringIntHash table(3);
  for (auto [key, value] : {std::pair{"one", 1u}, {"two", 2u}, {"three", 3u}, {"four", 4u}})
    table.Add(key, value);
  table.Remove("two");
  CStringIntHash* copy = table.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetBucketCount(), 3u);
  for (auto [key, value] : {std::pair{"one", 1u}, {"two", kNone16}, {"three", 3u}, {"four", 4u}})
    EXPECT_EQ(copy->Find(key), value) << key;
  copy->Add("five", 5);
  EXPECT_EQ(table.Find("five"), kNone16);
  DeleteObject(copy);
}

TEST(CStringIntHash, OutOfMemoryEmptiesTheTable) {
  CStringIntHash table(4001);
  table.Add("kept", 1);
  {
    CAllocationFailureScope refuse;
    for (uint32_t i = 0; i < 6 && table.GetError() == kerr::kNone; ++i)
      table.Add(CPoolString::FromULong(i), i);
    EXPECT_EQ(table.Clone(), nullptr);
  }
  EXPECT_EQ(table.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(table.Find("kept"), kNone16);
  EXPECT_EQ(table.GetKeySlotCount(), 0u);

  table.ClearError();
  EXPECT_TRUE(table.Add("again", 2));
  EXPECT_EQ(table.Find("again"), 2u);
}
