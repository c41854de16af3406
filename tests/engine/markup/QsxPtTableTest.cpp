#include "engine/markup/QsxPtTable.h"

#include <gtest/gtest.h>

#include "engine/markup/QsxCodeSet.h"

namespace {

TEST(QsxPtTableTest, ReadsAndWritesThePtCode) {
  CQsxCodeSet codes;
  codes.FromText(CPoolString("<pt0n0002v+00000100n0001v-00000003n0002>"));
  CQsxPtTable table;
  ASSERT_TRUE(table.FromCode(codes.GetAt(0)));
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetPosition(0), 100);
  EXPECT_EQ(table.GetKind(0), 1);
  EXPECT_EQ(table.GetPosition(1), -3);
  EXPECT_EQ(table.GetKind(1), 2);
  EXPECT_EQ(table.GetPosition(2), 0);
  EXPECT_STREQ(table.ToCode().ToText().GetText(), "<pt0n0002v+00000100n0001v-00000003n0002>");
  codes.FromText(CPoolString("<pa0n0002>"));
  EXPECT_FALSE(table.FromCode(codes.GetAt(0)));
  EXPECT_EQ(table.GetCount(), 2);
}

TEST(QsxPtTableTest, HoldsNoMoreThan64Pairs) {
  CQsxPtTable table;
  table.SetCount(64);
  EXPECT_EQ(table.GetCount(), 0);
  table.SetCount(1);
  table.SetKind(0, 0x1FF);
  EXPECT_EQ(table.GetKind(0), 0xFF);
  table.SetPosition(5, 9);  // beyond the count
  EXPECT_EQ(table.GetPosition(5), 0);
  // A code that claims more pairs gives the 64 the table holds.
  CQsxCodeSet codes;
  codes.FromText(CPoolString("<pt0n0200v+00000007n0003>"));
  ASSERT_TRUE(table.FromCode(codes.GetAt(0)));
  EXPECT_EQ(table.GetCount(), 64);
  EXPECT_EQ(table.GetPosition(0), 7);
  EXPECT_EQ(table.GetKind(63), 0);
}

}  // namespace
