#include "engine/compiler/SymbolValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/compiler/TupleBuilders.h"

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
      {"tuple", CSymbolValue(At(17, Path({1, 1}))), kSymbolTuple, 0, "", kValueNull, ":"},
      {"list", CSymbolValue(ListOf({At(17, Path({1, 1}))})), kSymbolTupleList, 0, "", kValueNull,
       ":"},
      {"alternatives", CSymbolValue(SetsOf({ListOf({At(17, Path({1, 1}))})})),
       kSymbolAlternatives, 0, "", kValueNull, ":"},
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

namespace {

// Tests A, B, C and D: four opcodes at four positions, told apart by Brief.
const CTuple kA = At(17, Path({1, 1}));
const CTuple kB = At(18, Path({1, 2}));
const CTuple kC = At(19, Path({1, 3}));
const CTuple kD = At(20, Path({1, 4}));

// The value as alternatives, each in Brief form; a list is one alternative.
std::vector<std::string> Shape(const CSymbolValue& value) {
  return Brief(value.ToTupleSets());
}

}  // namespace

TEST(CSymbolValue, TupleKindsConvertUpwardsAndOtherKindsAnswerEmpty) {
  const CSymbolValue tuple(kA);
  EXPECT_EQ(tuple.GetTuple(), kA);
  EXPECT_EQ(Brief(tuple.ToTupleList()), "17@1.1");
  EXPECT_EQ(Shape(tuple), std::vector<std::string>{"17@1.1"});

  const CSymbolValue list(ListOf({kA, kB}));
  EXPECT_TRUE(list.GetTuple().IsEmpty());
  EXPECT_EQ(Brief(list.ToTupleList()), "17@1.1 18@1.2");
  EXPECT_EQ(Shape(list), std::vector<std::string>{"17@1.1 18@1.2"});

  const CSymbolValue sets(SetsOf({ListOf({kA}), ListOf({kB})}));
  EXPECT_TRUE(sets.GetTuple().IsEmpty());
  EXPECT_EQ(sets.ToTupleList().GetCount(), 0u);
  EXPECT_EQ(Shape(sets), (std::vector<std::string>{"17@1.1", "18@1.2"}));

  for (const CSymbolValue& plain :
       {CSymbolValue(), CSymbolValue(3), CSymbolValue(CPoolString("x")), CSymbolValue(CNodePath())}) {
    EXPECT_TRUE(plain.GetTuple().IsEmpty());
    EXPECT_EQ(plain.ToTupleList().GetCount(), 0u);
    EXPECT_EQ(plain.ToTupleSets().GetCount(), 0u);
  }
}

TEST(CSymbolValue, ConjunctionFollowsTheKindOfBothSides) {
  struct Case {
    const char* label;
    CSymbolValue left;
    CSymbolValue right;
    int32_t kind;
    std::vector<std::string> shape;
  };
  const CSymbolValue orCD(SetsOf({ListOf({kC}), ListOf({kD})}));
  const Case cases[] = {
      {"A and B", CSymbolValue(kA), CSymbolValue(kB), kSymbolTupleList, {"17@1.1 18@1.2"}},
      {"[A, B] and C", CSymbolValue(ListOf({kA, kB})), CSymbolValue(kC), kSymbolTupleList,
       {"17@1.1 18@1.2 19@1.3"}},
      {"A and [B, C]", CSymbolValue(kA), CSymbolValue(ListOf({kB, kC})), kSymbolTupleList,
       {"17@1.1 18@1.2 19@1.3"}},
      {"[A, B] and ([C] or [D])", CSymbolValue(ListOf({kA, kB})), orCD, kSymbolAlternatives,
       {"17@1.1 18@1.2 19@1.3", "17@1.1 18@1.2 20@1.4"}},
      {"A and ([C] or [D])", CSymbolValue(kA), orCD, kSymbolAlternatives,
       {"17@1.1 19@1.3", "17@1.1 20@1.4"}},
      {"([C] or [D]) and A", orCD, CSymbolValue(kA), kSymbolAlternatives,
       {"19@1.3 17@1.1", "20@1.4 17@1.1"}},
      {"([C] or [D]) and [A, B]", orCD, CSymbolValue(ListOf({kA, kB})), kSymbolAlternatives,
       {"19@1.3 17@1.1 18@1.2", "20@1.4 17@1.1 18@1.2"}},
      {"([C] or [D]) and ([A] or [B])", orCD, CSymbolValue(SetsOf({ListOf({kA}), ListOf({kB})})),
       kSymbolAlternatives, {"19@1.3 17@1.1", "19@1.3 18@1.2", "20@1.4 17@1.1", "20@1.4 18@1.2"}},
      {"empty and A", CSymbolValue(), CSymbolValue(kA), kSymbolTupleList, {"17@1.1"}},
      {"empty and [A, B]", CSymbolValue(), CSymbolValue(ListOf({kA, kB})), kSymbolTupleList,
       {"17@1.1 18@1.2"}},
      {"empty and ([C] or [D])", CSymbolValue(), orCD, kSymbolAlternatives, {"19@1.3", "20@1.4"}},
      {"no alternatives and A", CSymbolValue(CTupleSetList()), CSymbolValue(kA),
       kSymbolAlternatives, {"17@1.1"}},
      {"integer and A", CSymbolValue(5), CSymbolValue(kA), kSymbolInteger, {}},
      {"text and A", CSymbolValue(CPoolString("t")), CSymbolValue(kA), kSymbolText, {}},
      {"integer and [A, B]", CSymbolValue(5), CSymbolValue(ListOf({kA, kB})), kSymbolTupleList,
       {"17@1.1 18@1.2"}},
      {"path and ([C] or [D])", CSymbolValue(CNodePath()), orCD, kSymbolAlternatives,
       {"19@1.3", "20@1.4"}},
      {"A and integer", CSymbolValue(kA), CSymbolValue(5), kSymbolTuple, {"17@1.1"}},
      {"[A] and empty", CSymbolValue(ListOf({kA})), CSymbolValue(), kSymbolTupleList, {"17@1.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CSymbolValue value = c.left;
    value.AndValue(c.right);
    EXPECT_EQ(value.GetKind(), c.kind);
    EXPECT_EQ(Shape(value), c.shape);
  }
  // AND of an integer with a tuple leaves the integer as it was.
  CSymbolValue integer(5);
  integer.AndTuple(kA);
  EXPECT_EQ(integer.AsInt(), 5);
}

TEST(CSymbolValue, DisjunctionAppendsAlternativesAndPlainValuesGiveNone) {
  struct Case {
    const char* label;
    CSymbolValue left;
    CSymbolValue right;
    std::vector<std::string> shape;
  };
  const Case cases[] = {
      {"A or B", CSymbolValue(kA), CSymbolValue(kB), {"17@1.1", "18@1.2"}},
      {"[A, B] or C", CSymbolValue(ListOf({kA, kB})), CSymbolValue(kC), {"17@1.1 18@1.2", "19@1.3"}},
      {"([A] or [B]) or ([C] or [D])", CSymbolValue(SetsOf({ListOf({kA}), ListOf({kB})})),
       CSymbolValue(SetsOf({ListOf({kC}), ListOf({kD})})), {"17@1.1", "18@1.2", "19@1.3", "20@1.4"}},
      {"integer or A", CSymbolValue(5), CSymbolValue(kA), {"17@1.1"}},
      {"A or integer", CSymbolValue(kA), CSymbolValue(5), {"17@1.1"}},
      {"empty or text", CSymbolValue(), CSymbolValue(CPoolString("t")), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CSymbolValue value = c.left;
    value.OrValue(c.right);
    EXPECT_EQ(value.GetKind(), kSymbolAlternatives);
    EXPECT_EQ(Shape(value), c.shape);
  }
}

TEST(CSymbolValue, AndBindsBeforeOrInTheOrderTheGrammarCombines) {
  // A && B || C: the conjunction is made first, then the alternative.
  CSymbolValue ab(kA);
  ab.AndValue(CSymbolValue(kB));
  ab.OrValue(CSymbolValue(kC));
  EXPECT_EQ(Shape(ab), (std::vector<std::string>{"17@1.1 18@1.2", "19@1.3"}));
  // A && (B || C): the alternative first, then the conjunction distributes.
  CSymbolValue bc(kB);
  bc.OrValue(CSymbolValue(kC));
  CSymbolValue a(kA);
  a.AndValue(bc);
  EXPECT_EQ(Shape(a), (std::vector<std::string>{"17@1.1 18@1.2", "17@1.1 19@1.3"}));
}

TEST(CSymbolValue, CopiesOfCompiledPartsDoNotSeeEachOthersChanges) {
  const CSymbolValue original(ListOf({kA}));
  CSymbolValue copy = original;
  copy.AndTuple(kB);
  copy.MarkOptional(Path({1, 1}), 1);
  EXPECT_EQ(Brief(original.ToTupleList()), "17@1.1");
  EXPECT_EQ(original.ToTupleList().GetAt(0).GetOptionalMark(), 0);
  EXPECT_EQ(Brief(copy.ToTupleList()), "17@1.1 18@1.2");
}

TEST(CSymbolValue, MarkOptionalMarksOnlyTheTestsAtThePosition) {
  CSymbolValue tuple(kB);  // at 1.2
  tuple.MarkOptional(Path({1, 2}), 1);
  EXPECT_EQ(tuple.GetKind(), kSymbolTupleList);
  EXPECT_EQ(tuple.ToTupleList().GetAt(0).GetOptionalMark(), 1);

  CSymbolValue other(kA);  // at 1.1
  other.MarkOptional(Path({1, 2}), 1);
  EXPECT_EQ(other.GetKind(), kSymbolTupleList);
  EXPECT_EQ(other.ToTupleList().GetAt(0).GetOptionalMark(), 0);

  CSymbolValue sets(SetsOf({ListOf({kA, kB}), ListOf({kB})}));
  sets.MarkOptional(Path({1, 2}), 1);
  const CTupleSetList marked = sets.ToTupleSets();
  EXPECT_EQ(marked.GetAt(0).GetAt(0).GetOptionalMark(), 0);
  EXPECT_EQ(marked.GetAt(0).GetAt(1).GetOptionalMark(), 1);
  EXPECT_EQ(marked.GetAt(1).GetAt(0).GetOptionalMark(), 1);

  CSymbolValue integer(4);
  integer.MarkOptional(Path({1, 2}), 1);
  EXPECT_EQ(integer.GetKind(), kSymbolInteger);
}

TEST(CTupleIterator, VisitsEveryAlternativeInOrderAndSkipsEmptyOnes) {
  CTupleIterator it(SetsOf({ListOf({kA, kB}), ListOf({}), ListOf({kC})}));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> seen;
    CTuple t;
    while (it.Next(t))
      seen.push_back(Brief(ListOf({t})));
    EXPECT_EQ(seen, (std::vector<std::string>{"17@1.1", "18@1.2", "19@1.3"}));
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_FALSE(it.Next(t));  // stays at the end
    it.Reset();
  }
  CTuple first;
  EXPECT_TRUE(it.Next(first));
  EXPECT_EQ(first, kA);
}

TEST(CTupleIterator, TakesAnyValueThroughItsAlternatives) {
  struct Case {
    const char* label;
    CSymbolValue value;
    int count;
  };
  const Case cases[] = {
      {"tuple", CSymbolValue(kA), 1},
      {"list", CSymbolValue(ListOf({kA, kB})), 2},
      {"empty list", CSymbolValue(CTupleList()), 0},
      {"integer", CSymbolValue(2), 0},
      {"leading empty alternatives", CSymbolValue(SetsOf({ListOf({}), ListOf({}), ListOf({kD})})), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CTupleIterator it(c.value);
    int count = 0;
    CTuple t;
    while (it.Next(t))
      ++count;
    EXPECT_EQ(count, c.count);
  }
}
