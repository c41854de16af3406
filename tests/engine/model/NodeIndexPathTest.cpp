#include "engine/model/NodeIndexPath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

CNodeIndexPath Path(std::initializer_list<uint8_t> indexes) {
  CNodeIndexPath path;
  path.Clear();
  for (uint8_t index : indexes)
    path.Append(index);
  return path;
}

std::string Text(const CNodeIndexPath& path) {
  return path.ToText().GetText();
}

}  // namespace

TEST(CNodeIndexPath, NewPathIsTheRootAndWalksAPattern) {
  CNodeIndexPath path;
  EXPECT_EQ(Text(path), "1");
  path.Append(2);
  path.Append(3);
  EXPECT_EQ(Text(path), "1.2.3");
  path.IncrementLast();
  EXPECT_EQ(Text(path), "1.2.4");
  path.RemoveLast();
  path.RemoveLast();
  path.RemoveLast();
  EXPECT_EQ(Text(path), "1");
  EXPECT_TRUE(path.Equals(CNodeIndexPath()));
  path.SetRoot(7);
  EXPECT_EQ(Text(path), "7");
  path.Clear();
  EXPECT_EQ(Text(path), "");
}

TEST(CNodeIndexPath, HoldsAtMostFortyEightIndexes) {
  CNodeIndexPath path;
  for (int i = 0; i < 60; ++i)
    path.Append(9);
  EXPECT_EQ(path.GetCount(), CNodeIndexPath::kMaxIndexes);
  EXPECT_EQ(path.GetIndex(47), 9);
  EXPECT_EQ(path.GetIndex(48), 0);
}

TEST(CNodeIndexPath, IncrementWrapsAtTwoHundredFiftySix) {
  CNodeIndexPath path = Path({1, 255});
  path.IncrementLast();
  EXPECT_EQ(Text(path), "1.0");
}

TEST(CNodeIndexPath, SortsIndexByIndexAndPrefixFirst) {
  struct Case {
    CNodeIndexPath a, b;
    int order;
  };
  const Case cases[] = {
      {Path({1}), Path({1, 1}), -1},       {Path({1, 1}), Path({1, 1, 2}), -1},
      {Path({1, 1, 2}), Path({1, 2}), -1}, {Path({1, 9}), Path({1, 10}), -1},
      {Path({1, 2}), Path({1, 2}), 0},     {Path({2}), Path({1, 200}), 1},
      {Path({1, 200}), Path({1, 20}), 1},  {Path({}), Path({1}), -1},
  };
  for (const Case& c : cases) {
    const std::string pair = Text(c.a) + " vs " + Text(c.b);
    EXPECT_EQ(c.a.Compare(c.b), c.order) << pair;
    EXPECT_EQ(c.b.Compare(c.a), -c.order) << pair;
    EXPECT_EQ(c.a.IsAtMost(c.b), c.order <= 0) << pair;
    EXPECT_EQ(c.a.IsAtLeast(c.b), c.order >= 0) << pair;
    EXPECT_EQ(c.a.Equals(c.b), c.order == 0) << pair;
  }
}

TEST(CNodeIndexPath, EqualityIgnoresBytesPastTheCount) {
  CNodeIndexPath longer = Path({1, 2, 3});
  longer.RemoveLast();
  EXPECT_TRUE(longer.Equals(Path({1, 2})));
}

TEST(CNodeIndexPath, LiesWithinItselfAndItsAncestors) {
  EXPECT_TRUE(Path({1, 2}).IsWithin(Path({1, 2})));
  EXPECT_TRUE(Path({1, 2, 1}).IsWithin(Path({1, 2})));
  EXPECT_FALSE(Path({1, 3}).IsWithin(Path({1, 2})));
  EXPECT_FALSE(Path({1}).IsWithin(Path({1, 2})));
}
