#include "engine/markup/QsxDhTable.h"

#include <gtest/gtest.h>

namespace {

CQsxDhRecord Record(const char* first) {
  return CQsxDhRecord(CPoolString(first));
}

TEST(QsxDhTableTest, NumbersAreHandedOutFrom4096AndReused) {
  CQsxDhTable table;
  EXPECT_EQ(table.GetNumberOf(Record("a")), 4096);
  EXPECT_EQ(table.GetNumberOf(Record("b")), 4097);
  EXPECT_EQ(table.GetNumberOf(Record("a")), 4096);
  EXPECT_EQ(table.GetCount(), 2);
  CQsxDhRecord other = Record("a");
  other.SetNumber(25);
  EXPECT_EQ(table.GetNumberOf(other), 4098);  // the number counts too
}

TEST(QsxDhTableTest, NewRecordsGoToTheFront) {
  CQsxDhTable table;
  for (int16_t number : {1, 2, 3})
    ASSERT_TRUE(table.Set(number, Record("r")));
  EXPECT_EQ(table.GetNumberAt(0), 3);
  EXPECT_EQ(table.GetNumberAt(2), 1);
  EXPECT_EQ(table.GetNumberAt(3), 0);
  EXPECT_TRUE(table.GetCodeAt(3).IsEmpty());
  EXPECT_EQ(table.GetRecordAt(3).m_number, 24u);
  // Set on a number held replaces its record in place.
  ASSERT_TRUE(table.Set(2, Record("new")));
  EXPECT_EQ(table.GetCount(), 3);
  EXPECT_STREQ(table.GetCodeAt(1).ToText().GetText(), "<dh0n0002s\"new\"s\"\"n0024s\"\">");
  table.SetTexts(2, CPoolString("x"), CPoolString("y"));
  EXPECT_STREQ(table.GetRecord(2).m_second.GetText(), "y");
  EXPECT_EQ(table.GetRecord(99).m_number, 24u);  // past the table: a new record
  CQsxDhTable copy;
  copy = table;
  EXPECT_EQ(copy.GetNumberAt(0), 1);  // the copy holds them in reverse order
  EXPECT_EQ(copy.GetCount(), 3);
}

TEST(QsxDhTableTest, TheNextNumberStaysAboveEveryNumberStored) {
  CQsxDhTable table;
  ASSERT_TRUE(table.Set(5000, Record("a")));
  EXPECT_EQ(table.GetNumberOf(Record("b")), 5001);
  // The highest number: no new number stays above it, so none is handed
  // out over a record that is stored.
  ASSERT_TRUE(table.Set(-1, Record("top")));
  EXPECT_EQ(table.GetNextNumber(), 0xFFFF);
  EXPECT_EQ(table.GetNumberOf(Record("c")), 0);
  EXPECT_EQ(table.GetError(), 503);
  EXPECT_STREQ(table.GetRecord(-1).m_first.GetText(), "top");
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetNextNumber(), 0xFFFF);
}

}  // namespace
