#include "engine/compiler/SymbolValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CNodePath PathWith(int32_t selector, uint8_t childNumber) {
  CNodePath path;
  path.Steps().AppendStep(kStepChild, 0, childNumber);
  path.SetSelector(selector);
  return path;
}

}  // namespace

TEST(CSymbolValue, EachKindAnswersItsIntegerTextAndRuleValue) {
  CNodePath path = PathWith(kSelectPrimary, 2);
  struct Case {
    const char* label;
    CSymbolValue value;
    int32_t kind;
    int32_t asInt;
    const char* text;
    int32_t ruleKind;
    const char* debug;
  };
  const Case cases[] = {
      {"empty", CSymbolValue(), kSymbolEmpty, 0, "", kValueNull, ":"},
      {"integer 7", CSymbolValue(7), kSymbolInteger, 7, "7", kValueInt, ":7"},
      {"integer -3", CSymbolValue(-3), kSymbolInteger, -3, "-3", kValueInt, ":-3"},
      {"digits", CSymbolValue(CPoolString("12")), kSymbolText, 12, "12", kValueString, ":12"},
      {"signed", CSymbolValue(CPoolString("-5x")), kSymbolText, -5, "-5x", kValueString, ":-5x"},
      {"blanks skipped", CSymbolValue(CPoolString(" 1 2")), kSymbolText, 12, " 1 2", kValueString,
       ": 1 2"},
      {"letter first", CSymbolValue(CPoolString("x12")), kSymbolText, 0, "x12", kValueString,
       ":x12"},
      {"empty text", CSymbolValue(CPoolString("")), kSymbolText, 0, "", kValueString, ":"},
      {"path", CSymbolValue(path), kSymbolPath, 0, "", kValueNull, ":CurNode.2.Primary.Source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.GetKind(), c.kind);
    EXPECT_EQ(c.value.AsInt(), c.asInt);
    EXPECT_EQ(Str(c.value.Text()), c.text);
    const CRuleValue rule = c.value.ToRuleValue();
    EXPECT_EQ(rule.GetKind(), c.ruleKind);
    if (c.ruleKind != kValueNull) {
      EXPECT_EQ(Str(rule.ToString()), c.text);
    }
    EXPECT_EQ(Str(c.value.DebugText()), c.debug);
    EXPECT_EQ(c.value.GetPath().Equals(path), c.kind == kSymbolPath);
  }
  EXPECT_EQ(CSymbolValue(7).ToRuleValue().ToInt(), 7);
}

TEST(CSymbolValue, CopiesShareTheTextAndKeepTheKind) {
  const CSymbolValue text(CPoolString("name"));
  CSymbolValue copy;
  copy = text;
  EXPECT_EQ(copy.GetKind(), kSymbolText);
  EXPECT_EQ(copy.Text().GetText(), text.Text().GetText());  // one buffer
  const CSymbolValue integer(copy = CSymbolValue(4));
  EXPECT_EQ(integer.GetKind(), kSymbolInteger);
  EXPECT_EQ(integer.AsInt(), 4);
  EXPECT_EQ(integer.GetError(), 0);
}

TEST(CSymbolValue, AppendPathJoinsStepsAndTakesTheNonZeroFieldsOfTheTail) {
  CSymbolValue head(PathWith(kSelectPrimary, 1));
  head.AppendPath(CSymbolValue(PathWith(kSelectReferents, 3)));
  CNodePath joined = head.GetPath();
  ASSERT_EQ(joined.Steps().GetCount(), 2u);
  EXPECT_EQ(joined.Steps().GetStepIndex(0), 1);
  EXPECT_EQ(joined.Steps().GetStepIndex(1), 3);
  EXPECT_EQ(joined.GetSelector(), kSelectReferents);

  // A tail whose fields are 0 adds its steps and keeps the head's fields.
  CNodePath target = PathWith(kSelectPrimary, 1);
  target.SetSide(kSideTarget);
  target.SetPairIndex(kPairLast);
  target.SetTransIndex(kTransOfPos);
  target.SetPartOfSpeech(3);
  CSymbolValue kept(target);
  kept.AppendPath(CSymbolValue(PathWith(kSelectNode, 4)));
  const CNodePath keptPath = kept.GetPath();
  EXPECT_EQ(keptPath.Steps().GetCount(), 2u);
  EXPECT_EQ(keptPath.GetSelector(), kSelectPrimary);
  EXPECT_EQ(keptPath.GetSide(), kSideTarget);
  EXPECT_EQ(keptPath.GetPairIndex(), kPairLast);
  EXPECT_EQ(keptPath.GetTransIndex(), kTransOfPos);
  EXPECT_EQ(keptPath.GetPartOfSpeech(), 3);

  // Each non-zero field of the tail replaces the head's.
  CNodePath tail;
  tail.SetSide(kSideTarget);
  tail.SetPairIndex(2);
  tail.SetTransIndex(kTransOfPos);
  tail.SetPartOfSpeech(5);
  CNodePath sourceHead = PathWith(kSelectPrimary, 1);
  sourceHead.SetPairIndex(kPairLast);
  sourceHead.SetTransIndex(kTransLast);
  sourceHead.SetPartOfSpeech(3);
  CSymbolValue replaced(sourceHead);
  replaced.AppendPath(CSymbolValue(tail));
  const CNodePath replacedPath = replaced.GetPath();
  EXPECT_EQ(replacedPath.Steps().GetCount(), 1u);
  EXPECT_EQ(replacedPath.GetSelector(), kSelectPrimary);
  EXPECT_EQ(replacedPath.GetSide(), kSideTarget);
  EXPECT_EQ(replacedPath.GetPairIndex(), 2);
  EXPECT_EQ(replacedPath.GetTransIndex(), kTransOfPos);
  EXPECT_EQ(replacedPath.GetPartOfSpeech(), 5);
  CSymbolValue first(target);
  CNodePath firstTail;
  firstTail.SetTransIndex(kTransFirst);
  first.AppendPath(CSymbolValue(firstTail));
  EXPECT_EQ(Str(first.GetPath().ToText()), "CurNode.1.Primary.CPair[Last].Trans[First].Target");
}

TEST(CSymbolValue, AppendPathMakesAnyValueAPathAndIgnoresATailThatIsNone) {
  CSymbolValue integer(5);
  integer.AppendPath(CSymbolValue(PathWith(kSelectNode, 2)));
  EXPECT_EQ(integer.GetKind(), kSymbolPath);
  EXPECT_EQ(integer.GetPath().Steps().GetCount(), 1u);
  EXPECT_EQ(integer.AsInt(), 5);  // the integer part stays

  CSymbolValue text(CPoolString("x"));
  text.AppendPath(CSymbolValue(9));
  EXPECT_EQ(text.GetKind(), kSymbolPath);
  EXPECT_EQ(text.GetPath().Steps().GetCount(), 0u);

  CSymbolValue path(PathWith(kSelectPrimary, 1));
  path.AppendPath(CSymbolValue(CPoolString("y")));
  EXPECT_TRUE(path.GetPath().Equals(PathWith(kSelectPrimary, 1)));
}

TEST(CSymbolValue, AppendingToACopyLeavesTheOriginalPath) {
  const CSymbolValue original(PathWith(kSelectNode, 1));
  CSymbolValue copy(original);
  copy.AppendPath(CSymbolValue(PathWith(kSelectNode, 2)));
  EXPECT_EQ(copy.GetPath().Steps().GetCount(), 2u);
  EXPECT_EQ(original.GetPath().Steps().GetCount(), 1u);
}
