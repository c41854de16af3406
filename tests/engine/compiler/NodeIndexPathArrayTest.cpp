#include "engine/compiler/NodeIndexPathArray.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/TupleBuilders.h"

TEST(CNodeIndexPathArray, IndexOfCountsInPathOrder) {
  CNodeIndexPathArray array;
  array.AddUnique(Path({1, 2}), 0);
  array.AddUnique(Path({1, 1}), 1);
  struct Case {
    CNodeIndexPath path;
    uint32_t index;
  };
  for (const Case& c : {Case{Path({1, 1}), 0},
                        {Path({1, 2}), 1},
                        {Path({1, 3}), 65535},
                        {Path({1}), 65535},
                        {Path({1, 1, 1}), 65535}})
    EXPECT_EQ(array.IndexOf(c.path), c.index) << c.path.ToText().GetText();
  EXPECT_TRUE(array.Contains(Path({1, 2})));
  EXPECT_FALSE(array.Contains(Path({1, 3})));
  EXPECT_TRUE(array.GetPath(5).Equals(CNodeIndexPath()));
  EXPECT_EQ(array.GetOptionalMark(Path({1, 1})), 1);
}

TEST(CNodeIndexPathArray, EmptyArrayAnswersZeroButContainsNothing) {
  CNodeIndexPathArray array;
  EXPECT_EQ(array.IndexOf(Path({1})), 0u);
  EXPECT_FALSE(array.Contains(Path({1})));
}

TEST(CNodeIndexPathArray, SecondAdditionKeepsTheFirstMarks) {
  CNodeIndexPathArray array;
  array.AddUnique(Path({1, 3}), 1);
  array.AddUnique(Path({1, 3}), 0);
  EXPECT_EQ(array.GetCount(), 1u);
  EXPECT_EQ(array.GetOptionalMark(Path({1, 3})), 1);
  array.SetProductionMark(0, 1);
  array.SetProductionMark(4, 1);
  EXPECT_EQ(array.GetProductionMark(0), 1);
  EXPECT_EQ(array.GetProductionMark(4), 0);
}

TEST(CNodeIndexPathArray, SortMovesTheMarksAlong) {
  CNodeIndexPathArray array;
  array.AddUnique(Path({1, 10}), 1);
  array.AddUnique(Path({1, 9}), 0);
  array.AddUnique(Path({1}), 0);
  array.SetProductionMark(0, 7);  // 1.10, still unsorted
  array.Sort();
  EXPECT_EQ(array.GetPath(0).ToText().GetText(), std::string("1"));
  EXPECT_EQ(array.GetPath(2).ToText().GetText(), std::string("1.10"));
  EXPECT_EQ(array.GetProductionMark(2), 7);
  EXPECT_EQ(array.GetOptionalMark(Path({1, 10})), 1);
}

TEST(CNodeIndexPathArray, RefusedAllocationEmptiesTheArray) {
  CNodeIndexPathArray array;
  array.AddUnique(Path({1, 1}), 0);
  {
    CAllocationFailureScope refuse;
    for (uint8_t i = 2; i < 30; ++i)
      array.AddUnique(Path({1, i}), 0);
  }
  EXPECT_EQ(array.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(array.GetCount(), 0u);
}
