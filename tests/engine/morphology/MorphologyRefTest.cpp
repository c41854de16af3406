#include <gtest/gtest.h>

#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/morphology/Morphology.h"

namespace {

// What happened to the test tables, in order.
std::string g_events;

// A table with one code record that accepts words ending in "o".
class CTestCodeTable : public CInflectionCodeTable {
public:
  ~CTestCodeTable() override { g_events += "table;"; }
  int32_t FindMatchingCodes(CPoolString word, uint8_t, CAttrBitSet attributes,
                            CFormEntryArray& result) override {
    m_seenBit = attributes.Test(3);
    if (word.EndsWith(CPoolString("o")))
      result.Append(CFormEntry{CPoolString("M1"), 1});
    return static_cast<int32_t>(result.GetCount());
  }
  void FreeRecords() override { g_events += "records;"; }
  bool m_seenBit = false;
};

class CTestMorphology : public CMorphology {
public:
  ~CTestMorphology() override { ++s_destroyed; }
  uint8_t CountVowelGroups(const CPoolString&) override { return 3; }
  static int s_destroyed;
};

int CTestMorphology::s_destroyed = 0;

}  // namespace

TEST(CInflectionCodeTableRef, LastHandleFreesRecordsThenTable) {
  g_events.clear();
  auto* first = new CInflectionCodeTableRef(NewObject<CTestCodeTable>());
  CInflectionCodeTableRef second(*first);
  EXPECT_EQ(second.GetTable()->m_refCount, 2);
  delete first;
  EXPECT_EQ(g_events, "");
  EXPECT_EQ(second.GetTable()->m_refCount, 1);
  second.SetError(3);
  second.Release();
  EXPECT_EQ(g_events, "records;table;");
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.GetError(), 3);
}

TEST(CInflectionCodeTableRef, FindMatchingCodesForwardsCopies) {
  CInflectionCodeTableRef table(NewObject<CTestCodeTable>());
  CFormEntryArray result;
  CAttrBitSet attributes;
  attributes.Set(3, true);
  EXPECT_EQ(table.FindMatchingCodes(CPoolString("gato"), 1, attributes, result), 1);
  EXPECT_TRUE(static_cast<CTestCodeTable*>(table.GetTable())->m_seenBit);
  EXPECT_EQ(table.FindMatchingCodes(CPoolString("mesa"), 1, attributes, result), 1);
  EXPECT_STREQ(result.At(0).text.GetText(), "M1");

  CInflectionCodeTableRef empty;
  EXPECT_EQ(empty.FindMatchingCodes(CPoolString("gato"), 1, attributes, result), 0);
  EXPECT_EQ(result.GetCount(), 1u);
}

TEST(CInflectionCodeTableRef, AssignmentSharesAndCopiesTheErrorWord) {
  CInflectionCodeTableRef table(NewObject<CTestCodeTable>());
  table.SetError(kerr::kOutOfMemory);
  CInflectionCodeTableRef copy(table);
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  CInflectionCodeTableRef other;
  other = table;
  EXPECT_EQ(other.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(table.GetTable()->m_refCount, 3);
  other = other;
  EXPECT_EQ(table.GetTable()->m_refCount, 3);
}

TEST(CMorphologyRef, HandlesShareTheMorphologyAndForward) {
  CTestMorphology::s_destroyed = 0;
  CMorphologyRef first(NewObject<CTestMorphology>());
  const CPoolString word;
  EXPECT_EQ(first.CountVowelGroups(word), 3);
  {
    CMorphologyRef second;
    second = first;
    EXPECT_EQ(first.GetMorphology()->m_refCount, 2);
    // Two handles of one morphology: assignment keeps the count.
    CMorphologyRef third(first);
    third = second;
    EXPECT_EQ(first.GetMorphology()->m_refCount, 3);
    third = third;
    EXPECT_EQ(first.GetMorphology()->m_refCount, 3);
  }
  EXPECT_EQ(first.GetMorphology()->m_refCount, 1);
  first.Release();
  EXPECT_EQ(CTestMorphology::s_destroyed, 1);
  EXPECT_EQ(first.CountVowelGroups(word), 0);
}
