#include "engine/model/StringPairList.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/AttrNameEntry.h"
#include "engine/model/NumberPair.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

CStringPairListRef ThreeWords() {
  CStringPairListRef words;
  words.AppendPair(CPoolString("one"), CPoolString(" "));
  words.AppendPair(CPoolString("two"), CPoolString(" "));
  words.AppendPair(CPoolString("three"), CPoolString());
  return words;
}

}  // namespace

TEST(CStringPairListRef, HandleWithoutListAnswersEmpty) {
  const CStringPairListRef words;
  EXPECT_TRUE(words.IsNull());
  EXPECT_EQ(words.GetCount(), 0u);
  EXPECT_EQ(Text(words.GetFirst(0)), "");
  EXPECT_EQ(Text(words.GetSecond(0)), "");
  EXPECT_EQ(Text(words.GetExtra()), "");
}

TEST(CStringPairListRef, ReadsPairsAndEmptyTextsPastTheEnd) {
  CStringPairListRef words = ThreeWords();
  words.SetExtra(CPoolString("extra"));
  ASSERT_EQ(words.GetCount(), 3u);
  EXPECT_EQ(Text(words.GetFirst(2)), "three");
  EXPECT_EQ(Text(words.GetSecond(0)), " ");
  EXPECT_EQ(Text(words.GetFirst(5)), "");
  EXPECT_EQ(Text(words.GetSecond(5)), "");
  EXPECT_EQ(Text(words.GetExtra()), "extra");
}

TEST(CStringPairListRef, SetPairPastTheEndChangesNothing) {
  CStringPairListRef words = ThreeWords();
  words.SetPair(5, CPoolString("x"), CPoolString("y"));
  EXPECT_EQ(words.GetCount(), 3u);
  words.SetPair(3, CPoolString("x"), CPoolString("y"));
  EXPECT_EQ(words.GetCount(), 3u);
  words.SetPair(1, CPoolString("deux"), CPoolString("-"));
  EXPECT_EQ(Text(words.GetFirst(1)), "deux");
  EXPECT_EQ(Text(words.GetSecond(1)), "-");
}

TEST(CStringPairListRef, ChangesThroughACopyLeaveTheOtherHandleAlone) {
  CStringPairListRef words = ThreeWords();
  CStringPairListRef copy(words);
  EXPECT_EQ(copy.GetList(), words.GetList());
  copy.AppendPair(CPoolString("four"), CPoolString());
  copy.SetPair(0, CPoolString("uno"), CPoolString());
  copy.SetExtra(CPoolString("e"));
  EXPECT_EQ(words.GetCount(), 3u);
  EXPECT_EQ(Text(words.GetFirst(0)), "one");
  EXPECT_EQ(Text(words.GetExtra()), "");
  EXPECT_EQ(copy.GetCount(), 4u);
  EXPECT_EQ(Text(copy.GetFirst(0)), "uno");

  CStringPairListRef assigned;
  assigned = words;
  words.Release();
  EXPECT_TRUE(words.IsNull());
  EXPECT_EQ(Text(assigned.GetFirst(2)), "three");
}

TEST(CStringPairListRef, DetachThatRunsOutOfMemoryLeavesNoList) {
  CStringPairListRef words = ThreeWords();
  CStringPairListRef copy(words);
  {
    CAllocationFailureScope refuse;
    copy.AppendPair(CPoolString("x"), CPoolString());
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetCount(), 0u);
  copy.ClearError();
  EXPECT_EQ(words.GetCount(), 3u);

  // The copy's object is made but its pairs cannot be: still no list.
  CStringPairListRef second(words);
  {
    CAllocationFailureScope refuse(1);
    second.SetExtra(CPoolString("x"));
  }
  EXPECT_EQ(second.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(second.IsNull());
  EXPECT_EQ(words.GetCount(), 3u);

  CStringPairListRef fresh;
  {
    CAllocationFailureScope refuse;
    fresh.SetExtra(CPoolString("x"));
  }
  EXPECT_EQ(fresh.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(Text(fresh.GetExtra()), "");
}

TEST(CAttrNameEntry, CopiesEveryField) {
  CAttrNameEntryArray entries;
  entries.Append(CAttrNameEntry{CPoolString("Human"), 1u << 14, 1});
  const CAttrNameEntry copy = entries.At(0);
  EXPECT_EQ(Text(copy.name), "Human");
  EXPECT_EQ(copy.mask, 1u << 14);
  EXPECT_EQ(copy.flags, 1);
  EXPECT_EQ(Text(entries.At(1).name), "");
}

TEST(CNumberPair, SharedEmptyArrayIsEmpty) {
  const CNumberPairArray& empty = GetEmptyNumberPairArray();
  EXPECT_EQ(&empty, &GetEmptyNumberPairArray());
  EXPECT_EQ(empty.GetCount(), 0u);
  EXPECT_EQ(empty.At(0).first, 0);
  EXPECT_EQ(empty.At(0).second, 0);
}
