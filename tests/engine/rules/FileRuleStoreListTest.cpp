#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/rules/FileRuleStore.h"
#include "engine/rules/RuleErrors.h"
#include "tests/engine/rules/RuleStoreFixture.h"

namespace {

// The keyed lists of an open set ESGEN whose ruleset "main" holds the
// rules "r1", "r2" and "x", and whose ruleset "np" holds "n1".
class FileRuleStoreListTest : public RuleStoreTest {
protected:
  void SetUp() override {
    RuleStoreTest::SetUp();
    m_store.emplace("ESGEN", 1000, 1001);
    store = &*m_store;
    ASSERT_EQ(store->AddRulesetName("main", ""), 0);
    ASSERT_EQ(store->AddRulesetName("np", ""), 0);
    for (const char* key : {"r1", "r2", "x"})
      ASSERT_EQ(store->AddRule("main", key, "t", 10), 0);
    ASSERT_EQ(store->AddRule("np", "n1", "t", 10), 0);
  }

  // The list as "rule:stage,...".
  std::string List(const char* listKey) {
    const CKeyedRuleList list = store->GetKeyedRules(listKey);
    std::string text;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
      text += Text(list.At(i).ruleKey) + ":" + std::to_string(list.At(i).stage) + ",";
    return text;
  }
  std::string ListKeys() {
    std::string keys;
    for (CPoolString key = store->FirstListKey(); !key.IsEmpty(); key = store->NextListKey(key))
      keys += Text(key) + ",";
    return keys;
  }

  void TearDown() override {
    m_store.reset();
    RuleStoreTest::TearDown();
  }

  CFileRuleStore* store = nullptr;

private:
  std::optional<CFileRuleStore> m_store;
};

}  // namespace

TEST_F(FileRuleStoreListTest, EntriesKeepTheirOrderAndDuplicates) {
  EXPECT_EQ(store->AddListEntry("r1", "L", 6), 0);
  EXPECT_EQ(store->AddListEntry("r2", "L", 3), 0);
  EXPECT_EQ(store->AddListEntry("r1", "L", 7), 0);
  EXPECT_EQ(List("L"), "r1:6,r2:3,r1:7,");
  EXPECT_EQ(store->GetListEntryStage("r1", "L"), 6u);
  EXPECT_EQ(Text(store->FirstListEntry("L")), "r1");
  EXPECT_EQ(Text(store->NextListEntry("L", "r1")), "r2");
  EXPECT_EQ(Text(store->NextListEntry("L", "r2")), "r1");
  EXPECT_EQ(store->GetError(), 0);

  EXPECT_EQ(store->RemoveListEntry("r1", "L"), 0);
  EXPECT_EQ(List("L"), "r2:3,");
  EXPECT_EQ(store->RemoveListEntry("r2", "L"), 0);
  // Nothing is left: the list record is gone.
  EXPECT_EQ(ListKeys(), "");
  EXPECT_EQ(List("L"), "");
  EXPECT_EQ(store->TakeError(), krf::kKeyAbsent);
  EXPECT_EQ(store->RemoveListEntry("r2", "L"), krf::kKeyAbsent);
}

TEST_F(FileRuleStoreListTest, LookUpsOfWhatIsNotThereAnswerNone) {
  ASSERT_EQ(store->AddListEntry("r1", "L", 6), 0);
  ASSERT_EQ(store->AddListEntry("r2", "L", 5), 0);
  EXPECT_EQ(Text(store->NextListEntry("L", "r2")), "");
  EXPECT_EQ(Text(store->NextListEntry("L", "absent")), "");
  EXPECT_EQ(store->GetListEntryStage("x", "L"), kNoListStage);
  EXPECT_EQ(store->GetError(), 0);

  EXPECT_EQ(store->GetListEntryStage("r1", "M"), kNoListStage);
  EXPECT_EQ(store->TakeError(), krf::kKeyAbsent);
  EXPECT_EQ(Text(store->FirstListEntry("M")), "");
  EXPECT_EQ(store->TakeError(), krf::kKeyAbsent);
  EXPECT_EQ(Text(store->NextListEntry("M", "r1")), "");
  EXPECT_EQ(store->TakeError(), krf::kKeyAbsent);
}

TEST_F(FileRuleStoreListTest, ScansFindTheListsOfARuleOrARuleset) {
  ASSERT_EQ(store->AddListEntry("r1", "A", 1), 0);
  ASSERT_EQ(store->AddListEntry("n1", "B", 1), 0);
  ASSERT_EQ(store->AddListEntry("gone", "C", 1), 0);
  ASSERT_EQ(store->AddListEntry("r2", "C", 1), 0);
  ASSERT_EQ(store->AddListEntry("r1", "D", 1), 0);
  ASSERT_EQ(store->AddListEntry("gone", "E", 1), 0);
  EXPECT_EQ(ListKeys(), "A,B,C,D,E,");

  auto walk = [&](bool byRule, const char* value) {
    std::string keys;
    CPoolString key =
        byRule ? store->FindFirstListWithRule(value) : store->FindFirstListWithRuleset(value);
    while (!key.IsEmpty()) {
      keys += Text(key) + ",";
      key = byRule ? store->FindNextListWithRule(value, key)
                   : store->FindNextListWithRuleset(value, key);
    }
    return keys;
  };
  EXPECT_EQ(walk(false, "main"), "A,C,D,");
  EXPECT_EQ(walk(false, "np"), "B,");
  // Entries of rules that no longer exist match no ruleset.
  EXPECT_EQ(walk(false, ""), "");
  EXPECT_EQ(walk(true, "r1"), "A,D,");
  EXPECT_EQ(walk(true, "gone"), "C,E,");
  EXPECT_EQ(walk(true, "none"), "");
  EXPECT_EQ(store->GetError(), 0);
  EXPECT_EQ(Text(store->NextListKey("B ")), "C");
}

TEST_F(FileRuleStoreListTest, RemoveRuleFromListsVisitsEveryListWhileDeletingThem) {
  // The first lists empty out and are deleted on the way.
  ASSERT_EQ(store->AddListEntry("r1", "L1", 1), 0);
  ASSERT_EQ(store->AddListEntry("r1", "L2", 2), 0);
  ASSERT_EQ(store->AddListEntry("r1", "L3", 3), 0);
  ASSERT_EQ(store->AddListEntry("x", "L3", 3), 0);
  ASSERT_EQ(store->AddListEntry("r1", "L4", 4), 0);
  ASSERT_EQ(store->AddListEntry("x", "L5", 5), 0);
  ASSERT_EQ(store->AddListEntry("r1", "L5", 5), 0);
  ASSERT_EQ(store->AddListEntry("r1", "L6", 6), 0);

  const uint32_t before = store->GetGeneration();
  EXPECT_EQ(store->RemoveRuleFromLists("r1"), 0);
  EXPECT_EQ(store->GetGeneration() - before, 1u);
  EXPECT_EQ(ListKeys(), "L3,L5,");
  EXPECT_EQ(List("L3"), "x:3,");
  EXPECT_EQ(List("L5"), "x:5,");
  EXPECT_EQ(store->FindFirstListWithRule("r1").GetLength(), 0u);
}

TEST_F(FileRuleStoreListTest, RemoveRuleFromListsOfNoListsChangesNothing) {
  EXPECT_EQ(store->RemoveRuleFromLists("r1"), 0);
  EXPECT_EQ(store->GetError(), 0);
}

TEST_F(FileRuleStoreListTest, DeleteRuleTakesTheRuleOutOfItsLists) {
  ASSERT_EQ(store->AddListEntry("r1", "L1", 1), 0);
  ASSERT_EQ(store->AddListEntry("r2", "L1", 2), 0);
  EXPECT_EQ(store->DeleteRule("r1"), 0);
  EXPECT_FALSE(store->HasRule("r1"));
  EXPECT_EQ(List("L1"), "r2:2,");
}

TEST_F(FileRuleStoreListTest, AStageTooLargeForItsFieldIsRefusedAndNotRemembered) {
  ASSERT_EQ(store->AddListEntry("r1", "L", 65535), 0);
  EXPECT_EQ(store->AddListEntry("r2", "L", 65536), krf::kRecordNotBuilt);
  // Neither the file nor the look-ups that answer from the last list read
  // hold the refused entry.
  EXPECT_EQ(store->GetListEntryStage("r2", "L"), kNoListStage);
  EXPECT_EQ(Text(store->NextListEntry("L", "r1")), "");
  EXPECT_EQ(List("L"), "r1:65535,");
}

TEST_F(FileRuleStoreListTest, FreshKeysStartAtTheRandomNumberAndStepPastUsedOnes) {
  EXPECT_EQ(Text(store->MakeFreshKey()), "_key#17");
  EXPECT_EQ(store->GetError(), 0);
  ASSERT_EQ(store->AddListEntry("r1", "_key#17", 1), 0);
  EXPECT_EQ(Text(store->MakeFreshKey()), "_key#18");

  s_random = -5;
  EXPECT_EQ(Text(store->MakeFreshKey()), "_key#-5");

  // The step after the largest number wraps to the smallest.
  s_random = INT32_MAX;
  ASSERT_EQ(store->AddListEntry("r1", "_key#2147483647", 1), 0);
  EXPECT_EQ(Text(store->MakeFreshKey()), "_key#-2147483648");
  EXPECT_EQ(store->GetError(), 0);
}

TEST_F(FileRuleStoreListTest, AnsweredListsFollowEveryChange) {
  // An absent key answers none again, with the same error word.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(List("L"), "");
    EXPECT_EQ(store->TakeError(), krf::kKeyAbsent);
  }
  ASSERT_EQ(store->AddListEntry("r1", "L", 6), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(List("L"), "r1:6,");
    EXPECT_EQ(store->GetError(), 0);
  }
  // The keyed record is read again after an answer from memory.
  EXPECT_EQ(store->GetListEntryStage("r1", "L"), 6u);
  ASSERT_EQ(store->AddListEntry("r2", "L", 3), 0);
  EXPECT_EQ(List("L"), "r1:6,r2:3,");
  ASSERT_EQ(store->RemoveListEntry("r1", "L"), 0);
  EXPECT_EQ(List("L"), "r2:3,");
  ASSERT_EQ(store->RemoveRuleFromLists("r2"), 0);
  EXPECT_EQ(List("L"), "");
}
