#include "engine/base/ValueTable.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

}  // namespace

TEST(CValueTableRef, HandleWithoutTableReadsNullEverywhere) {
  const CValueTableRef table;
  EXPECT_TRUE(table.IsNull());
  for (uint32_t i = 0; i < kValueTableSlots; ++i)
    EXPECT_TRUE(table.Get(i).IsNull()) << i;
  EXPECT_EQ(Text(table.ToText()), "");
}

TEST(CValueTableRef, SetCreatesATableOfIntZeros) {
  CValueTableRef table;
  table.Set(3, CRuleValue::FromInt(7));
  ASSERT_FALSE(table.IsNull());
  for (uint32_t i = 0; i < kValueTableSlots; ++i) {
    const CRuleValue value = table.Get(i);
    EXPECT_EQ(value.GetKind(), kValueInt) << i;
    EXPECT_EQ(value.ToInt(), i == 3 ? 7 : 0) << i;
  }
  EXPECT_TRUE(table.Get(67).IsNull());
  table.Set(67, CRuleValue::FromInt(1));  // ignored
  EXPECT_TRUE(table.Get(67).IsNull());
}

TEST(CValueTableRef, SetThroughACopyLeavesTheFirstHandleUnchanged) {
  CValueTableRef first;
  first.Set(1, CRuleValue::FromString(CPoolString("one")));
  CValueTableRef second(first);
  EXPECT_EQ(second.GetTable(), first.GetTable());
  second.Set(1, CRuleValue::FromInt(2));
  EXPECT_NE(second.GetTable(), first.GetTable());
  EXPECT_EQ(Text(first.Get(1).ToString()), "one");
  EXPECT_EQ(second.Get(1).ToInt(), 2);

  CValueTableRef third;
  third = first;
  third = first;  // same table: nothing changes
  third.Clear();
  EXPECT_TRUE(third.IsNull());
  EXPECT_EQ(Text(first.Get(1).ToString()), "one");
}

TEST(CValueTableRef, TextWritesOnlyNonZeroSlotsAsFieldPairs) {
  CValueTableRef table;
  table.Set(5, CRuleValue::FromInt(2));
  table.Set(12, CRuleValue::FromString(CPoolString("ab")));
  table.Set(20, CRuleValue());  // NULL is skipped
  EXPECT_EQ(Text(table.ToText()), "~1#5~2#i2~2#12~3#sab");

  CValueTableRef zeros;
  zeros.Set(0, CRuleValue::FromInt(0));
  EXPECT_EQ(Text(zeros.ToText()), "");
}

TEST(CValueTableRef, TextReadsBackToAnEqualTable) {
  CValueTableRef table;
  table.Set(0, CRuleValue::FromString(CPoolString("word~3#x")));
  table.Set(13, CRuleValue::FromInt(-1048));
  table.Set(66, CRuleValue::FromInt(1008));
  table.Set(24, CRuleValue::FromString(CPoolString()));
  CValueTableRef read;
  read.FromText(table.ToText());
  ASSERT_FALSE(read.IsNull());
  for (uint32_t i = 0; i < kValueTableSlots; ++i) {
    EXPECT_EQ(read.Get(i).GetKind(), table.Get(i).GetKind()) << i;
    EXPECT_TRUE(CRuleValue::Equals(read.Get(i), table.Get(i))) << i;
  }
}

TEST(CValueTableRef, FromTextSkipsLargeSlotsAndReadsNullAsIntZero) {
  CValueTableRef read;
  read.FromText(CPoolString("~2#70~2#i1"));
  ASSERT_FALSE(read.IsNull());
  for (uint32_t i = 0; i < kValueTableSlots; ++i)
    EXPECT_EQ(read.Get(i).ToInt(), 0) << i;

  CValueTableRef withNull;
  withNull.Set(4, CRuleValue());
  withNull.Set(5, CRuleValue::FromInt(1));
  read.FromText(withNull.ToText());
  EXPECT_EQ(read.Get(4).GetKind(), kValueInt);
  EXPECT_EQ(read.Get(5).ToInt(), 1);

  read.FromText(CPoolString());
  EXPECT_TRUE(read.IsNull());
}

TEST(CValueTableRef, DetachThatRunsOutOfMemoryLeavesNoTable) {
  CValueTableRef fresh;
  {
    CAllocationFailureScope refuse;
    fresh.Set(2, CRuleValue::FromInt(5));
  }
  EXPECT_EQ(fresh.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(fresh.IsNull());
  EXPECT_TRUE(fresh.Get(2).IsNull());

  CValueTableRef shared;
  shared.Set(2, CRuleValue::FromInt(5));
  CValueTableRef copy(shared);
  {
    CAllocationFailureScope refuse;
    copy.Set(2, CRuleValue::FromInt(6));
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(shared.Get(2).ToInt(), 5);
  EXPECT_EQ(shared.GetError(), 0);
}
