#include "engine/model/RootNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/BoundaryNode.h"
#include "engine/model/GroupNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/StringNode.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

}  // namespace

TEST(CRootNode, DescribeWritesTheTreeDepthFirstWithIndentedChildLists) {
  CNodeRef root = NewRootNode();
  CNodeRef start = NewBoundaryNode(true);
  CNodeRef word = NewStringNode(CPoolString("casa"));
  CNodeRef phrase = NewGroupNode(100, word);
  root.AppendChild(start);
  root.AppendChild(phrase);
  phrase.AppendChild(NewStringNode(CPoolString("la")));
  phrase.AppendChild(word);
  root.AppendChild(NewPunctNode(CPoolString(".")));
  root.AppendChild(NewBoundaryNode(false));

  EXPECT_EQ(Str(root.Describe(false)),
            "Tree\n"
            "    /\n"
            "    START\n"
            "    NounPhrase, ref={2.2}\n"
            "        /\n"
            "        String(\"la\")\n"
            "        String(\"casa\")\n"
            "        \\\n"
            "    Punct \".\"\n"
            "    END\n"
            "    \\");
  EXPECT_EQ(Str(root.Describe(true)),
            "Tree\n    /\n    START\n    NounPhrase\n        /\n        String(\"la\")\n"
            "        String(\"casa\")\n        \\\n    Punct \".\"\n    END\n    \\");
  EXPECT_EQ(Str(NewRootNode().Describe(false)), "Tree\n    /\n    \\");
}

TEST(CRootNode, RackNumbersStartAtOneAndKeepTheirNodes) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  {
    CNodeRef root = NewRootNode();
    CNodeRef a = NewStringNode(CPoolString("a"));
    root.AppendChild(a);
    EXPECT_EQ(root.AddRackNode(a), 1);
    EXPECT_EQ(root.AddRackNode(NewStringNode(CPoolString("b"))), 2);
    a.Remove();
    a.Release();
    EXPECT_EQ(Str(root.GetRackNode(1).GetText()), "a");
    EXPECT_EQ(Str(root.GetRackNode(2).GetText()), "b");
    EXPECT_TRUE(root.GetRackNode(0).IsEmpty());
    EXPECT_TRUE(root.GetRackNode(3).IsEmpty());
    EXPECT_TRUE(root.GetRackNode(-1).IsEmpty());
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CRootNode, GlobalsHoldIndexesZeroToThirtyOne) {
  CNodeRef root = NewRootNode();
  EXPECT_TRUE(root.GetGlobal(0).IsNull());
  root.SetGlobal(0, CRuleValue::FromInt(5));
  root.SetGlobal(31, CRuleValue::FromString(CPoolString("x")));
  root.SetGlobal(32, CRuleValue::FromInt(7));
  root.SetGlobal(-1, CRuleValue::FromInt(7));
  EXPECT_EQ(root.GetGlobal(0).ToInt(), 5);
  EXPECT_EQ(Str(root.GetGlobal(31).ToString()), "x");
  EXPECT_TRUE(root.GetGlobal(32).IsNull());
  // Other nodes have no globals and no rack.
  CNodeRef start = NewBoundaryNode(true);
  start.SetGlobal(0, CRuleValue::FromInt(5));
  EXPECT_TRUE(start.GetGlobal(0).IsNull());
  EXPECT_EQ(start.AddRackNode(root), 0);
}

TEST(CBoundaryNode, StartAndEndMarkers) {
  CNodeRef start = NewBoundaryNode(true);
  CNodeRef end = NewBoundaryNode(false);
  EXPECT_EQ(start.GetType(), kNodeStart);
  EXPECT_EQ(end.GetType(), kNodeEnd);
  EXPECT_EQ(start.GetClassId(), kClassBoundaryNode);
  EXPECT_EQ(Str(start.Describe(false)), "START");
  EXPECT_EQ(Str(end.Describe(false)), "END");
}
