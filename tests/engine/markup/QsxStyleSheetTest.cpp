#include "engine/markup/QsxStyleSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(CQsxStyleSheet, NewSheetResolvesNothing) {
  CQsxStyleSheet sheet;
  EXPECT_TRUE(sheet.ResolveStyle(1024, false).IsEmpty());
  EXPECT_EQ(sheet.GetStyleKind(1024), 0);
  EXPECT_EQ(sheet.FindIndex(1024), kQsxNoStyle);
  EXPECT_TRUE(sheet.GetEntryAt(0).IsEmpty());
  EXPECT_EQ(sheet.GetNextStyleNumber(), 1024);
}

TEST(CQsxStyleSheet, BaseStyleThenDerivedStyle) {
  CQsxStyleSheet sheet;
  sheet.DefineBaseStyle(CPoolString("Normal"), 1, Set("<sa0l0>"));
  sheet.DefineStyle(CPoolString("Heading"), 2, 1, Set("<sb0l1n0000n0000>"));
  EXPECT_EQ(sheet.GetCount(), 2);
  EXPECT_EQ(sheet.GetEntryAt(0).GetNumber(), 1024);
  EXPECT_EQ(sheet.GetBasedOn(1024), 1024);
  EXPECT_EQ(sheet.GetEntryAt(1).GetNumber(), 1025);
  EXPECT_EQ(sheet.GetBasedOn(1025), 1024);
  EXPECT_EQ(Text(sheet.GetStyleName(1025)), "Heading");
  EXPECT_EQ(sheet.GetStyleKind(1025), 2);
  EXPECT_TRUE(sheet.GetEntryAt(1).IsPrimary());
}

TEST(CQsxStyleSheet, StyleDefinedBeforeItsBaseWaitsForIt) {
  CQsxStyleSheet sheet;
  sheet.DefineStyle(CPoolString("Heading"), 2, 1, Set("<sa0>"));
  EXPECT_EQ(sheet.GetBasedOn(1024), 1024);
  sheet.DefineBaseStyle(CPoolString("Normal"), 1, Set("<sb0>"));
  EXPECT_EQ(sheet.GetEntryAt(1).GetNumber(), 1025);
  EXPECT_EQ(sheet.GetBasedOn(1024), 1025);
  // Taken once: a second base of kind 1 changes nothing.
  sheet.DefineBaseStyle(CPoolString("Other"), 1, Set("<sc0>"));
  EXPECT_EQ(sheet.GetBasedOn(1024), 1025);
}

TEST(CQsxStyleSheet, ResolvesTheChainInEitherOrderAndKeepsTheFirstResult) {
  for (bool merge : {false, true}) {
    CQsxStyleSheet sheet;
    sheet.AppendEntry(CPoolString("base"), 1, 10, 10, Set("<sa0l0><sc0n0005>"), true);
    sheet.AppendEntry(CPoolString("own"), 1, 11, 10, Set("<sa0l1>"), true);
    const char* first = merge ? "<sc0n0005><sa0l1>" : "<sa0l1><sc0n0005>";
    EXPECT_EQ(Text(sheet.ResolveStyle(11, merge).ToText()), first) << merge;
    EXPECT_EQ(Text(sheet.ResolveStyle(11, !merge).ToText()), first) << merge;
    EXPECT_EQ(Text(sheet.GetStyleCodes(11).ToText()), "<sa0l1>");
  }
}

TEST(CQsxStyleSheet, ChainOfThreeAndAMissingBase) {
  CQsxStyleSheet sheet;
  sheet.AppendEntry(CPoolString("a"), 1, 1, 1, Set("<sa0l0><sb0l0><sc0n0001>"), true);
  sheet.AppendEntry(CPoolString("b"), 1, 2, 1, Set("<sb0l1>"), true);
  sheet.AppendEntry(CPoolString("c"), 1, 3, 2, Set("<sc0n0009>"), true);
  sheet.AppendEntry(CPoolString("d"), 1, 4, 99, Set("<sd0n0001>"), true);
  EXPECT_EQ(Text(sheet.ResolveStyle(3, false).ToText()), "<sc0n0009><sb0l1><sa0l0>");
  EXPECT_EQ(Text(sheet.ResolveStyle(4, false).ToText()), "<sd0n0001>");
}

TEST(CQsxStyleSheet, ChainThatComesBackEnds) {
  CQsxStyleSheet sheet;
  sheet.AppendEntry(CPoolString("a"), 1, 1, 2, Set("<sa0l0>"), true);
  sheet.AppendEntry(CPoolString("b"), 1, 2, 1, Set("<sb0l0>"), true);
  EXPECT_EQ(Text(sheet.ResolveStyle(1, false).ToText()), "<sa0l0><sb0l0>");
  EXPECT_EQ(Text(sheet.ResolveStyle(2, true).ToText()), "<sa0l0><sb0l0>");
}

TEST(CQsxStyleSheet, FindOrAddStyleReusesAnEqualStyleOfTheKind) {
  CQsxStyleSheet sheet;
  sheet.DefineBaseStyle(CPoolString("Normal"), 1, Set("<sa0l0><sc0n0005>"));
  uint16_t first = sheet.FindOrAddStyle(CPoolString("auto"), 1, Set("<sa0l1><sc0n0005>"));
  EXPECT_EQ(first, 1025);
  EXPECT_EQ(sheet.GetBasedOn(1025), 1024);
  EXPECT_EQ(Text(sheet.GetStyleCodes(1025).ToText()), "<sa0l1>");
  EXPECT_EQ(sheet.FindOrAddStyle(CPoolString("auto"), 1, Set("<sc0n0005><sa0l1>")), 1025);
  EXPECT_EQ(sheet.GetCount(), 2);
  EXPECT_EQ(sheet.FindOrAddStyle(CPoolString("auto"), 1, Set("<sa0l0><sc0n0005>")), 1024);
  EXPECT_EQ(sheet.FindOrAddStyle(CPoolString("auto"), 3, Set("<sa0l1><sc0n0005>")), 1026);
  EXPECT_EQ(sheet.GetBasedOn(1026), 1026);
  EXPECT_EQ(Text(sheet.GetStyleCodes(1026).ToText()), "<sa0l1><sc0n0005>");
  EXPECT_EQ(sheet.GetCount(), 3);
}

TEST(CQsxStyleSheet, ReadsTheTextFormOfAnEntry) {
  CQsxStyleSheet sheet;
  EXPECT_TRUE(sheet.AddFromCodes(Set("<de0n2000n1024><sa0l1><df0>")));
  CQsxStyleEntry entry = sheet.GetEntryAt(0);
  EXPECT_EQ(entry.GetNumber(), 2000);
  EXPECT_EQ(entry.GetBasedOn(), 1024);
  EXPECT_EQ(entry.GetKind(), 0);
  EXPECT_EQ(Text(entry.GetName()), "");
  EXPECT_FALSE(entry.IsPrimary());
  EXPECT_EQ(Text(entry.GetCodes().ToText()), "<sa0l1>");
  EXPECT_EQ(sheet.GetNextStyleNumber(), 2001);
  EXPECT_FALSE(sheet.AddFromCodes(Set("<sa0><de0n0001>")));
  EXPECT_EQ(sheet.GetCount(), 1);
}

TEST(CQsxStyleEntry, WritesItsTextFormAndReadsItBack) {
  CQsxStyleSheet sheet;
  sheet.DefineBaseStyle(CPoolString("Body Text"), 3, Set("<sa0l1><sc0n0012>"));
  CPoolString text = sheet.GetEntryAt(0).ToText();
  EXPECT_EQ(Text(text), "<de0n1024n1024n0003s\"Body Text\"l1><sa0l1><sc0n0012><df0>");
  CQsxStyleSheet other;
  EXPECT_TRUE(other.AddFromCodes(Set(text.GetText())));
  EXPECT_EQ(Text(other.GetEntryAt(0).ToText()), Text(text));
  EXPECT_EQ(Text(other.FindCodesByName(CPoolString("Body Text")).ToText()), "<sa0l1><sc0n0012>");
  EXPECT_TRUE(other.FindCodesByName(CPoolString("body text")).IsEmpty());
}

TEST(CQsxStyleEntry, ChangeDoesNotShowThroughACopy) {
  CQsxStyleEntry entry;
  entry.Set(5, 1, 5, CPoolString("x"), Set("<sa0>"), true);
  CQsxStyleEntry copy(entry);
  entry.SetBasedOn(7);
  EXPECT_EQ(entry.GetBasedOn(), 7);
  EXPECT_EQ(copy.GetBasedOn(), 5);
}

TEST(CQsxStyleSheet, RefusedGrowthClearsTheSheetAndStopsDefining) {
  CQsxStyleSheet sheet;
  sheet.DefineBaseStyle(CPoolString("a"), 1, Set("<sa0>"));
  for (int i = 0; i < 5; ++i)
    sheet.AppendEntry(CPoolString("b"), 1, static_cast<uint16_t>(2000 + i), 1024, Set("<sb0>"),
                      false);
  ASSERT_EQ(sheet.GetCount(), 6);  // the six slots are full
  CQsxCodeSet codes = Set("<sc0>");
  CPoolString name("c");
  {
    CAllocationFailureScope refuse;
    sheet.DefineBaseStyle(name, 1, codes);
  }
  EXPECT_EQ(sheet.GetError(), kmarkup::kMarkupNoMemory);
  EXPECT_EQ(sheet.GetCount(), 0);
  EXPECT_EQ(sheet.GetNextStyleNumber(), 1024);
  sheet.DefineBaseStyle(name, 1, codes);
  EXPECT_EQ(sheet.GetCount(), 0);
  EXPECT_EQ(sheet.FindOrAddStyle(name, 1, codes), 0);
  sheet.ClearError();
  sheet.DefineBaseStyle(name, 1, codes);
  EXPECT_EQ(sheet.GetCount(), 1);
}

// The walk of a chain with merge mode off, step by step: each base adds
// the keys still missing, and the walk ends at a style based on itself, a
// missing number, or a style it has met before.
std::string ResolveByWalking(const CQsxStyleSheet& sheet, uint16_t number) {
  CQsxCodeSet accumulated = sheet.GetStyleCodes(number);
  accumulated.Detach();
  std::vector<uint16_t> met{number};
  for (uint16_t at = number; sheet.GetBasedOn(at) != at;) {
    uint16_t base = sheet.GetBasedOn(at);
    if (sheet.FindIndex(base) == kQsxNoStyle ||
        std::find(met.begin(), met.end(), base) != met.end())
      break;
    met.push_back(base);
    accumulated.AddMissing(sheet.GetStyleCodes(base));
    at = base;
  }
  return accumulated.ToText().GetText();
}

TEST(CQsxStyleSheet, ChainsResolveAsTheWalkDoesWhateverTheirShape) {
  // Sheets of 40 styles with bases drawn at random: chains, trees, loops,
  // styles based on themselves and on missing numbers; the codes share keys
  // so that nearer styles hide farther ones.
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    CQsxStyleSheet sheet;
    for (uint16_t i = 0; i < 40; ++i) {
      std::string codes;
      for (uint32_t k = next(3) + 1; k > 0; --k)
        codes += "<c" + std::string(1, static_cast<char>('a' + next(6))) + "1n000" +
                 std::to_string(next(10)) + ">";
      sheet.AppendEntry(CPoolString("s"), 1, i, static_cast<uint16_t>(next(45)), Set(codes.c_str()),
                        true);
    }
    // Resolved in a random order, so that walks meet chains already known.
    for (int k = 0; k < 40; ++k) {
      uint16_t number = static_cast<uint16_t>(next(40));
      EXPECT_EQ(std::string(sheet.ResolveStyle(number, false).ToText().GetText()),
                ResolveByWalking(sheet, number));
    }
  }
}

TEST(CQsxStyleSheet, AStyleAddedLaterChangesTheChainsResolvedAfter) {
  CQsxStyleSheet sheet;
  sheet.AppendEntry(CPoolString("a"), 1, 1, 2, Set("<ca1>"), true);  // base 2 not there yet
  EXPECT_STREQ(sheet.ResolveStyle(1, false).ToText().GetText(), "<ca1>");
  sheet.AppendEntry(CPoolString("b"), 1, 2, 2, Set("<cb1>"), true);
  sheet.AppendEntry(CPoolString("c"), 1, 3, 1, Set("<cc1>"), true);
  // Style 1 keeps what it resolved to; style 3 walks through 1 to 2.
  EXPECT_STREQ(sheet.ResolveStyle(1, false).ToText().GetText(), "<ca1>");
  EXPECT_STREQ(sheet.ResolveStyle(3, false).ToText().GetText(), "<cc1><ca1><cb1>");
}

TEST(CQsxStyleSheet, MergedChainsThatLoopEnd) {
  CQsxStyleSheet sheet;
  sheet.AppendEntry(CPoolString("a"), 1, 1, 2, Set("<ca1n0001>"), true);
  sheet.AppendEntry(CPoolString("b"), 1, 2, 3, Set("<ca1n0002><cb1>"), true);
  sheet.AppendEntry(CPoolString("c"), 1, 3, 2, Set("<cc1>"), true);
  EXPECT_STREQ(sheet.ResolveStyle(1, true).ToText().GetText(), "<cc1><cb1><ca1n0001>");
  EXPECT_STREQ(sheet.ResolveStyle(3, false).ToText().GetText(), "<cc1><ca1n0002><cb1>");
}

}  // namespace
