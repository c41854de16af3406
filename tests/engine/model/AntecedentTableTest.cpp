#include "engine/model/AntecedentTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"
#include "engine/model/WordNode.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CNodeRef Node(const char* name) {
  return NewStringNode(CPoolString(name));
}

}  // namespace

TEST(CAntecedentTable, KeyWithOpenComponentsWritesEverySlotOfItsRanges) {
  CAntecedentTable table;
  CNodeRef node = Node("Maria");
  table.Set(CAgreementKey(kThirdPerson, kNumSingular, 0, 0), node);
  uint32_t filled = 0;
  for (uint32_t i = 0; i < CAntecedentTable::kSlotCount; ++i)
    if (!table.GetSlot(i).IsEmpty()) {
      ++filled;
      EXPECT_GE(i, 24u);
      EXPECT_LT(i, 30u);
      EXPECT_EQ(table.GetStamp(i), 1u);
    }
  EXPECT_EQ(filled, 6u);
  EXPECT_TRUE(
      table.Find(CAgreementKey(kThirdPerson, kNumSingular, kGenFeminine, kHuman)).IsSameNode(node));
  EXPECT_TRUE(table.HasAntecedent(CAgreementKey()));
  EXPECT_FALSE(table.HasAntecedent(CAgreementKey(kThirdPerson, kNumPlural, 0, 0)));
}

TEST(CAntecedentTable, SlotsRunHumannessFastest) {
  struct Case {
    CAgreementKey key;
    uint32_t slot;
  };
  for (const Case& c : {Case{{kFirstPerson, kNumSingular, kGenMasculine, kHuman}, 0},
                        {{kFirstPerson, kNumSingular, kGenMasculine, kNonHuman}, 1},
                        {{kFirstPerson, kNumSingular, kGenFeminine, kHuman}, 2},
                        {{kFirstPerson, kNumSingular, kGenNeuter, kHuman}, 4},
                        {{kFirstPerson, kNumPlural, kGenMasculine, kHuman}, 6},
                        {{kSecondPerson, kNumSingular, kGenMasculine, kHuman}, 12},
                        {{kThirdPerson, kNumPlural, kGenNeuter, kNonHuman}, 35}}) {
    const SKeyIndexes low = CAntecedentTable::LowBounds(c.key);
    const SKeyIndexes high = CAntecedentTable::HighBounds(c.key);
    EXPECT_EQ(CAntecedentTable::SlotOf(low), c.slot);
    EXPECT_EQ(CAntecedentTable::SlotOf(high), c.slot);
  }
  const SKeyIndexes high = CAntecedentTable::HighBounds(CAgreementKey(7, 0, 1, 1071));
  EXPECT_EQ(high.person, 2u);
  EXPECT_EQ(high.number, 1u);
  EXPECT_EQ(high.gender, 2u);
  EXPECT_EQ(high.humanness, 1u);
}

TEST(CAntecedentTable, FindPrefersTheMostRecentWrite) {
  CAntecedentTable table;
  CNodeRef a = Node("a");
  CNodeRef b = Node("b");
  uint32_t stamp = 99;
  EXPECT_TRUE(table.Find(CAgreementKey(), &stamp).IsEmpty());
  EXPECT_EQ(stamp, 0u);
  EXPECT_FALSE(table.HasAntecedent(CAgreementKey()));

  table.Set(CAgreementKey(kThirdPerson, 0, 0, 0), a);
  table.Set(CAgreementKey(kThirdPerson, kNumSingular, kGenFeminine, 0), b);
  EXPECT_TRUE(table.Find(CAgreementKey(kThirdPerson, 0, 0, 0), &stamp).IsSameNode(b));
  EXPECT_EQ(stamp, 2u);
  EXPECT_TRUE(
      table.Find(CAgreementKey(kThirdPerson, kNumSingular, kGenMasculine, 0)).IsSameNode(a));
  EXPECT_EQ(table.GetCounter(), 2u);
}

TEST(CAntecedentTable, FindForTakesTheLaterOfTheFlagsAndThePluralOnEqualStamps) {
  CAntecedentTable table;
  CNodeRef he = Node("he");
  CNodeRef they = Node("they");
  table.Set(CAgreementKey(kThirdPerson, kNumPlural, 0, 0), they);
  table.Set(CAgreementKey(kThirdPerson, kNumSingular, 0, 0), he);
  EXPECT_TRUE(table.FindFor(false, false, false, false, true, true).IsSameNode(he));
  EXPECT_TRUE(table.FindFor(false, false, false, false, false, true).IsSameNode(they));
  EXPECT_TRUE(table.FindFor(true, false, false, false, false, false).IsEmpty());
  EXPECT_TRUE(table.FindFor(false, false, false, false, false, false).IsEmpty());

  // Both written by one read-back text with one stamp: the plural wins.
  CAntecedentTableRef ref;
  ref.Set(CAgreementKey(kThirdPerson, 0, 0, 0), he);
  EXPECT_FALSE(ref.FindFor(false, false, false, false, true, true).IsEmpty());
  CAntecedentTableRef read;
  read.FromText(ref.ToText());
  const CNodeRef answer = read.FindFor(false, false, false, false, true, true);
  EXPECT_TRUE(answer.IsSameNode(read.GetTable()->GetSlot(30)));
}

TEST(CAntecedentTable, EnglishPronounFormsJoinEveryFittingRow) {
  struct Case {
    CAgreementKey key;
    int32_t grammaticalCase;
    const char* expected;
  };
  for (const Case& c :
       {Case{{kThirdPerson, kNumSingular, 0, 0}, kCaseNominative, "he/she/it"},
        {{kThirdPerson, kNumSingular, 0, 0}, kCaseAccusative, "him/her/it"},
        {{kThirdPerson, kNumSingular, 0, 0}, kCaseObjOfPrep, "him/her/it"},
        {{kThirdPerson, kNumSingular, kGenFeminine, kHuman}, kCaseNominative, "she"},
        {{kThirdPerson, 0, 0, kNonHuman}, kCaseNominative, "it"},
        {{kThirdPerson, 0, 0, 0}, kCaseNominative, "he/she/it/they"},
        {{kFirstPerson, 0, 0, 0}, kCaseAccusative, "me/us"},
        {{kSecondPerson, 0, 0, 0}, kCaseNominative, "you"},
        {{kSecondPerson, kNumSingular, 0, 0}, kCaseNominative, ""},
        {{0, 0, 0, 0}, kCaseNominative, ""}})
    EXPECT_EQ(Str(EnglishPronounForm(c.key, c.grammaticalCase)), c.expected) << c.expected;
}

TEST(CAntecedentTable, TextFormKeepsTheWordsStampsAndCounter) {
  CNodeRef root = NewRootNode();
  CNodeRef phrase = NewGroupNode(100, CNodeRef());
  root.AppendChild(phrase);
  for (const char* text : {"the", "old", "man"}) {
    CWordRef word;
    word.SetLiteral(CPoolString(text), 1, false, CPoolString(text), 1000, 1001);
    CNodeRef node = NewWordNode(word);
    node.SetSynthAttr(CNodePath(), 0, CRuleValue::FromString(CPoolString(text)));
    phrase.AppendChild(node);
  }
  phrase.SetSynthAttr(CNodePath::OnSide(kSideTarget), 24, CRuleValue::FromInt(kGenMasculine));

  CAntecedentTableRef table;
  table.Set(CAgreementKey(kThirdPerson, kNumSingular, kGenMasculine, kHuman), phrase);
  table.Set(CAgreementKey(kFirstPerson, kNumPlural, kGenNeuter, kNonHuman), Node("we"));
  CAntecedentTableRef read;
  read.FromText(table.ToText());
  ASSERT_FALSE(read.IsNull());
  EXPECT_EQ(read.GetTable()->GetCounter(), 2u);
  uint32_t stamp = 0;
  const CNodeRef man = read.Find(CAgreementKey(kThirdPerson, 0, 0, 0), &stamp);
  EXPECT_EQ(stamp, 1u);
  EXPECT_EQ(man.GetType(), kNodeString);
  EXPECT_EQ(Str(man.GetText()), "the old man");
  EXPECT_EQ(man.GetSynthAttr(CNodePath::OnSide(kSideTarget), 24).ToInt(), kGenMasculine);
  EXPECT_EQ(read.GetTable()->GetStamp(11), 2u);
  EXPECT_EQ(Str(read.GetTable()->GetSlot(11).GetText()), "we");
  // A table read from text writes the same text again.
  EXPECT_EQ(Str(read.ToText()), Str(table.ToText()));

  CAntecedentTableRef none;
  EXPECT_EQ(Str(none.ToText()), "");
  none.FromText(CPoolString());
  EXPECT_TRUE(none.IsNull());
}

TEST(CAntecedentTableRef, WritesThroughASharedHandleCopyTheTable) {
  CAntecedentTableRef first;
  first.Set(CAgreementKey(kFirstPerson, kNumSingular, 0, 0), Node("I"));
  CAntecedentTableRef second(first);
  EXPECT_EQ(first.GetTable(), second.GetTable());
  second.Set(CAgreementKey(kSecondPerson, 0, 0, 0), Node("you"));
  EXPECT_NE(first.GetTable(), second.GetTable());
  EXPECT_FALSE(first.HasAntecedent(CAgreementKey(kSecondPerson, 0, 0, 0)));
  EXPECT_TRUE(second.HasAntecedent(CAgreementKey(kFirstPerson, 0, 0, 0)));
  EXPECT_TRUE(second.Find(CAgreementKey(kFirstPerson, 0, 0, 0))
                  .IsSameNode(first.Find(CAgreementKey(kFirstPerson, 0, 0, 0))));
}
