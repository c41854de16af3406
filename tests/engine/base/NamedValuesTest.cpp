#include "engine/base/NamedValues.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

CNamedValuesList List(const char* text) {
  CNamedValuesList list;
  list.FromText(CPoolString(text));
  return list;
}

std::vector<std::string> Names(const CNamedValuesList& list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    names.push_back(Text(list.At(i).GetName()));
  return names;
}

}  // namespace

TEST(CNamedValues, ParsesTrimmedValuesIntoIntAndString) {
  const CNamedValues entry(CPoolString("+name=12, abc , 3x"));
  EXPECT_EQ(Text(entry.GetName()), "name");
  const CRuleValueArray& values = entry.GetValues();
  ASSERT_EQ(values.GetCount(), 3u);
  EXPECT_EQ(values.At(0).GetKind(), kValueInt);
  EXPECT_EQ(values.At(0).ToInt(), 12);
  EXPECT_EQ(values.At(1).GetKind(), kValueString);
  EXPECT_EQ(Text(values.At(1).ToString()), "abc");
  EXPECT_EQ(values.At(2).GetKind(), kValueString);
  EXPECT_EQ(Text(values.At(2).ToString()), "3x");
  EXPECT_EQ(Text(entry.ToText()), "+name=12,abc,3x");
}

TEST(CNamedValues, ParsingEdgeCases) {
  struct Case {
    const char* text;
    const char* name;
    std::vector<std::string> values;  // debug texts
    const char* written;
  };
  const Case cases[] = {
      {"name=", "name", {"int(0)"}, "+name=0"},
      {"name=a,", "name", {"STR(a)", "int(0)"}, "+name=a,0"},
      {" padded = 1", "padded", {"int(1)"}, "+padded=1"},
      {"+ no values ", " no values ", {}, "+ no values "},
      {"Literal", "Literal", {}, "+Literal"},
      {"n=-1", "n", {"STR(-1)"}, "+n=-1"},
  };
  for (const Case& c : cases) {
    const CNamedValues entry{CPoolString(c.text)};
    EXPECT_EQ(Text(entry.GetName()), c.name) << c.text;
    std::vector<std::string> values;
    for (uint32_t i = 0; i < entry.GetValues().GetCount(); ++i)
      values.push_back(Text(entry.GetValues().At(i).DebugText()));
    EXPECT_EQ(values, c.values) << c.text;
    EXPECT_EQ(Text(entry.ToText()), c.written) << c.text;
  }
}

TEST(CNamedValues, TextReadsBackToAnEqualEntry) {
  for (const char* text : {"+a=1,x", "+b", "+c=0", "+Gender=Masc,Fem"}) {
    const CNamedValues entry{CPoolString(text)};
    const CNamedValues read(entry.ToText());
    EXPECT_TRUE(CNamedValues::Equals(entry, read)) << text;
    EXPECT_EQ(Text(read.ToText()), text);
  }
}

TEST(CNamedValues, EqualityNeedsSameNameAndPairwiseEqualValues) {
  const CNamedValues a{CPoolString("a=1,x")};
  EXPECT_TRUE(CNamedValues::Equals(a, CNamedValues(CPoolString("a = 1 , x"))));
  EXPECT_FALSE(CNamedValues::Equals(a, CNamedValues(CPoolString("A=1,x"))));
  EXPECT_FALSE(CNamedValues::Equals(a, CNamedValues(CPoolString("a=x,1"))));
  EXPECT_FALSE(CNamedValues::Equals(a, CNamedValues(CPoolString("a=1"))));
}

TEST(CNamedValuesList, FromTextSkipsEmptyPiecesAndTextReadsBack) {
  const CNamedValuesList list = List("+a=1,x+b");
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Text(list.At(0).ToText()), "+a=1,x");
  EXPECT_EQ(list.At(0).GetValues().At(0).GetKind(), kValueInt);
  EXPECT_EQ(Text(list.At(1).ToText()), "+b");
  EXPECT_EQ(Text(list.ToText()), "+a=1,x+b");

  EXPECT_EQ(Names(List("++a++b+")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(List("").GetCount(), 0u);

  const CNamedValuesList read = List("+a=1,x+b");
  EXPECT_TRUE(CNamedValuesList::Equals(list, read));
}

TEST(CNamedValuesList, LookUpByName) {
  const CNamedValuesList list = List("+a=1,x+b+a=9");
  EXPECT_TRUE(list.HasName(CPoolString("b")));
  EXPECT_FALSE(list.HasName(CPoolString("B")));
  EXPECT_EQ(list.FindValues(CPoolString("a")).GetCount(), 2u);
  EXPECT_EQ(list.GetFirstValue(CPoolString("a")).ToInt(), 1);
  EXPECT_TRUE(list.GetFirstValue(CPoolString("b")).IsNull());
  EXPECT_TRUE(list.GetFirstValue(CPoolString("zz")).IsNull());
  EXPECT_EQ(list.FindValues(CPoolString("zz")).GetCount(), 0u);
}

TEST(CNamedValuesList, SetValuesReplacesOnlyAnExistingName) {
  CNamedValuesList list = List("+a=1+b=2+a=3");
  CRuleValueArray values;
  values.Append(CRuleValue::FromString(CPoolString("q")));
  EXPECT_FALSE(list.SetValues(CPoolString("c"), values));
  EXPECT_EQ(Text(list.ToText()), "+a=1+b=2+a=3");
  EXPECT_TRUE(list.SetValues(CPoolString("a"), values));
  EXPECT_EQ(Text(list.ToText()), "+a=q+b=2+a=3");
  EXPECT_TRUE(list.SetValues(CPoolString("b"), CRuleValueArray()));
  EXPECT_EQ(Text(list.ToText()), "+a=q+b+a=3");
}

TEST(CNamedValuesList, EqualityIgnoresOrder) {
  EXPECT_TRUE(CNamedValuesList::Equals(List("+a+b"), List("+b+a")));
  EXPECT_FALSE(CNamedValuesList::Equals(List("+a+b"), List("+a")));
  EXPECT_FALSE(CNamedValuesList::Equals(List("+a=1+b"), List("+a=2+b")));
  EXPECT_TRUE(CNamedValuesList::Equals(List(""), List("")));
}

TEST(CNamedValuesList, SetOperations) {
  const CNamedValuesList ab = List("+a+b=1");
  const CNamedValuesList bc = List("+b=1+c");
  struct Case {
    CNamedValuesList result;
    std::vector<std::string> names;
    const char* operation;
  };
  const Case cases[] = {
      {CNamedValuesList::Intersect(ab, bc), {"b"}, "intersect"},
      {CNamedValuesList::Unite(ab, bc), {"a", "b", "c"}, "unite"},
      {CNamedValuesList::Subtract(ab, bc), {"a"}, "subtract"},
      {CNamedValuesList::SymmetricDifference(ab, bc), {"a", "c"}, "symmetric difference"},
      {CNamedValuesList::Concat(List("+a"), List("+b")), {"a", "b"}, "concat"},
      {CNamedValuesList::Concat(ab, bc), {"a", "b", "b", "c"}, "concat keeps doubles"},
      {CNamedValuesList::Intersect(ab, List("+b=2")), {}, "values count"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(c.result), c.names) << c.operation;
  EXPECT_EQ(Text(ab.ToText()), "+a+b=1") << "operands stay unchanged";
  EXPECT_EQ(Text(bc.ToText()), "+b=1+c");

  CNamedValuesList list = List("+a+b=1");
  list.UniteWith(List("+a+d"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "d"}));
  list.SubtractWith(List("+b=1"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d"}));
  list.IntersectWith(List("+d+e"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(list.Contains(CNamedValues(CPoolString("d"))));
  EXPECT_FALSE(list.Contains(CNamedValues(CPoolString("d=1"))));
}

TEST(CNamedValues, AddValueTextAnswersFalseWhenTheArrayCannotGrow) {
  CRuleValueArray values;
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(CNamedValues::AddValueText(values, CPoolString("12")));
  }
  EXPECT_EQ(values.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(values.GetCount(), 0u);
  EXPECT_FALSE(CNamedValues::AddValueText(values, CPoolString("12"))) << "refused until cleared";
  values.ClearError();
  EXPECT_TRUE(CNamedValues::AddValueText(values, CPoolString("12")));
  EXPECT_EQ(values.At(0).ToInt(), 12);
}
