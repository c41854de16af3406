#include "engine/model/NodeRefSet.h"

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

CNodePath Selector(int32_t selector, int32_t side = kSideSource) {
  CNodePath path = CNodePath::OnSide(side);
  path.SetSelector(selector);
  return path;
}

// A root whose first child holds five string children; the group's
// references are given by child number.
class CNodeRefSetTest : public ::testing::Test {
protected:
  CNodeRefSetTest() {
    m_root.AppendChild(m_holder);
    for (int i = 0; i < 5; ++i) {
      CNodeRef child = NewStringNode(CPoolString::FromLong(i + 1));
      child.SetSynthAttr(CNodePath(), 5, CRuleValue::FromInt(10 + i));
      m_holder.AppendChild(child);
    }
  }
  CNodeRef Child(uint32_t n) const { return m_holder.GetChild(n); }

  CNodeRef m_root = NewRootNode();
  CNodeRef m_holder = NewGroupNode(107, CNodeRef());
};

}  // namespace

TEST_F(CNodeRefSetTest, DescribeNamesTheReferencesByAddress) {
  CNodeRef group = NewGroupNode(100, Child(2));
  group.AddReference(Child(4));
  group.AddReference(Child(5));
  group.AddReference(CNodeRef());
  EXPECT_EQ(Str(group.Describe(false)), "NounPhrase, ref={1.2, 1.4, 1.5}");
  EXPECT_EQ(Str(group.Describe(true)), "NounPhrase");
  group.AddReference(NewStringNode(CPoolString("loose")));
  EXPECT_EQ(Str(group.Describe(false)), "NounPhrase, ref={1.2, 1.4, 1.5, Out}");
}

TEST_F(CNodeRefSetTest, RemovingThePrimaryLeavesItsSlotEmptyAndCounted) {
  CNodeRef group = NewGroupNode(100, Child(1));
  group.AddReference(Child(2));
  group.RemoveRef(Child(1));
  EXPECT_TRUE(group.GetPrimaryRef().IsEmpty());
  EXPECT_EQ(Str(group.Describe(false)), "NounPhrase, ref={NONE, 1.2}");
  EXPECT_FALSE(group.IsAttr(Selector(kSelectPrimary), CAttrArg(kPosTest, 0, CRuleValue())));
  EXPECT_FALSE(group.IsAttr(Selector(kSelectReferents), CAttrArg(kPosTest, 0, CRuleValue())));
  EXPECT_TRUE(group.GetSynthAttr(Selector(kSelectPrimary), 5).IsNull());
}

TEST_F(CNodeRefSetTest, RemovingANodeHeldInTwoLaterSlotsClosesBothGaps) {
  CNodeRefSet set(Child(1));
  set.Add(Child(3));
  set.Add(Child(2));
  set.Add(Child(3));
  set.Add(Child(4));
  set.Remove(Child(3));
  EXPECT_EQ(set.GetCount(), 3u);
  EXPECT_EQ(Str(set.Describe()), "{1.1, 1.2, 1.4}");
  EXPECT_TRUE(set.GetRef(3).IsEmpty());
}

TEST_F(CNodeRefSetTest, ANinthReferenceIsRefused) {
  CNodeRefSet set(Child(1));
  for (int i = 0; i < 10; ++i)
    set.Add(Child(2));
  EXPECT_EQ(set.GetCount(), CNodeRefSet::kMaxRefs);
}

TEST_F(CNodeRefSetTest, OwnValuesAnswerSelectorZeroOnTheirSideOnly) {
  CNodeRef group = NewGroupNode(100, Child(1));
  group.AddReference(Child(2));
  EXPECT_EQ(group.GetSynthAttr(Selector(kSelectNode), 5).ToInt(), 10);
  group.SetSynthAttr(Selector(kSelectNode, kSideTarget), 5, CRuleValue::FromInt(99));
  EXPECT_EQ(group.GetSynthAttr(Selector(kSelectNode, kSideTarget), 5).ToInt(), 99);
  EXPECT_EQ(group.GetSynthAttr(Selector(kSelectNode, kSideSource), 5).ToInt(), 10);
  EXPECT_EQ(group.GetSynthAttr(Selector(kSelectPrimary, kSideTarget), 5).ToInt(), 0);
  // Selector 2 changes every reference but reads the first.
  group.SetSynthAttr(Selector(kSelectReferents), 6, CRuleValue::FromInt(3));
  EXPECT_EQ(Child(1).GetSynthAttr(CNodePath(), 6).ToInt(), 3);
  EXPECT_EQ(Child(2).GetSynthAttr(CNodePath(), 6).ToInt(), 3);
  EXPECT_EQ(Child(3).GetSynthAttr(CNodePath(), 6).ToInt(), 0);
}

TEST_F(CNodeRefSetTest, AgreementOverAllEmptySlotsIsFalse) {
  CNodeRefSet set{CNodeRef()};
  EXPECT_FALSE(set.AgreesWith(Child(1), 1, 1));
}

// The rule machine asks a verb bar or noun phrase about its head word
// through the primary selector, on the target side, with the node model's
// own handles and a real word node.
TEST_F(CNodeRefSetTest, AGroupAnswersThroughItsPrimaryWordNode) {
  CWordRef word;
  word.SetLiteral(CPoolString("house"), 1, false, CPoolString("casa"), kLanguageEnglish,
                  kLanguageSpanish);
  CNodeRef head = NewWordNode(word);
  CNodeRef group = NewGroupNode(100, head);
  group.AddReference(Child(1));
  m_holder.AppendChild(group);
  group.AppendChild(head);
  const CAttrArg noun(kPosTest, 1, CRuleValue());
  const CAttrArg verb(kPosTest, 2, CRuleValue());
  ASSERT_TRUE(head.IsAttr(CNodePath(), noun));
  for (int32_t side : {kSideSource, kSideTarget}) {
    EXPECT_TRUE(group.IsAttr(Selector(kSelectPrimary, side), noun)) << side;
    EXPECT_TRUE(group.HasAttr(Selector(kSelectPrimary, side), noun)) << side;
    EXPECT_FALSE(group.IsAttr(Selector(kSelectPrimary, side), verb)) << side;
    // The string node in the second slot is no noun.
    EXPECT_FALSE(group.IsAttr(Selector(kSelectReferents, side), noun)) << side;
  }
}
