#include "engine/model/TreeCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CNodeRef Leaf(const char* name) {
  return NewStringNode(CPoolString(name));
}

CNodeIndexPath Key(std::initializer_list<uint8_t> numbers) {
  CNodeIndexPath key;
  key.Clear();
  for (uint8_t n : numbers)
    key.Append(n);
  return key;
}

// root: a, b(b1, b2(b21)), c — the string nodes are named by their text;
// b and b2 are group nodes that carry their name as an own value.
class CTreeCursorTest : public ::testing::Test {
protected:
  CTreeCursorTest() {
    m_root.AppendChild(m_a);
    m_root.AppendChild(m_b);
    m_root.AppendChild(m_c);
    m_b.AppendChild(m_b1);
    m_b.AppendChild(m_b2);
    m_b2.AppendChild(m_b21);
  }
  static std::string Name(const CNodeRef& node) {
    if (node.IsEmpty())
      return "-";
    if (node.GetType() == kNodeRoot)
      return "root";
    return node.GetType() == kNodeString ? Str(node.GetText())
                                         : Str(node.GetSynthAttr(CNodePath(), 0).ToString());
  }
  static CNodeRef Group(const char* name) {
    CNodeRef group = NewGroupNode(100, CNodeRef());
    group.SetSynthAttr(CNodePath(), 0, CRuleValue::FromString(CPoolString(name)));
    return group;
  }
  // Name of the cursor's position: the node, or the node followed by
  // "/in" (state 1) or "/past" (state 2).
  static std::string Where(const CTreeCursor& cursor) {
    CTreeCursor copy(cursor);
    if (cursor.GetState() == kCursorAtNode)
      return Name(cursor.GetCurrent());
    // Step back to the node to read its name.
    if (cursor.GetState() == kCursorPastLast) {
      copy.Previous();
      return Name(copy.GetCurrent()) + "/past";
    }
    copy.AscendToParent();
    return Name(copy.GetCurrent()) + "/in";
  }

  CNodeRef m_root = NewRootNode();
  CNodeRef m_a = Leaf("a");
  CNodeRef m_b = Group("b");
  CNodeRef m_c = Leaf("c");
  CNodeRef m_b1 = Leaf("b1");
  CNodeRef m_b2 = Group("b2");
  CNodeRef m_b21 = Leaf("b21");
};

}  // namespace

TEST_F(CTreeCursorTest, StepsThroughSiblingsAndLevels) {
  CTreeCursor cursor(m_root);
  std::vector<std::string> trail{Where(cursor)};
  auto step = [&](void (CTreeCursor::*move)()) {
    (cursor.*move)();
    trail.push_back(Where(cursor));
  };
  step(&CTreeCursor::Next);            // b
  step(&CTreeCursor::DescendInto);     // b1
  step(&CTreeCursor::Next);            // b2
  step(&CTreeCursor::Next);            // past b2
  step(&CTreeCursor::AscendToParent);  // past b
  step(&CTreeCursor::Previous);        // b
  step(&CTreeCursor::DescendInto);     // b1
  step(&CTreeCursor::Previous);        // inside b
  step(&CTreeCursor::Next);            // b1
  step(&CTreeCursor::Next);            // b2
  step(&CTreeCursor::DescendInto);     // b21
  step(&CTreeCursor::DescendInto);     // inside b21
  step(&CTreeCursor::AscendToParent);  // b21
  EXPECT_EQ(trail, (std::vector<std::string>{"a", "b", "b1", "b2", "b2/past", "b/past", "b", "b1",
                                             "b/in", "b1", "b2", "b21", "b21/in", "b21"}));
  EXPECT_EQ(cursor.GetError(), 0);
  cursor.DescendInto();
  cursor.DescendInto();  // already before a first child
  EXPECT_EQ(cursor.GetError(), kerr::kEmptyNode);
  EXPECT_EQ(Where(cursor), "b21/in");
}

TEST_F(CTreeCursorTest, CursorOnAChildlessStartStandsInsideIt) {
  CNodeRef lone = Leaf("lone");
  CTreeCursor cursor(lone);
  EXPECT_EQ(cursor.GetState(), kCursorBeforeFirstChild);
  EXPECT_TRUE(cursor.GetCurrent().IsEmpty());
  cursor.Next();
  EXPECT_EQ(cursor.GetState(), kCursorBeforeFirstChild);
  cursor.DescendInto();
  EXPECT_EQ(cursor.GetError(), kerr::kEmptyNode);
  CNodeRef inserted = Leaf("new");
  cursor.InsertNode(inserted);
  EXPECT_TRUE(lone.GetFirstChild().IsSameNode(inserted));
  EXPECT_TRUE(cursor.GetCurrent().IsSameNode(inserted));

  CTreeCursor empty{CNodeRef()};
  EXPECT_EQ(empty.GetError(), kerr::kEmptyNode);
}

TEST_F(CTreeCursorTest, InsertNodeGoesAfterTheCurrentNodeAndBecomesCurrent) {
  CTreeCursor cursor(m_root);
  CNodeRef x = Leaf("x");
  cursor.InsertNode(x);
  EXPECT_TRUE(m_a.GetNextSibling().IsSameNode(x));
  EXPECT_TRUE(x.GetNextSibling().IsSameNode(m_b));
  EXPECT_EQ(Where(cursor), "x");
  cursor.InsertNode(CNodeRef());
  EXPECT_EQ(Where(cursor), "x");
}

TEST_F(CTreeCursorTest, KeysCountSiblingsFirstThenChildNumbers) {
  CTreeCursor cursor(m_root);
  struct Case {
    std::initializer_list<uint8_t> key;
    const char* expected;
  };
  const Case cases[] = {
      {{1}, "a"},         {{2}, "b"},    {{3}, "c"},    {{4}, "-"},     {{2, 1}, "b1"},
      {{2, 2, 1}, "b21"}, {{2, 3}, "-"}, {{1, 1}, "-"}, {{2, 0}, "b1"}, {{}, "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Name(cursor.NodeAtKey(Key(c.key))), c.expected) << c.expected;
  cursor.Next();
  EXPECT_EQ(Name(cursor.NodeAtKey(Key({1, 2}))), "b2");
  cursor.DescendInto();
  cursor.Previous();  // inside b: no node to count from
  EXPECT_TRUE(cursor.NodeAtKey(Key({1})).IsEmpty());
}

TEST_F(CTreeCursorTest, TakingTheCurrentNodeMovesTheCursorOffIt) {
  CTreeCursor cursor(m_root);
  cursor.Next();  // b
  CNodeRef taken = cursor.TakeNodeAtKey(Key({1}));
  EXPECT_TRUE(taken.IsSameNode(m_b));
  EXPECT_TRUE(taken.GetParent().IsEmpty());
  EXPECT_EQ(taken.GetChildCount(), 2u);
  EXPECT_EQ(Where(cursor), "a");
  taken = cursor.TakeNodeAtKey(Key({1}));  // a, the first child
  EXPECT_TRUE(taken.IsSameNode(m_a));
  EXPECT_EQ(Where(cursor), "root/in");
  EXPECT_EQ(m_root.GetChildCount(), 1u);
  cursor.Next();
  EXPECT_EQ(Where(cursor), "c");
  // A node other than the current one leaves the cursor where it is.
  cursor.SetCurrent(m_b1);
  EXPECT_TRUE(cursor.TakeNodeAtKey(Key({2})).IsSameNode(m_b2));
  EXPECT_EQ(Where(cursor), "b1");
}

TEST_F(CTreeCursorTest, DepthFirstWalkVisitsParentsBeforeChildren) {
  CTreeCursor cursor(m_root);
  std::vector<std::string> seen;
  while (cursor.NextInTree())
    if (cursor.IsAtNode())
      seen.push_back(Name(cursor.GetCurrent()));
  // The walk starts where the cursor stands: the first child itself is
  // not reported by a walk that moves before it looks.
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "b1", "b2", "b21", "c"}));

  cursor = CTreeCursor(m_b);
  seen.clear();
  while (cursor.NextInTree())
    seen.push_back(Name(cursor.GetCurrent()));
  EXPECT_EQ(seen, (std::vector<std::string>{"b2", "b21"}));

  CTreeCursor lone(m_c);
  EXPECT_TRUE(lone.NextInTree());
  EXPECT_TRUE(lone.GetCurrent().IsSameNode(m_c));
  EXPECT_FALSE(lone.NextInTree());
}

TEST_F(CTreeCursorTest, RestartAndCopiesShareTheNodes) {
  CTreeCursor cursor(m_root);
  cursor.Next();
  cursor.Next();
  CTreeCursor copy(cursor);
  cursor.Restart();
  EXPECT_EQ(Where(cursor), "a");
  EXPECT_EQ(Where(copy), "c");
  EXPECT_TRUE(copy.GetStart().IsSameNode(m_root));
}
