#include "engine/model/NumberNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/PosTable.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CAttrArg Arg(int32_t kind, int32_t pos, const CRuleValue& operand) {
  return CAttrArg(kind, pos, operand);
}

}  // namespace

TEST(CNumberNode, OrdinalEndingIsTakenOffTheTextButNotOffTheLiteralWord) {
  CNodeRef node = NewNumberNode(CPoolString("21st"), 1000);
  const CNodePath source = CNodePath::OnSide(kSideSource);
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  EXPECT_EQ(node.GetType(), kNodeWord);
  EXPECT_EQ(node.GetClassId(), kClassNumberNode);
  EXPECT_EQ(Str(node.GetText()), "21");
  EXPECT_EQ(Str(node.GetSynthAttr(source, 0).ToString()), "21");
  EXPECT_EQ(Str(node.GetSynthAttr(target, 1).ToString()), "21");
  EXPECT_EQ(Str(node.GetSynthAttr(source, 61).ToString()), "21st");
  EXPECT_EQ(node.GetSynthAttr(source, 62).ToInt(), 1);
  EXPECT_EQ(node.GetSynthAttr(target, 62).ToInt(), 1);
  EXPECT_EQ(node.GetSynthAttr(target, 63).GetKind(), kValueInt);
  EXPECT_EQ(Str(node.Describe(false)), "Number(\"21\")");

  CNodeRef cardinal = NewNumberNode(CPoolString("3"), 1001);
  EXPECT_EQ(Str(cardinal.GetText()), "3");
  EXPECT_EQ(cardinal.GetSynthAttr(source, 62).ToInt(), 0);
}

TEST(CNumberNode, AnswersAsACardinalQuantifierOfItsExactPartOfSpeech) {
  CNodeRef node = NewNumberNode(CPoolString("12"), 1000);
  const CNodePath path;
  struct Case {
    int32_t kind;
    int32_t pos;
    CRuleValue operand;
    bool expected;
  };
  const Case cases[] = {
      {kPosTest, kPosQuantifier, CRuleValue(), true},
      {kPosTest, 0, CRuleValue(), false},
      {kPosTest, kPosNoun, CRuleValue(), false},
      {kAttrBitTest, kPosQuantifier, CRuleValue::FromInt(0), true},
      {kAttrBitTest, kPosQuantifier, CRuleValue::FromInt(1), false},
      {kNamedValueTest, kPosQuantifier, CRuleValue::FromString(CPoolString("Cardinal")), true},
      {kNamedValueTest, kPosQuantifier, CRuleValue::FromString(CPoolString("Ordinal")), false},
      {kTextTest, kPosQuantifier, CRuleValue::FromString(CPoolString("12")), true},
      {kTextTest, 0, CRuleValue::FromString(CPoolString("12")), false},
      {kCategoryTest, kPosQuantifier, CRuleValue::FromInt(0), false},
      {kSynthAttrTest, kPosQuantifier, CRuleValue::FromInt(0), false},
  };
  for (const Case& c : cases) {
    const CAttrArg arg = Arg(c.kind, c.pos, c.operand);
    EXPECT_EQ(node.IsAttr(path, arg), c.expected) << c.kind << " " << c.pos;
    EXPECT_EQ(node.HasAttr(path, arg), c.expected) << c.kind << " " << c.pos;
  }
}
