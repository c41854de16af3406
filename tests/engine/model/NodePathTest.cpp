#include "engine/model/NodePath.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

namespace {

CNodePath PathWith(int32_t selector, int32_t pair, int32_t trans, int32_t side) {
  CNodePath path;
  path.SetSelector(selector);
  path.SetPairIndex(pair);
  path.SetTransIndex(trans);
  path.SetSide(side);
  return path;
}

}  // namespace

TEST(CNodePath, NewPathAddressesTheNodeAndShowsAsSource) {
  const CNodePath path;
  EXPECT_EQ(path.GetSelector(), kSelectNode);
  EXPECT_EQ(path.GetSide(), kSideSource);
  EXPECT_EQ(path.GetTransIndex(), kTransAllOpen);
  EXPECT_EQ(path.GetPairIndex(), kPairDefault);
  EXPECT_FALSE(path.Steps().HoldsList());
  EXPECT_STREQ(path.ToText().GetText(), "Source");
}

TEST(CNodePath, TextNamesEachField) {
  struct Case {
    int32_t selector, pair, trans, side;
    const char* text;
  };
  for (const Case& c : {
           Case{kSelectPrimary, kPairDefault, kTransFirst, kSideTarget,
                "Primary.Trans[First].Target"},
           Case{kSelectReferents, kPairFirst, kTransLast, kSideSource,
                "Referents.CPair[First].Trans[Last].Source"},
           Case{kSelectNode, 3, 2, kSideSource, "CPair[3].Trans[2].Source"},
           Case{kSelectNode, kPairLast, kTransAllOpen, 7, "CPair[Last].Target"},
           Case{9, -9, -9, kSideSource, "Source"},
       }) {
    EXPECT_STREQ(PathWith(c.selector, c.pair, c.trans, c.side).ToText().GetText(), c.text)
        << c.text;
  }
}

TEST(CNodePath, StepsShowAfterCurNodeAndKindFiveAddsNothing) {
  CNodePath path;
  path.Steps().AppendStep(kStepChild, 0, 2);
  path.Steps().AppendStep(kStepParentOfType, 100, 0);
  EXPECT_STREQ(path.ToText().GetText(), "CurNode.2.Parent(100).Source");

  path.Steps().AppendStep(kStepChildAlongPrimary, 7, 0);
  path.Steps().AppendStep(kStepChildOfType, 12, 0);
  path.Steps().AppendStep(kStepParent, 0, 0);
  EXPECT_STREQ(path.ToText().GetText(), "CurNode.2.Parent(100).Child(12).Parent.Source");
}

TEST(CNodePath, TextReadsBackToAnEqualPath) {
  CNodePath stepped;
  stepped.Steps().AppendStep(kStepChild, 0, 3);
  stepped.Steps().AppendStep(kStepParent, 0, 0);
  stepped.Steps().AppendStep(kStepChildOfType, 40, 0);
  stepped.Steps().AppendStep(kStepParentOfType, 100, 0);
  stepped.SetSelector(kSelectPrimary);
  stepped.SetPairIndex(2);
  stepped.SetTransIndex(kTransLast);
  stepped.SetSide(kSideTarget);

  for (const CNodePath& path :
       {CNodePath(), PathWith(kSelectPrimary, kPairDefault, kTransFirst, kSideTarget),
        PathWith(kSelectReferents, kPairLast, 4, kSideSource),
        PathWith(kSelectNode, kPairFirst, kTransAllOpen, kSideTarget), stepped}) {
    CNodePath read;
    ASSERT_TRUE(read.FromText(path.ToText())) << path.ToText().GetText();
    EXPECT_TRUE(read.Equals(path)) << path.ToText().GetText();
    EXPECT_STREQ(read.ToText().GetText(), path.ToText().GetText());
  }
}

TEST(CNodePath, PartOfSpeechReadingsReadBackByAbbreviation) {
  CNodePath path;
  ASSERT_TRUE(path.FromText(CPoolString("Trans[Verb].Target")));
  EXPECT_EQ(path.GetTransIndex(), kTransOfPos);
  EXPECT_EQ(path.GetPartOfSpeech(), 3);
  EXPECT_EQ(path.GetSide(), kSideTarget);
}

TEST(CNodePath, MalformedTextLeavesThePathUnchanged) {
  CNodePath path = PathWith(kSelectPrimary, 1, 1, kSideTarget);
  for (const char* text :
       {"", "Primary", "Trans[First]", "Source.", "CurNode.Child(x).Source", "Trans[0].Source",
        "CPair[First.Source", "Sideways", "CurNode.300.Source"}) {
    EXPECT_FALSE(path.FromText(CPoolString(text))) << text;
    EXPECT_STREQ(path.ToText().GetText(), "Primary.CPair[1].Trans[1].Target") << text;
  }
}

TEST(CNodePath, CopiesShareStepsUntilOneChanges) {
  CNodePath original;
  original.Steps().AppendStep(kStepChild, 0, 1);
  CNodePath copy(original);
  EXPECT_TRUE(copy.Steps().SharesListWith(original.Steps()));

  copy.Steps().AppendStep(kStepParent, 0, 0);
  EXPECT_FALSE(copy.Steps().SharesListWith(original.Steps()));
  EXPECT_EQ(original.Steps().GetCount(), 1u);
  EXPECT_EQ(copy.Steps().GetCount(), 2u);
  EXPECT_STREQ(original.ToText().GetText(), "CurNode.1.Source");

  CNodePath assigned;
  assigned = original;
  EXPECT_TRUE(assigned.Steps().SharesListWith(original.Steps()));
  EXPECT_TRUE(assigned.Equals(original));
  EXPECT_FALSE(copy.Equals(original));
}

TEST(CPathSteps, FiftyStepsAtMost) {
  CPathStepsRef full;
  for (int i = 0; i < 50; ++i)
    full.AppendStep(kStepChild, 0, static_cast<uint8_t>(i));
  full.AppendStep(kStepParent, 0, 0);
  full.PrependStep(kStepParent, 0, 0);
  EXPECT_EQ(full.GetCount(), 50u);
  EXPECT_EQ(full.GetStepKind(0), kStepChild);
  EXPECT_EQ(full.GetStepIndex(49), 49);

  CPathStepsRef first, second;
  for (int i = 0; i < 30; ++i) {
    first.AppendStep(kStepChild, 0, 1);
    second.AppendStep(kStepParent, 0, 0);
  }
  first.AppendAll(second);
  EXPECT_EQ(first.GetCount(), 50u);
  EXPECT_EQ(first.GetStepKind(29), kStepChild);
  EXPECT_EQ(first.GetStepKind(30), kStepParent);
  EXPECT_EQ(first.GetStepKind(50), 0);  // past the count

  // Appending a list to itself reads it before growing.
  first.Reset();
  first.AppendStep(kStepChild, 0, 4);
  first.AppendAll(first);
  EXPECT_EQ(first.GetCount(), 2u);
  EXPECT_EQ(first.GetStepIndex(1), 4);
}

TEST(CPathSteps, PrependMovesStepsBack) {
  CPathStepsRef steps;
  steps.AppendStep(kStepChild, 0, 2);
  steps.PrependStep(kStepParentOfType, 9, 0);
  ASSERT_EQ(steps.GetCount(), 2u);
  EXPECT_EQ(steps.GetStepKind(0), kStepParentOfType);
  EXPECT_EQ(steps.GetStepType(0), 9);
  EXPECT_EQ(steps.GetStepIndex(1), 2);
}

TEST(CPathStepsRef, EqualityOfListsAndMissingLists) {
  CPathStepsRef none1, none2, empty;
  EXPECT_TRUE(none1.Equals(none2));
  empty.Detach();
  EXPECT_TRUE(empty.HoldsList());
  EXPECT_FALSE(none1.Equals(empty));
  EXPECT_FALSE(empty.Equals(none1));

  CPathStepsRef a, b;
  a.AppendStep(kStepChildOfType, 5, 0);
  b.AppendStep(kStepChildOfType, 5, 0);
  EXPECT_TRUE(a.Equals(b));
  b.AppendStep(kStepParent, 0, 0);
  EXPECT_FALSE(a.Equals(b));

  // A path without steps equals one whose list is empty.
  CNodePath withEmpty;
  withEmpty.Steps() = empty;
  EXPECT_TRUE(withEmpty.Equals(CNodePath()));
}

TEST(CPathStepsRef, FailedDetachLeavesNoStepsAndErrorWord) {
  CPathStepsRef steps;
  {
    CAllocationFailureScope refuse;
    steps.AppendStep(kStepChild, 0, 1);
  }
  EXPECT_EQ(steps.GetError(), kerr::kOutOfMemory);
  EXPECT_FALSE(steps.HoldsList());

  CPathStepsRef shared;
  shared.AppendStep(kStepChild, 0, 1);
  CPathStepsRef copy(shared);
  {
    CAllocationFailureScope refuse;
    copy.AppendStep(kStepParent, 0, 0);
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_FALSE(copy.HoldsList());
  EXPECT_EQ(shared.GetCount(), 1u);  // the list it shared lost one reference only
  shared.AppendStep(kStepParent, 0, 0);
  EXPECT_EQ(shared.GetCount(), 2u);
}
