#include "app/ui/RangeArray.h"

#include <gtest/gtest.h>

#include "platform/Heap.h"

TEST(CRangeArray, GrowsByAnEighthHeldBetweenFourAnd1024) {
  struct Case {
    int32_t from, to, capacity;
  };
  for (const Case c : {Case{40, 41, 45}, Case{10, 11, 14}, Case{10000, 10001, 11024}, Case{5, 100, 100}}) {
    CRangeArray array;
    ASSERT_TRUE(array.SetSize(c.from));
    EXPECT_EQ(array.GetCapacity(), c.from);
    ASSERT_TRUE(array.SetSize(c.to));
    EXPECT_EQ(array.GetSize(), c.to) << c.from;
    EXPECT_EQ(array.GetCapacity(), c.capacity) << c.from;
  }
  CRangeArray stepped;
  ASSERT_TRUE(stepped.SetSize(10, 3));
  ASSERT_TRUE(stepped.SetSize(11));
  EXPECT_EQ(stepped.GetCapacity(), 13);
  EXPECT_EQ(stepped.GetGrowStep(), 3);
}

TEST(CRangeArray, ShrinkingKeepsTheBlockAndRegrowthZeroes) {
  CRangeArray array;
  for (int32_t i = 0; i < 8; ++i)
    ASSERT_EQ(array.Add({i, i + 1}), i);
  const int32_t capacity = array.GetCapacity();
  ASSERT_TRUE(array.SetSize(2));
  EXPECT_EQ(array.GetCapacity(), capacity);
  ASSERT_TRUE(array.SetSize(5));
  EXPECT_EQ(array.GetAt(1).start, 1);
  EXPECT_EQ(array.GetAt(2).start, 0);
  EXPECT_EQ(array.GetAt(4).end, 0);
  ASSERT_TRUE(array.FreeExtra());
  EXPECT_EQ(array.GetCapacity(), 5);
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(CRangeArray, InsertRemoveAppendAndCopyKeepTheOrder) {
  CRangeArray array;
  array.Add({1, 2});
  array.Add({5, 6});
  ASSERT_TRUE(array.InsertAt(1, TextRange{3, 4}, 2));
  ASSERT_TRUE(array.InsertAt(6, TextRange{9, 9}));  // past the end: grown with zeros first
  ASSERT_EQ(array.GetSize(), 7);
  const int32_t starts[] = {1, 3, 3, 5, 0, 0, 9};
  for (int32_t i = 0; i < 7; ++i)
    EXPECT_EQ(array.GetAt(i).start, starts[i]) << i;
  array.RemoveAt(1, 2);
  EXPECT_EQ(array.GetSize(), 5);
  EXPECT_EQ(array.GetAt(1).start, 5);
  ASSERT_TRUE(array.InsertAt(0, array));  // itself, at the front
  EXPECT_EQ(array.GetSize(), 10);
  EXPECT_EQ(array.GetAt(5).start, 1);
  CRangeArray copy;
  ASSERT_TRUE(copy.Copy(array));
  EXPECT_EQ(copy.Append(array), 10);
  EXPECT_EQ(copy.GetSize(), 20);
  EXPECT_EQ(copy.GetAt(19).start, 9);
}

TEST(CRangeArray, ASizeTooLargeOrMemoryRefusedLeavesTheArray) {
  CRangeArray array;
  array.Add({7, 8});
  EXPECT_FALSE(array.SetSize(0x20000000));  // 4 GiB of ranges
  EXPECT_FALSE(array.SetSize(-1));
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(array.SetSize(100));
    EXPECT_EQ(array.Add({1, 1}), -1);
  }
  ASSERT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array.GetAt(0).start, 7);
}
