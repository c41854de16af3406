#include "engine/model/TreeNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/BoundaryNode.h"
#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"
#include "engine/model/WordNode.h"
#include "platform/Heap.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CNodeRef Leaf(const char* name) {
  return NewStringNode(CPoolString(name));
}

// Names of the children, first to last, read along the next links.
std::vector<std::string> Children(const CNodeRef& node) {
  std::vector<std::string> names;
  for (CNodeRef child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling())
    names.push_back(Str(child.GetText()));
  return names;
}

// The invariants of every linked node below `node`: child count, parent
// links and previous links agree with the chain of next links.
void ExpectSound(const CNodeRef& node) {
  uint32_t count = 0;
  CNodeRef prev;
  for (CNodeRef child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling()) {
    ++count;
    EXPECT_TRUE(child.GetParent().IsSameNode(node));
    EXPECT_TRUE(child.GetPrevSibling().IsSameNode(prev));
    prev = child;
    ExpectSound(child);
  }
  EXPECT_EQ(node.GetChildCount(), count);
}

// Root with START, w1, w2, END.
struct SSentence {
  CNodeRef root = NewRootNode();
  CNodeRef start = NewBoundaryNode(true);
  CNodeRef w1 = Leaf("w1");
  CNodeRef w2 = Leaf("w2");
  CNodeRef end = NewBoundaryNode(false);

  SSentence() {
    for (const CNodeRef* node : {&start, &w1, &w2, &end})
      root.AppendChild(*node);
  }
};

CPathStepsRef Steps(std::initializer_list<SPathStep> steps) {
  CPathStepsRef list;
  for (const SPathStep& step : steps)
    list.AppendStep(step.kind, step.type, step.index);
  return list;
}

}  // namespace

TEST(CNodeRef, ReleasingTheRootFreesEveryNodeAlthoughChildrenReferToIt) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  {
    CNodeRef root;
    {
      SSentence sentence;
      root = sentence.root;
      EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 5);
    }
    // Only the tree's own links hold the children now.
    EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 5);
    EXPECT_EQ(Children(root), (std::vector<std::string>{"", "w1", "w2", ""}));
    root.Release();
    EXPECT_TRUE(root.IsEmpty());
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CNodeRef, ChildHeldOutsideSurvivesAsDetachedSubtree) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  CNodeRef held;
  {
    SSentence sentence;
    held = sentence.w1;
    held.AppendChild(Leaf("inner"));
  }
  // Root, START, w2 and END are gone; w1 keeps its own child.
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 2);
  EXPECT_TRUE(held.GetParent().IsEmpty());
  EXPECT_TRUE(held.GetPrevSibling().IsEmpty());
  EXPECT_TRUE(held.GetNextSibling().IsEmpty());
  EXPECT_EQ(Children(held), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(held.GetChildCount(), 1u);
  held.Release();
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CNodeRef, InnerNodeHeldOutsideKeepsItsSubtreeAndFreesTheRest) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  CNodeRef phrase;
  {
    CNodeRef root = NewRootNode();
    CNodeRef word = Leaf("casa");
    phrase = NewGroupNode(100, word);
    root.AppendChild(Leaf("a"));
    root.AppendChild(phrase);
    root.AppendChild(Leaf("b"));
    phrase.AppendChild(Leaf("la"));
    phrase.AppendChild(word);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 3);
  EXPECT_EQ(Children(phrase), (std::vector<std::string>{"la", "casa"}));
  ExpectSound(phrase);
  // The group's reference keeps its primary node one node longer than the
  // tree does; nothing is freed twice.
  phrase.Release();
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CNodeRef, NodeReferredToByAGroupLivesAsLongAsTheGroup) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  CNodeRef group;
  {
    SSentence sentence;
    group = NewGroupNode(100, sentence.w2);
    sentence.w2.Remove();
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 2);
  EXPECT_EQ(Str(group.GetPrimaryRef().GetText()), "w2");
  group.Release();
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CNodeRef, LongSentenceIsFreedWithoutDeepRecursion) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  constexpr uint32_t kWords = 100000;
  {
    CNodeRef root = NewRootNode();
    CNodeRef last = NewBoundaryNode(true);
    root.AppendChild(last);
    for (uint32_t i = 0; i < kWords; ++i) {
      CNodeRef word = Leaf("w");
      last.InsertAfter(word);
      last = word;
    }
    EXPECT_EQ(root.GetChildCount(), kWords + 1);
    EXPECT_EQ(last.GetChildNumber(), kWords + 1);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);

  // A long chain of siblings freed as a detached subtree, not as a root.
  {
    CNodeRef phrase = NewGroupNode(100, CNodeRef());
    CNodeRef last = Leaf("w");
    phrase.AppendChild(last);
    for (uint32_t i = 1; i < kWords; ++i) {
      CNodeRef word = Leaf("w");
      last.InsertAfter(word);
      last = word;
    }
    last.Release();
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CNodeRef, UnlinkingAChildKeepsAParentHeldByOneHandle) {
  CNodeRef root = NewRootNode();
  CNodeRef a = Leaf("a");
  root.AppendChild(a);
  root.AppendChild(Leaf("b"));
  a.Unlink();
  EXPECT_EQ(Children(root), (std::vector<std::string>{"b"}));
  EXPECT_EQ(root.GetChildCount(), 1u);
  EXPECT_TRUE(a.GetParent().IsEmpty());
  EXPECT_TRUE(a.GetNextSibling().IsEmpty());
  ExpectSound(root);
}

TEST(CNodeRef, InsertionMovesANodeThatAlreadyHasAParent) {
  CNodeRef left = NewRootNode();
  CNodeRef right = NewRootNode();
  CNodeRef a = Leaf("a");
  CNodeRef b = Leaf("b");
  CNodeRef c = Leaf("c");
  CNodeRef x = Leaf("x");
  left.AppendChild(a);
  left.AppendChild(b);
  left.AppendChild(c);
  right.AppendChild(x);

  x.InsertAfter(b);  // from the middle of one tree into another
  EXPECT_EQ(Children(left), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Children(right), (std::vector<std::string>{"x", "b"}));
  EXPECT_TRUE(a.GetNextSibling().IsSameNode(c));
  EXPECT_TRUE(c.GetPrevSibling().IsSameNode(a));

  x.InsertBefore(a);  // the first child moves: its parent's first link follows
  EXPECT_EQ(Children(left), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Children(right), (std::vector<std::string>{"a", "x", "b"}));

  left.InsertFirstChild(b);
  left.AppendChild(x);
  EXPECT_EQ(Children(left), (std::vector<std::string>{"b", "c", "x"}));
  EXPECT_EQ(Children(right), (std::vector<std::string>{"a"}));

  c.AppendChild(a);  // into a childless node
  EXPECT_EQ(Children(c), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(right.GetFirstChild().IsEmpty());
  ExpectSound(left);
  ExpectSound(right);
  EXPECT_EQ(Str(a.GetAddress()), "2.1");
}

TEST(CNodeRef, InsertingBesideADetachedNodeTakesTheNodeOutOnly) {
  CNodeRef root = NewRootNode();
  CNodeRef a = Leaf("a");
  CNodeRef b = Leaf("b");
  root.AppendChild(a);
  root.AppendChild(b);
  CNodeRef detached = Leaf("d");
  detached.InsertAfter(a);
  EXPECT_TRUE(a.GetParent().IsEmpty());
  EXPECT_TRUE(detached.GetNextSibling().IsEmpty());
  detached.InsertBefore(b);
  EXPECT_TRUE(b.GetParent().IsEmpty());
  EXPECT_EQ(root.GetChildCount(), 0u);
  EXPECT_TRUE(root.GetFirstChild().IsEmpty());
}

TEST(CNodeRef, NodeIsNeverInsertedIntoItsOwnSubtree) {
  CNodeRef root = NewRootNode();
  CNodeRef phrase = NewGroupNode(100, CNodeRef());
  CNodeRef word = Leaf("w");
  root.AppendChild(phrase);
  phrase.AppendChild(word);
  word.InsertAfter(phrase);
  word.AppendChild(phrase);
  phrase.InsertFirstChild(phrase);
  word.InsertBefore(word);
  EXPECT_TRUE(phrase.GetParent().IsSameNode(root));
  EXPECT_TRUE(word.GetParent().IsSameNode(phrase));
  EXPECT_EQ(Str(word.GetAddress()), "1.1");
  ExpectSound(root);
}

TEST(CNodeRef, RemoveDropsTheReferencesOfEveryFormerAncestor) {
  CNodeRef root = NewRootNode();
  CNodeRef word = Leaf("w");
  CNodeRef inner = NewGroupNode(102, word);
  CNodeRef outer = NewGroupNode(100, word);
  outer.AddReference(word);
  root.AppendChild(outer);
  outer.AppendChild(inner);
  inner.AppendChild(word);
  CNodeRef elsewhere = NewGroupNode(104, word);

  word.Remove();
  EXPECT_TRUE(inner.GetPrimaryRef().IsEmpty());
  EXPECT_EQ(Str(outer.Describe(false)), "NounPhrase, ref={NONE}");
  // A group outside the former ancestors keeps its reference.
  EXPECT_TRUE(elsewhere.GetPrimaryRef().IsSameNode(word));
}

TEST(CNodeRef, NavigationAndAddresses) {
  SSentence s;
  CNodeRef inner = Leaf("x");
  s.w2.AppendChild(Leaf("y"));
  s.w2.AppendChild(inner);
  EXPECT_TRUE(s.root.GetLastChild().IsSameNode(s.end));
  EXPECT_TRUE(s.root.GetChild(0).IsSameNode(s.start));
  EXPECT_TRUE(s.root.GetChild(1).IsSameNode(s.start));
  EXPECT_TRUE(s.root.GetChild(3).IsSameNode(s.w2));
  EXPECT_TRUE(s.root.GetChild(5).IsEmpty());
  EXPECT_TRUE(inner.GetRoot().IsSameNode(s.root));
  EXPECT_TRUE(s.root.GetRoot().IsSameNode(s.root));
  EXPECT_EQ(inner.GetDepth(), 2u);
  EXPECT_EQ(Str(inner.GetAddress()), "3.2");
  EXPECT_EQ(Str(s.root.GetAddress()), "");
  EXPECT_EQ(s.root.GetChildNumber(), 0u);
  EXPECT_EQ(s.end.GetChildNumber(), 4u);

  CNodeRef empty;
  EXPECT_TRUE(empty.GetParent().IsEmpty());
  EXPECT_EQ(empty.GetChildCount(), 0u);
  EXPECT_EQ(empty.GetDepth(), 0u);
  EXPECT_EQ(Str(empty.Describe(false)), "NULL");
  EXPECT_TRUE(empty.IsSameNode(CNodeRef()));
}

TEST(CNodeRef, FollowAppliesEachStepKind) {
  SSentence s;
  CNodeRef phrase = NewGroupNode(100, CNodeRef());
  CNodeRef bar = NewGroupNode(102, s.w1);
  s.w2.InsertAfter(phrase);
  phrase.AppendChild(bar);
  bar.AppendChild(Leaf("head"));

  struct Case {
    CNodeRef from;
    CPathStepsRef steps;
    CNodeRef expected;
  };
  const Case cases[] = {
      {s.root, Steps({}), s.root},
      {s.root, Steps({{kStepChild, 0, 0}}), s.start},
      {s.root, Steps({{kStepChild, 0, 3}}), s.w2},
      {s.root, Steps({{kStepChild, 0, 9}, {kStepParent, 0, 0}}), CNodeRef()},
      {s.root, Steps({{kStepChildOfType, kNodeEnd, 0}}), s.end},
      {s.root, Steps({{kStepChildOfType, 100, 0}, {kStepChild, 0, 1}}), bar},
      {bar, Steps({{kStepParent, 0, 0}, {kStepParent, 0, 0}}), s.root},
      {bar.GetFirstChild(), Steps({{kStepParentOfType, 100, 0}}), phrase},
      {bar, Steps({{kStepParentOfType, kNodeRoot, 0}}), CNodeRef()},
      {bar, Steps({{kStepParentOfType, 120, 0}}), CNodeRef()},
      {bar, Steps({{kStepChildAlongPrimary, kNodeString, 0}}), bar.GetFirstChild()},
      {phrase, Steps({{kStepChildAlongPrimary, kNodeString, 0}}), CNodeRef()},
      {s.root, Steps({{99, 0, 0}, {kStepChild, 0, 2}}), s.w1},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.from.Follow(c.steps).IsSameNode(c.expected)) << Str(c.steps.StepsText());
}

TEST(CNodeRef, FollowAlongPrimaryReferencesSearchesTheReferredNode) {
  CNodeRef root = NewRootNode();
  CNodeRef noun = NewGroupNode(102, CNodeRef());
  CNodeRef target = Leaf("t");
  noun.AppendChild(target);
  CNodeRef phrase = NewGroupNode(100, noun);
  root.AppendChild(phrase);
  root.AppendChild(noun);
  EXPECT_TRUE(phrase.Follow(Steps({{kStepChildAlongPrimary, kNodeString, 0}})).IsSameNode(target));
}

TEST(CNodeRef, PathToClimbsToTheCommonAncestorAndDescendsByChildNumbers) {
  SSentence s;
  CNodeRef x = Leaf("x");
  CNodeRef y = Leaf("y");
  s.w2.AppendChild(Leaf("first"));
  s.w2.AppendChild(x);
  s.w1.AppendChild(y);

  EXPECT_EQ(Str(s.w1.PathTo(s.w1).StepsText()), "");
  EXPECT_EQ(s.w1.PathTo(CNodeRef()).GetCount(), 0u);
  for (auto [from, to] :
       {std::pair{y, x}, {x, y}, {s.root, x}, {x, s.root}, {s.start, s.end}, {y, s.end}}) {
    const CPathStepsRef steps = from.PathTo(to);
    EXPECT_TRUE(from.Follow(steps).IsSameNode(to))
        << Str(from.GetAddress()) << " -> " << Str(to.GetAddress());
  }
  const CPathStepsRef steps = y.PathTo(x);
  ASSERT_EQ(steps.GetCount(), 4u);
  EXPECT_EQ(steps.GetStepKind(0), kStepParent);
  EXPECT_EQ(steps.GetStepKind(1), kStepParent);
  EXPECT_EQ(steps.GetStepKind(2), kStepChild);
  EXPECT_EQ(steps.GetStepIndex(2), 3);
  EXPECT_EQ(steps.GetStepIndex(3), 2);

  // Between two trees the steps lead nowhere.
  CNodeRef other = NewRootNode();
  CNodeRef stranger = Leaf("z");
  other.AppendChild(stranger);
  EXPECT_TRUE(x.Follow(x.PathTo(stranger)).IsEmpty());
}

TEST(CNodeRef, PathOperationsFollowTheStepsAndStripThem) {
  SSentence s;
  CNodePath path;
  path.Steps().AppendStep(kStepChild, 0, 2);
  s.root.SetSynthAttr(path, 5, CRuleValue::FromInt(7));
  EXPECT_EQ(s.w1.GetSynthAttr(CNodePath(), 5).ToInt(), 7);
  EXPECT_EQ(s.root.GetSynthAttr(path, 5).ToInt(), 7);
  CNodePath nowhere;
  nowhere.Steps().AppendStep(kStepChild, 0, 9);
  EXPECT_TRUE(s.root.GetSynthAttr(nowhere, 5).IsNull());
  EXPECT_FALSE(s.root.IsAttr(nowhere, CAttrArg(kPosTest, 1, CRuleValue())));
  s.root.SetSynthAttr(nowhere, 5, CRuleValue::FromInt(1));  // does nothing
}

TEST(CNodeRef, ConjugationAgreementComparesThePersonFlagsOfBothNodes) {
  CNodeRef a = Leaf("a");
  CNodeRef b = Leaf("b");
  const CNodePath path;
  const CRuleValue yes = CRuleValue::FromInt(1008);
  a.SetSynthAttr(path, 36, yes);
  b.SetSynthAttr(path, 38, yes);
  EXPECT_FALSE(a.AgreesWith(b, kAgreeConjugation, 0));
  b.SetSynthAttr(path, 36, yes);
  EXPECT_TRUE(a.AgreesWith(b, kAgreeConjugation, 0));
  EXPECT_FALSE(a.AgreesWith(CNodeRef(), kAgreeConjugation, 0));
  EXPECT_FALSE(CNodeRef().AgreesWith(a, kAgreeConjugation, 0));
  // Any other category asks the node, which string nodes answer with false.
  EXPECT_FALSE(a.AgreesWith(b, 1, 1));
}

TEST(CNodeRef, DefaultFieldTextIsTheNodeType) {
  EXPECT_EQ(Str(NewBoundaryNode(true).ToFieldText()), "~2#53");
  EXPECT_EQ(Str(NewRootNode().ToFieldText()), "~2#55");
  EXPECT_EQ(Str(CNodeRef().ToFieldText()), "");
}

TEST(CNodeRef, FactoriesAnswerAnEmptyHandleWhenMemoryIsShort) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  CAllocationFailureScope refuse;
  EXPECT_TRUE(NewRootNode().IsEmpty());
  EXPECT_TRUE(NewBoundaryNode(true).IsEmpty());
  EXPECT_TRUE(NewGroupNode(100, CNodeRef()).IsEmpty());
  EXPECT_TRUE(NewWordNode(CWordRef()).IsEmpty());
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}
