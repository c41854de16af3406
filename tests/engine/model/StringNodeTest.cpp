#include "engine/model/StringNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/model/GroupNode.h"
#include "engine/model/NumberNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CNodeRef Word(const char* text) {
  CWordRef word;
  word.SetLiteral(CPoolString(text), 1, false, CPoolString(text), 1000, 1001);
  CNodeRef node = NewWordNode(word);
  node.SetSynthAttr(CNodePath(), 0, CRuleValue::FromString(CPoolString(text)));
  return node;
}

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.emplace_back(text);
}

}  // namespace

TEST(CStringNode, FieldTextIsTheTypeTheTextAndBothValueTables) {
  CNodeRef node = NewStringNode(CPoolString("la casa"));
  EXPECT_EQ(Str(node.ToFieldText()), "~2#56~7#la casa~0#~0#");
  node.SetSynthAttr(CNodePath::OnSide(kSideSource), 3, CRuleValue::FromInt(1016));
  node.SetSynthAttr(CNodePath::OnSide(kSideTarget), 1,
                    CRuleValue::FromString(CPoolString("the house")));
  EXPECT_EQ(Str(node.ToFieldText()), "~2#56~7#la casa~12#~1#3~5#i1016~18#~1#1~10#sthe house");
}

TEST(CStringNode, FieldTextReadsBackIntoAnEqualNode) {
  CNodeRef node = NewStringNode(CPoolString("la casa"));
  node.SetSynthAttr(CNodePath::OnSide(kSideSource), 3, CRuleValue::FromInt(1016));
  node.SetSynthAttr(CNodePath::OnSide(kSideTarget), 1,
                    CRuleValue::FromString(CPoolString("the house")));
  CNodeRef copy = NewStringNode(CPoolString("old"));
  NewNodeFromFieldText(copy, node.ToFieldText());
  ASSERT_FALSE(copy.IsEmpty());
  EXPECT_FALSE(copy.IsSameNode(node));
  EXPECT_EQ(copy.GetType(), kNodeString);
  EXPECT_EQ(Str(copy.GetText()), "la casa");
  EXPECT_EQ(Str(copy.ToFieldText()), Str(node.ToFieldText()));
  for (int32_t side : {kSideSource, kSideTarget})
    for (uint32_t code = 0; code < kValueTableSlots; ++code)
      EXPECT_TRUE(CRuleValue::Equals(copy.GetSynthAttr(CNodePath::OnSide(side), code),
                                     node.GetSynthAttr(CNodePath::OnSide(side), code)))
          << side << " " << code;
}

TEST(CStringNode, OnlyStringNodesAreReadFromFieldText) {
  g_messages.clear();
  const MessageHandler previous = SetMessageHandler(Collect);
  CNodeRef node = NewStringNode(CPoolString("x"));
  NewNodeFromFieldText(node, NewPunctNode(CPoolString(".")).ToFieldText());
  SetMessageHandler(previous);
  EXPECT_TRUE(node.IsEmpty());
  EXPECT_EQ(g_messages, (std::vector<std::string>{"not supported yet"}));
}

TEST(CStringNode, FromTreeKeepsEveryWordOfThePhraseFirstOneIncluded) {
  CNodeRef root = NewRootNode();
  CNodeRef phrase = NewGroupNode(100, CNodeRef());
  CNodeRef bar = NewGroupNode(102, CNodeRef());
  root.AppendChild(phrase);
  phrase.AppendChild(Word("the"));
  phrase.AppendChild(bar);
  bar.AppendChild(Word("old"));
  bar.AppendChild(NewPunctNode(CPoolString(",")));
  bar.AppendChild(NewNumberNode(CPoolString("3"), 1000));
  bar.AppendChild(Word("houses"));
  phrase.SetSynthAttr(CNodePath(), 3, CRuleValue::FromInt(1016));
  phrase.SetSynthAttr(CNodePath::OnSide(kSideTarget), 24, CRuleValue::FromInt(1042));
  phrase.SetSynthAttr(CNodePath(), 28, CRuleValue::FromInt(5));  // refers to a node: not kept

  CNodeRef text = NewStringNodeFromTree(phrase);
  EXPECT_EQ(Str(text.GetText()), "the old 3 houses");
  EXPECT_EQ(text.GetSynthAttr(CNodePath(), 3).ToInt(), 1016);
  EXPECT_EQ(text.GetSynthAttr(CNodePath::OnSide(kSideTarget), 24).ToInt(), 1042);
  EXPECT_EQ(text.GetSynthAttr(CNodePath(), 28).ToInt(), 0);
  EXPECT_TRUE(text.GetParent().IsEmpty());
}

TEST(CStringNode, FromTreeOfAWordWithoutChildrenTakesItsTextOnce) {
  EXPECT_EQ(Str(NewStringNodeFromTree(Word("casa")).GetText()), "casa");
  EXPECT_EQ(Str(NewStringNodeFromTree(NewPunctNode(CPoolString("."))).GetText()), "");
}

TEST(CStringNode, TextAndDescription) {
  CNodeRef node = NewStringNode(CPoolString("hola"));
  EXPECT_EQ(node.GetClassId(), kClassStringNode);
  EXPECT_EQ(Str(node.GetText()), "hola");
  EXPECT_EQ(Str(node.Describe(true)), "String(\"hola\")");
}
