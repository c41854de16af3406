#include "engine/base/RuleValue.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

CRuleValue Str(const char* text) { return CRuleValue::FromString(CPoolString(text)); }

CRuleValue Bool(int32_t n) { return CRuleValue::FromParts(kValueBool, n, CPoolString()); }

CRuleValue Path(const char* text) { return CRuleValue::FromParts(kValuePath, 0, CPoolString(text)); }

}  // namespace

TEST(CRuleValue, NewValueIsNull) {
  const CRuleValue value;
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(value.GetKind(), kValueNull);
  EXPECT_EQ(value.ToInt(), 0);
  EXPECT_EQ(Text(value.ToString()), "");
}

TEST(CRuleValue, StringToIntSkipsBlanksAndStopsAtOtherCharacters) {
  struct Case {
    const char* text;
    int32_t number;
  };
  for (auto [text, number] : {Case{"12", 12}, {" 1 2", 12}, {"12a3", 12}, {"a12", 0}, {"", 0},
                              {"-7", -7}, {"0", 0}})
    EXPECT_EQ(Str(text).ToInt(), number) << text;
  EXPECT_EQ(CRuleValue().ToInt(), 0);
  EXPECT_EQ(Path("12").ToInt(), 0);
  EXPECT_EQ(Bool(5).ToInt(), 5);
}

TEST(CRuleValue, ToStringByKind) {
  EXPECT_EQ(Text(CRuleValue::FromInt(-42).ToString()), "-42");
  EXPECT_EQ(Text(Str("abc").ToString()), "abc");
  EXPECT_EQ(Text(Bool(1).ToString()), "1");
  EXPECT_EQ(Text(Path("p").ToString()), "p");
}

TEST(CRuleValue, EqualityFollowsKind) {
  struct Case {
    CRuleValue a, b;
    bool equal;
    const char* note;
  };
  const Case cases[] = {
      {CRuleValue(), CRuleValue(), true, "two NULL"},
      {CRuleValue::FromInt(0), Str("0"), false, "kinds differ"},
      {CRuleValue::FromInt(3), CRuleValue::FromInt(3), true, "same INT"},
      {CRuleValue::FromInt(3), CRuleValue::FromInt(4), false, "different INT"},
      {Str(""), Str(""), true, "two empty STR"},
      {Str("abc"), Str("abc"), true, "same STR"},
      {Str("abc"), Str("ABC"), false, "STR compared exactly"},
      {Bool(1), Bool(7), true, "both true"},
      {Bool(0), Bool(7), false, "false and true"},
      {Path("a"), Path("b"), true, "PATH ignores its text"},
      {CRuleValue::FromParts(5, 1, CPoolString()), CRuleValue::FromParts(5, 1, CPoolString()),
       false, "kind above 4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CRuleValue::Equals(c.a, c.b), c.equal) << c.note;
    EXPECT_EQ(CRuleValue::Equals(c.b, c.a), c.equal) << c.note;
  }
}

TEST(CRuleValue, KindNameAndDebugText) {
  struct Case {
    CRuleValue value;
    const char* kind;
    const char* debug;
  };
  const Case cases[] = {
      {CRuleValue(), "NULL", "NULL"},
      {CRuleValue::FromInt(7), "INT", "int(7)"},
      {Str("abc"), "STR", "STR(abc)"},
      {Bool(0), "BOOL", "BOOL(FALSE)"},
      {Bool(2), "BOOL", "BOOL(TRUE)"},
      {Path("x"), "PATH", "PATH(x)"},
      {CRuleValue::FromParts(9, 0, CPoolString()), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.value.KindName()), c.kind) << c.debug;
    EXPECT_EQ(Text(c.value.DebugText()), c.debug) << c.kind;
  }
}

TEST(CRuleValue, StorageText) {
  struct Case {
    CRuleValue value;
    const char* text;
  };
  const Case cases[] = {
      {CRuleValue::FromInt(-5), "i-5"}, {CRuleValue::FromInt(0), "i0"}, {Str(""), "s"},
      {Str("a b~#"), "sa b~#"},          {CRuleValue(), "@"},             {Bool(1), "@"},
      {Path("p"), "@"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.value.ToStorageText()), c.text) << c.text;
}

TEST(CRuleValue, StorageTextReadsBackNullIntAndString) {
  for (const CRuleValue& value : {CRuleValue(), CRuleValue::FromInt(-5), CRuleValue::FromInt(INT_MAX),
                                  Str(""), Str("hello world")}) {
    CRuleValue read = CRuleValue::FromInt(99);
    read.FromStorageText(value.ToStorageText());
    EXPECT_EQ(read.GetKind(), value.GetKind()) << Text(value.DebugText());
    EXPECT_TRUE(CRuleValue::Equals(read, value)) << Text(value.DebugText());
  }
  for (const CRuleValue& value : {Bool(1), Path("p")}) {
    CRuleValue read;
    read.FromStorageText(value.ToStorageText());
    EXPECT_TRUE(read.IsNull()) << Text(value.DebugText());
  }
}

TEST(CRuleValue, FromStorageTextOfOtherTextsIsNullAndLoneIIsZero) {
  for (const char* text : {"@", "", "x12", "I12"}) {
    CRuleValue read = CRuleValue::FromInt(1);
    read.FromStorageText(CPoolString(text));
    EXPECT_TRUE(read.IsNull()) << text;
  }
  CRuleValue read;
  read.FromStorageText(CPoolString("i"));
  EXPECT_EQ(read.GetKind(), kValueInt);
  EXPECT_EQ(read.ToInt(), 0);
}

TEST(CRuleValue, IntegerArithmetic) {
  const CRuleValue seven = CRuleValue::FromInt(7);
  EXPECT_EQ(CRuleValue::Add(seven, Str("3")).ToInt(), 10);
  EXPECT_EQ(CRuleValue::Subtract(seven, CRuleValue::FromInt(10)).ToInt(), -3);
  EXPECT_EQ(CRuleValue::Multiply(seven, CRuleValue::FromInt(-2)).ToInt(), -14);
  EXPECT_EQ(CRuleValue::Divide(seven, CRuleValue::FromInt(2)).ToInt(), 3);
  EXPECT_EQ(CRuleValue::Divide(CRuleValue::FromInt(-7), CRuleValue::FromInt(2)).ToInt(), -3);
  EXPECT_EQ(seven.ToInt(), 7) << "the two-argument forms leave their operands alone";
  // NULL as the other operand counts as 0.
  EXPECT_EQ(CRuleValue::Add(seven, CRuleValue()).ToInt(), 7);
}

TEST(CRuleValue, DivisionByZeroLeavesTheValueUnchanged) {
  CRuleValue value = CRuleValue::FromInt(12);
  value.DivideInPlace(CRuleValue::FromInt(0));
  EXPECT_EQ(value.ToInt(), 12);
  value.DivideInPlace(Str("abc"));  // a text that reads as 0
  EXPECT_EQ(value.ToInt(), 12);
  value.DivideInPlace(CRuleValue());
  EXPECT_EQ(value.ToInt(), 12);
  EXPECT_EQ(CRuleValue::Divide(CRuleValue::FromInt(5), CRuleValue::FromInt(0)).ToInt(), 5);
}

TEST(CRuleValue, OverflowWrapsInsteadOfTrapping) {
  EXPECT_EQ(CRuleValue::Add(CRuleValue::FromInt(INT_MAX), CRuleValue::FromInt(1)).ToInt(), INT_MIN);
  EXPECT_EQ(CRuleValue::Multiply(CRuleValue::FromInt(INT_MIN), CRuleValue::FromInt(-1)).ToInt(),
            INT_MIN);
  EXPECT_EQ(CRuleValue::Divide(CRuleValue::FromInt(INT_MIN), CRuleValue::FromInt(-1)).ToInt(), INT_MIN);
}

TEST(CRuleValue, StringAddAppendsAndOtherOperationsLeaveItAlone) {
  CRuleValue value = Str("ab");
  value.AddInPlace(CRuleValue::FromInt(12));
  EXPECT_EQ(Text(value.ToString()), "ab12");
  value.SubtractInPlace(CRuleValue::FromInt(1));
  value.MultiplyInPlace(CRuleValue::FromInt(2));
  value.DivideInPlace(CRuleValue::FromInt(2));
  EXPECT_EQ(Text(value.ToString()), "ab12");
  EXPECT_EQ(value.GetKind(), kValueString);

  CRuleValue null;
  null.AddInPlace(CRuleValue::FromInt(3));
  EXPECT_TRUE(null.IsNull());
  CRuleValue boolean = Bool(1);
  boolean.AddInPlace(CRuleValue::FromInt(3));
  EXPECT_EQ(boolean.ToInt(), 1);
}

TEST(CRuleValue, CopiesShareTextButAppendDoesNotShowThroughTheOther) {
  const CRuleValue original = Str("abc");
  CRuleValue copy = original;
  copy.AddInPlace(Str("d"));
  EXPECT_EQ(Text(original.ToString()), "abc");
  EXPECT_EQ(Text(copy.ToString()), "abcd");
  copy = copy;
  EXPECT_EQ(Text(copy.ToString()), "abcd");
}

TEST(CAttrArg, KeepsItsFieldsAndCopiesTheOperand) {
  CRuleValue operand = Str("Human");
  const CAttrArg arg(kNamedValueTest, 0x101, operand);
  operand.AddInPlace(Str("!"));
  EXPECT_EQ(arg.GetTestKind(), 146);
  EXPECT_EQ(arg.GetPartOfSpeech(), 0x101);
  EXPECT_EQ(arg.GetLeadingWord(), 0);
  EXPECT_EQ(Text(arg.GetOperand().ToString()), "Human");
}
