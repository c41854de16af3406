#include "engine/base/StringSet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Heap.h"

namespace {

std::string Joined(const CStringSet& set) {
  return set.Join().GetText();
}

}  // namespace

TEST(CStringSet, AddListTrimsPiecesAndSkipsEmptyOnes) {
  CStringSet set(1001);
  set.AddList(" a| b ||c ");
  EXPECT_EQ(Joined(set), "a|b|c");
  for (const char* member : {"a", "b", "c"})
    EXPECT_TRUE(set.Contains(member)) << member;
  for (const char* other : {"", " a", "b ", "A"})
    EXPECT_FALSE(set.Contains(other)) << other;

  set.AddList("c|d.|");
  EXPECT_EQ(Joined(set), "a|b|c|d.");
  set.AddList("");
  set.AddList(" | |");
  EXPECT_EQ(Joined(set), "a|b|c|d.");
}

TEST(CStringSet, JoinFollowsSlotOrderAndSkipsRemovedMembers) {
  CStringSet set(1000);
  set.AddList("adj.|n.|v.");
  EXPECT_TRUE(set.Remove("n."));
  EXPECT_FALSE(set.Remove("n."));
  EXPECT_EQ(Joined(set), "adj.|v.");
  EXPECT_TRUE(set.Add("pron."));  // takes the freed slot
  EXPECT_EQ(Joined(set), "adj.|pron.|v.");
  EXPECT_TRUE(set.Add("adj."));
  EXPECT_EQ(Joined(set), "adj.|pron.|v.");

  set.Clear();
  EXPECT_EQ(Joined(set), "");
  EXPECT_FALSE(set.Contains("adj."));
  set.Add("x");
  EXPECT_EQ(Joined(set), "x");
}

TEST(CStringSet, CopiesShareUntilOneChanges) {
  CStringSet original(1000);
  original.AddList("a|b");
  CStringSet copy(original);
  EXPECT_EQ(copy.GetMembers().GetData(), original.GetMembers().GetData());

  copy.Add("c");
  copy.Remove("a");
  EXPECT_EQ(Joined(original), "a|b");
  EXPECT_EQ(Joined(copy), "b|c");

  CStringSet cleared(original);
  cleared.Clear();
  EXPECT_EQ(Joined(original), "a|b");
  EXPECT_EQ(Joined(cleared), "");
}

TEST(CStringSet, FailedCopyOnChangeKeepsTheOriginal) {
  CStringSet original(1000);
  original.AddList("a|b");
  CStringSet copy(original);
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(copy.Add("c"));
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_FALSE(copy.Contains("a"));
  EXPECT_EQ(Joined(original), "a|b");

  copy.ClearError();
  EXPECT_TRUE(copy.Add("c"));
  EXPECT_EQ(Joined(copy), "c");
}

TEST(CStringSet, SharedSetIsEmptyWithCapacity999) {
  const CStringSet& shared = GetSharedStringSet();
  EXPECT_EQ(shared.GetCapacity(), 999u);
  EXPECT_EQ(shared.GetError(), kerr::kNone);
  EXPECT_EQ(Joined(shared), "");
  EXPECT_EQ(&shared, &GetSharedStringSet());
}

TEST(CStringSetBody, LastHandleFreesTheTable) {
  CStringSetBody body;
  EXPECT_EQ(body.Find("a"), kNone16);
  ASSERT_TRUE(body.Create());
  EXPECT_EQ(body.GetTable()->GetBucketCount(), 4001u);
  body.Add("a", 5);
  {
    CStringSetBody other(body);
    EXPECT_EQ(body.GetTable()->GetReferenceCount(), 2);
    EXPECT_EQ(other.Find("a"), 5u);
  }
  EXPECT_EQ(body.GetTable()->GetReferenceCount(), 1);
  body.Release();
  EXPECT_EQ(body.GetTable(), nullptr);
  EXPECT_EQ(body.Find("a"), kNone16);
  EXPECT_TRUE(body.Add("b", 1));  // a change creates a fresh table
  EXPECT_EQ(body.Find("b"), 1u);
}
