#include "engine/lexicon/RuleRecord.h"

#include <gtest/gtest.h>

#include "engine/lexicon/HeaderField.h"
#include "platform/Heap.h"

namespace {

class CPlainRecord : public CRuleRecord {
public:
  uint8_t* GetData() override { return m_data; }
};

TEST(CRuleRecord, ReserveGrowsOnlyWhenNeeded) {
  CPlainRecord record;
  EXPECT_EQ(record.GetData(), nullptr);
  uint8_t* first = record.Reserve(20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(record.GetCapacity(), 20u);
  first[20] = 0xAB;  // one spare byte past the capacity
  EXPECT_EQ(record.Reserve(10), first);
  EXPECT_EQ(record.GetCapacity(), 20u);
  uint8_t* second = record.Reserve(30);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(record.GetCapacity(), 30u);
  EXPECT_EQ(record.GetError(), 0);
}

TEST(CRuleRecord, RefusedReserveLeavesNoBlockAndError15) {
  CPlainRecord record;
  ASSERT_NE(record.Reserve(8), nullptr);
  record.SetStoredLength(8);
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(record.Reserve(100), nullptr);
  }
  EXPECT_EQ(record.GetError(), kRecordNoMemory);
  EXPECT_EQ(record.GetData(), nullptr);
  EXPECT_EQ(record.GetCapacity(), 0u);
  EXPECT_EQ(record.GetStoredLength(), 0u);
  EXPECT_NE(record.Reserve(100), nullptr);
}

TEST(CRuleRecord, RootOperationsAnswerDefaults) {
  CRuleRecord record;
  record.SetKey("KEY");
  EXPECT_TRUE(record.GetKey().IsEmpty());
  EXPECT_EQ(record.GetLength(), 0u);
  EXPECT_EQ(record.GetData(), nullptr);
  record.Write();
  EXPECT_EQ(record.GetLength(), 0u);
}

TEST(CHeaderField, ListReadsDefaultPastItsEndAndCopiesShareTexts) {
  CHeaderFieldList list;
  list.Append(CHeaderField(kHeaderVersion, "version", "CT1.02", 1));
  const CHeaderField& past = list.At(5);
  EXPECT_EQ(past.id, 0u);
  EXPECT_TRUE(past.name.IsEmpty());
  EXPECT_TRUE(past.value.IsEmpty());
  EXPECT_EQ(past.required, 0);
  EXPECT_EQ(EmptyHeaderFieldList().GetCount(), 0u);

  CHeaderField copy = list.At(0);
  EXPECT_EQ(copy.name.GetText(), list.At(0).name.GetText());  // one shared buffer
  copy.Clear();
  EXPECT_TRUE(copy.name.IsEmpty());
  EXPECT_EQ(copy.id, kHeaderVersion);
  EXPECT_STREQ(list.At(0).value.GetText(), "CT1.02");
}

}  // namespace
