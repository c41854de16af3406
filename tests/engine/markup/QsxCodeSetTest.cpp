#include "engine/markup/QsxCodeSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/markup/MarkupErrors.h"

namespace {

std::string Text(const CPoolString& s) {
  return std::string(s.GetText(), s.GetLength());
}

CQsxCodeSet Set(const char* text) {
  CQsxCodeSet set;
  set.FromText(CPoolString(text));
  return set;
}

CQsxCode Code(const char* text) {
  CQsxCode code;
  (void)code.FromText(CPoolString(text));
  return code;
}

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.emplace_back(text);
}

TEST(CQsxCodeIndex, NumbersTheValidKeys) {
  struct Case {
    char category, letter;
    int16_t index;
  };
  for (auto [category, letter, index] : {Case{'p', 'A', 0},
                                         {'p', 'z', 51},
                                         {'d', 'A', 52},
                                         {'s', 'a', 130},
                                         {'c', 'Z', 181},
                                         {'e', 'z', 259}})
    EXPECT_EQ(CQsxCodeIndex(category, letter), index) << category << letter;
}

TEST(CQsxCodeIndex, ReportsAnInvalidKeyAndGivesZero) {
  g_messages.clear();
  MessageHandler old = SetMessageHandler(Collect);
  EXPECT_EQ(CQsxCodeIndex('x', 'A'), 0);
  EXPECT_EQ(CQsxCodeIndex('p', '1'), 0);
  SetMessageHandler(old);
  EXPECT_EQ(g_messages, (std::vector<std::string>{"Invalid format code: <xA...>",
                                                  "Invalid format code: <p1...>"}));
}

TEST(CQsxCodeSet, ReadsCodesStandingBackToBack) {
  CQsxCodeSet set = Set("<sa0l1><sb0>tail<sc0>");
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(Text(set.ToText()), "<sa0l1><sb0>");
  EXPECT_EQ(Set("<sa0").Count(), 0);
  EXPECT_EQ(Set("x<sa0>").Count(), 0);
  CQsxCodeSet again = Set("<pa1><pb1>");
  again.FromText(CPoolString("<cz1l1>"));
  EXPECT_EQ(Text(again.ToText()), "<cz1l1>");
}

TEST(CQsxCodeSet, FindGivesTheFirstCodeOfAKey) {
  CQsxCodeSet set;
  EXPECT_TRUE(set.Add(Code("<sa0n0001>")));
  EXPECT_TRUE(set.Add(Code("<sa0n0002>")));
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(Text(set.Find('s', 'a').ToText()), "<sa0n0001>");
  EXPECT_TRUE(set.Find('s', 'b').IsEmpty());
  EXPECT_TRUE(set.Put(Code("<sa0n0003>")));
  EXPECT_EQ(Text(set.ToText()), "<sa0n0003>");
}

TEST(CQsxCodeSet, PutKeepsAMatchingCode) {
  CQsxCodeSet set = Set("<sb0><sc0>");
  set.Put(Code("<sb1>"));
  EXPECT_EQ(Text(set.ToText()), "<sb0><sc0>");
  set.Put(Code("<sd1>"));
  EXPECT_EQ(Text(set.ToText()), "<sb0><sc0><sd1>");
}

TEST(CQsxCodeSet, CombiningOperations) {
  struct Case {
    const char* name;
    const char* mine;
    const char* other;
    const char* result;
  };
  for (auto [name, mine, other, result] : {
           Case{"MergeFrom", "<sa0l0><sb0>", "<sa0l1>", "<sb0><sa0l1>"},
           {"MergeFrom", "<sa0l0><sb0>", "<sa0l0><sc1>", "<sa0l0><sb0><sc1>"},
           {"AddMissing", "<sa0l1>", "<sa0l0><sc0n0005>", "<sa0l1><sc0n0005>"},
           {"RemoveMatching", "<sa0>", "<sa0l1>", ""},
           {"RemoveMatching", "<sa0l1><sb0><sc0>", "<sa0l1><sc0n0001>", "<sb0>"},
           {"Subtract", "<sa0>", "<sa0l1>", "<sa0>"},
           {"Subtract", "<sa0l1><sb0>", "<sa0>", "<sb0>"},
           {"RemoveDiffering", "<sa0l1><sb0><sc0>", "<sa0l0><sc0>", "<sb0><sc0>"},
           {"Append", "<sa0>", "<sa0><pa1>", "<sa0><sa0><pa1>"},
       }) {
    CQsxCodeSet set = Set(mine);
    CQsxCodeSet with = Set(other);
    std::string op = name;
    if (op == "MergeFrom")
      EXPECT_TRUE(set.MergeFrom(with));
    else if (op == "AddMissing")
      EXPECT_TRUE(set.AddMissing(with));
    else if (op == "RemoveMatching")
      set.RemoveMatching(with);
    else if (op == "Subtract")
      EXPECT_TRUE(set.Subtract(with));
    else if (op == "RemoveDiffering")
      EXPECT_TRUE(set.RemoveDiffering(with));
    else
      EXPECT_TRUE(set.Append(with));
    EXPECT_EQ(Text(set.ToText()), result) << name << " " << mine << " " << other;
    EXPECT_EQ(Text(with.ToText()), other) << name;
  }
}

TEST(CQsxCodeSet, CombiningWithoutABodyAnswersFalse) {
  CQsxCodeSet none;
  CQsxCodeSet set = Set("<sa0>");
  EXPECT_FALSE(set.MergeFrom(none));
  EXPECT_FALSE(none.AddMissing(set));
  EXPECT_TRUE(none.Append(CQsxCodeSet()));
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_TRUE(none.Append(set));
  EXPECT_EQ(Text(none.ToText()), "<sa0>");
}

TEST(CQsxCodeSet, SortOrdersByCharacterCodesAndLeavesACopyAlone) {
  CQsxCodeSet set = Set("<sb0><pa0><sA0><cz1n0001><cz1n0002>");
  CQsxCodeSet copy(set);
  EXPECT_EQ(Text(set.ToSortedText()), "<cz1n0001><cz1n0002><pa0><sA0><sb0>");
  EXPECT_EQ(Text(copy.ToText()), "<sb0><pa0><sA0><cz1n0001><cz1n0002>");
  EXPECT_EQ(Text(set.Find('s', 'b').ToText()), "<sb0>");
}

TEST(CQsxCodeSet, EqualityComparesFirstCodesKeyByKey) {
  EXPECT_TRUE(Set("<sa0><sa0l1>") == Set("<sa0>"));
  EXPECT_TRUE(Set("<sa0>") == Set("<sa0l1>"));
  EXPECT_FALSE(Set("<sa0l1>") == Set("<sa0>"));
  EXPECT_TRUE(Set("<sb0><sa0>") == Set("<sa0><sb0>"));
  EXPECT_FALSE(Set("<sa0><sb0>") == Set("<sa0>"));
  EXPECT_FALSE(Set("<sa0>") == Set("<sa0><sb0>"));
  EXPECT_TRUE(CQsxCodeSet() == CQsxCodeSet());
  EXPECT_TRUE(CQsxCodeSet() == Set(""));
  EXPECT_FALSE(CQsxCodeSet() == Set("<sa0>"));
}

TEST(CQsxCodeSet, ReadsOutsideTheCodesGiveEmptyCodes) {
  EXPECT_TRUE(CQsxCodeSet().GetAt(0).IsEmpty());
  CQsxCodeSet set = Set("<sa0>");
  EXPECT_TRUE(set.GetAt(1).IsEmpty());
  EXPECT_TRUE(set.GetAt(-1).IsEmpty());
  EXPECT_FALSE(set.GetAt(0).IsEmpty());
}

TEST(CQsxCodeSet, SetAtLeavesGapsAndKeepsTheIndexCurrent) {
  CQsxCodeSet set;
  set.SetAt(5, Code("<sa0>"));
  EXPECT_EQ(set.Count(), 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(set.GetAt(i).IsEmpty()) << i;
  EXPECT_EQ(Text(set.ToText()), "<sa0>");
  EXPECT_FALSE(set.Find('s', 'a').IsEmpty());  // builds the index
  set.SetAt(5, Code("<sb1>"));
  EXPECT_TRUE(set.Find('s', 'a').IsEmpty());
  EXPECT_EQ(Text(set.Find('s', 'b').ToText()), "<sb1>");
}

TEST(CQsxCodeSet, RemovingCodes) {
  CQsxCodeSet set = Set("<sa0><sb0><sa0l1><sc0>");
  set.RemoveCode('s', 'a');
  EXPECT_EQ(Text(set.ToText()), "<sb0><sc0>");
  set.RemoveAt(0);
  EXPECT_EQ(Text(set.ToText()), "<sc0>");
  set.RemoveAt(4);
  EXPECT_EQ(set.Count(), 1);
  set.Clear();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_FALSE(set.IsEmpty());
}

TEST(CQsxCodeSet, CollectCategoryAddsInOrder) {
  CQsxCodeSet output = Set("<pa1>");
  Set("<ca1><sb0><cb1l1>").CollectCategory(output, 'c');
  EXPECT_EQ(Text(output.ToText()), "<pa1><ca1><cb1l1>");
}

TEST(CQsxCodeSet, HashSumsTheCodes) {
  EXPECT_EQ(Set("<sa0><sb0n0001>").GetHash(), 's' + 'a' + 's' + 'b' + 50);
  EXPECT_EQ(CQsxCodeSet().GetHash(), 0);
}

TEST(CQsxCodeSet, ChangingACopyLeavesTheOriginal) {
  CQsxCodeSet set = Set("<sa0><sb0>");
  CQsxCodeSet copy(set);
  copy.Add(Code("<sc0>"));
  copy.RemoveAt(0);
  EXPECT_EQ(Text(set.ToText()), "<sa0><sb0>");
  EXPECT_EQ(Text(copy.ToText()), "<sb0><sc0>");
}

TEST(CQsxCodeSet, ArrayThatCannotGrowKeepsErrorForTheBodysLife) {
  CQsxCodeSet set = Set("<sa0>");
  CQsxCode code = Code("<sb0>");
  for (int i = 1; i < 17; ++i)
    ASSERT_TRUE(set.Add(code));  // fills the 17 slots
  bool added = true;
  {
    CAllocationFailureScope refuse;
    added = set.Add(code);
  }
  EXPECT_FALSE(added);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(Text(set.ToText()), "");
  EXPECT_FALSE(set.Add(code));
  EXPECT_TRUE(set.Find('s', 'b').IsEmpty());
  set.Clear();
  EXPECT_FALSE(set.Add(code));
  EXPECT_FALSE(set == Set("<sb0>"));
}

TEST(CQsxCodeSet, RefusedDetachLeavesAnEmptyHandle) {
  CQsxCodeSet set = Set("<sa0>");
  CQsxCodeSet copy(set);
  CQsxCode code = Code("<sb0>");
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(copy.Add(code));
  }
  EXPECT_EQ(copy.GetError(), kmarkup::kMarkupNoMemory);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(Text(set.ToText()), "<sa0>");
}

}  // namespace
