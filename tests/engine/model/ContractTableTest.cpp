#include "engine/model/ContractTable.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/ModelErrors.h"

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

CStringPairListRef Words(std::initializer_list<const char*> texts) {
  CStringPairListRef words;
  for (const char* text : texts)
    words.AppendPair(CPoolString(text), CPoolString(" "));
  return words;
}

struct Entry {
  uint32_t position, partText, wholeText, offset, length;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.position << ", " << e.partText << ", " << e.wholeText << ", " << e.offset
             << ", " << e.length << "}";
}

std::vector<Entry> Entries(const CContractTable& table) {
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < table.GetEntryCount(); ++i) {
    const CContractEntry& e = table.GetEntries().At(i);
    entries.push_back({e.position, e.partText, e.wholeText, e.offset, e.length});
  }
  return entries;
}

// The text of every position, as the target-sentence assembly reads them.
std::vector<std::string> PositionTexts(const CContractTable& table, const CStringPairListRef& words) {
  std::vector<std::string> texts;
  for (uint32_t p = 0; p < table.GetWordCount(); ++p)
    texts.push_back(Text(table.GetTextForPosition(p, words)));
  return texts;
}

constexpr uint32_t W = kContractWordText;

}  // namespace

TEST(CContractTable, InitFromWordsMakesOneEntryPerPair) {
  const CStringPairListRef words = Words({"abc", "hello"});
  CContractTable table;
  table.InitFromWords(words);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, W, W, 0, 3}, {1, W, W, 0, 5}}));
  EXPECT_EQ(table.GetWordCount(), 2u);
  EXPECT_EQ(table.GetError(), kerr::kNone);

  table.AddWords(Words({"x"}));
  EXPECT_EQ(Entries(table).back(), (Entry{0, W, W, 0, 1})) << "positions start again at 0";
  table.InitFromWords(words);
  EXPECT_EQ(table.GetEntryCount(), 2u);

  CContractTable empty;
  EXPECT_EQ(empty.GetWordCount(), 0u);
  EXPECT_EQ(empty.GetEntryPosition(0), -1);
  EXPECT_EQ(empty.FindEntry(0, 0, 0), -1);
  EXPECT_EQ(Text(empty.GetTextForPosition(0, words)), "");
}

TEST(CContractTable, SplitReplacesTheEntryByItsParts) {
  const CStringPairListRef words = Words({"abc", "hello"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("abc"), CPoolString("ab"), CPoolString("c"), 2);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, 0, 2, 0, 2}, {0, 1, 2, 2, 1}, {1, W, W, 0, 5}}));
  EXPECT_EQ(table.FindEntry(0, 2, 0), 1);
  EXPECT_EQ(table.FindEntry(0, 1, 0), 0);
  EXPECT_EQ(table.FindEntry(0, 9, 0), 1);
  EXPECT_EQ(table.FindEntry(0, 0, 1), -1) << "entry 1 lies above offset 0";
  EXPECT_EQ(table.FindEntry(1, 0, 0), 2);
  EXPECT_EQ(table.FindEntry(2, 0, 0), -1);
  EXPECT_EQ(table.GetWordCount(), 2u);
  EXPECT_EQ(table.CountEntriesForPosition(0), 2u);
  EXPECT_EQ(table.CountEntriesForPosition(1), 1u);
  EXPECT_EQ(Text(table.GetEntryText(0, words)), "ab");
  EXPECT_EQ(Text(table.GetEntryText(1, words)), "c");
  EXPECT_EQ(Text(table.GetEntryText(2, words)), "hello");
  EXPECT_EQ(Text(table.GetEntryText(3, words)), "");
  EXPECT_EQ(Text(table.GetText(0, 2, words)), "c");
  EXPECT_EQ(table.GetEntryOffset(1), 2u);
  EXPECT_EQ(table.GetEntryLength(1), 1u);
  EXPECT_EQ(table.GetEntryLength(7), 0u);
}

TEST(CContractTable, TextForPositionAfterASplitIsThatPositionsWord) {
  // The entry of "libro" is entry 2 after the split, but its word is pair 1.
  const CStringPairListRef words = Words({"del", "libro", "rojo"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("del"), CPoolString("de"), CPoolString("el"), 2);
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"del", "libro", "rojo"}));
  EXPECT_EQ(Text(table.GetText(1, 0, words)), "libro");
  EXPECT_EQ(Text(table.GetEntryText(3, words)), "rojo");

  table.SplitWord3(2, CPoolString("rojo"), CPoolString("r"), CPoolString("o"), CPoolString("jo"), 1,
                   2);
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"del", "libro", "rojo"}));
  EXPECT_EQ(Text(table.GetEntryText(2, words)), "libro");
}

TEST(CContractTable, SplitIntoThreeAndFourParts) {
  const CStringPairListRef words = Words({"abcd", "efghij"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord4(1, CPoolString("efghij"), CPoolString("e"), CPoolString("fg"), CPoolString("h"),
                   CPoolString("ij"), 1, 3, 4);
  table.SplitWord3(0, CPoolString("abcd"), CPoolString("a"), CPoolString("b"), CPoolString("cd"), 1,
                   2);
  EXPECT_EQ(Entries(table),
            (std::vector<Entry>{{0, 5, 8, 0, 1},
                                {0, 6, 8, 1, 1},
                                {0, 7, 8, 2, 2},
                                {1, 0, 4, 0, 1},
                                {1, 1, 4, 1, 2},
                                {1, 2, 4, 3, 1},
                                {1, 3, 4, 4, 2}}));
  EXPECT_EQ(Text(table.GetEntryText(6, words)), "ij");
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"abcd", "efghij"}));
}

TEST(CContractTable, SplitOfAPositionWithoutEntryAppendsItsParts) {
  const CStringPairListRef words = Words({"a"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(4, CPoolString("xy"), CPoolString("x"), CPoolString("y"), 1);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, W, W, 0, 1}, {4, 0, 2, 0, 1}, {4, 1, 2, 1, 1}}));
  EXPECT_EQ(table.GetWordCount(), 5u);
  EXPECT_EQ(table.GetError(), kerr::kNone);
}

TEST(CContractTable, SplitOfASplitPositionSetsTheFlagAndKeepsTheTable) {
  const CStringPairListRef words = Words({"abc", "d"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("abc"), CPoolString("ab"), CPoolString("c"), 2);
  const CPoolString before = table.ToText();
  table.SplitWord2(0, CPoolString("abc"), CPoolString("a"), CPoolString("bc"), 1);
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(Text(table.ToText()), Text(before));
}

TEST(CContractTable, ReplaceWordTextOfOneEntryReplacesItsWholeText) {
  const CStringPairListRef words = Words({"a", "b"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceWordText(1, CPoolString("bbb"), words);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, W, W, 0, 1}, {1, W, 0, 0, 3}}));
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"a", "bbb"}));
  table.ReplaceWordText(1, CPoolString("cc"), words);
  EXPECT_EQ(table.GetTexts().GetCount(), 1u) << "the whole text is replaced, not appended";
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"a", "cc"}));
  EXPECT_EQ(table.GetEntryLength(1), 2u);
  table.ReplaceWordText(0, CPoolString(), words);
  EXPECT_EQ(table.GetEntryLength(0), 0u);
  EXPECT_EQ(table.GetError(), kerr::kNone);
}

TEST(CContractTable, ReplaceWordTextOfASplitWordScalesThePartOffsets) {
  const CStringPairListRef words = Words({"hello"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("hello"), CPoolString("he"), CPoolString("llo"), 2);
  table.ReplaceWordText(0, CPoolString("0123456789"), words);
  ASSERT_EQ(table.GetEntryCount(), 2u);
  EXPECT_EQ(table.GetEntryOffset(0), 0u);
  EXPECT_EQ(table.GetEntryLength(0), 4u);
  EXPECT_EQ(table.GetEntryOffset(1), 4u);
  EXPECT_EQ(table.GetEntryLength(1), 6u);
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"0123456789"}));
}

TEST(CContractTable, ReplaceTwoWordTextMergesTwoPositions) {
  const CStringPairListRef words = Words({"de", "el", "libro", "rojo"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceTwoWordText(0, CPoolString("del"), 2, words);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, 1, 0, 0, 2}, {0, 2, 0, 2, 1},
                                                {1, W, W, 0, 5}, {2, W, W, 0, 4}}));
  EXPECT_EQ(table.GetWordCount(), 3u);
  // After a merge the later entries keep their own pairs: "libro" is still pair 2.
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"del", "libro", "rojo"}));
  EXPECT_EQ(Text(table.GetEntryText(0, words)), "de");
  EXPECT_EQ(Text(table.GetEntryText(1, words)), "el");
  EXPECT_EQ(Text(table.GetEntryText(2, words)), "libro");
  EXPECT_EQ(table.FindEntry(1, 0, 0), 2);

  table.ReplaceTwoWordText(1, CPoolString("libro rojo"), 6, words);
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"del", "libro rojo"}));
  EXPECT_EQ(table.GetError(), kerr::kNone);
}

TEST(CContractTable, MergeOfAMergedPositionSharesTheTextByWordLengths) {
  const CStringPairListRef words = Words({"aa", "b", "ccc"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceTwoWordText(0, CPoolString("aab"), 2, words);
  table.ReplaceTwoWordText(0, CPoolString("XXXXXXXXXXXX"), 99, words);  // 3 entries: cut unused
  ASSERT_EQ(table.GetEntryCount(), 3u);
  EXPECT_EQ(table.GetWordCount(), 1u);
  struct Part {
    uint32_t offset, length;
  };
  const Part expected[] = {{0, 4}, {4, 2}, {6, 6}};  // 2:1:3 of 12 characters
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table.GetEntryOffset(i), expected[i].offset) << i;
    EXPECT_EQ(table.GetEntryLength(i), expected[i].length) << i;
  }
  EXPECT_EQ(Text(table.GetTextForPosition(0, words)), "XXXXXXXXXXXX");
}

TEST(CContractTable, MergesOfThreeToFiveWords) {
  const CStringPairListRef words = Words({"a", "b", "c", "d", "e", "f"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceFiveWordText(1, CPoolString("bcdef"), 1, 2, 3, 4, words);
  EXPECT_EQ(table.GetWordCount(), 2u);
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"a", "bcdef"}));
  EXPECT_EQ(table.GetEntryOffset(5), 4u);

  table.InitFromWords(words);
  table.ReplaceThreeWordText(0, CPoolString("abc"), 1, 2, words);
  table.ReplaceFourWordText(1, CPoolString("d-e-f"), 2, 3, 4, words);
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch) << "only three positions are left after the first";
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"abc", "d", "e", "f"}));
}

TEST(CContractTable, MergeAfterASplitTakesTheMergedPositionsWords) {
  // After the split of "abc", "de" is entry 2 but pair 1.
  const CStringPairListRef words = Words({"abc", "de", "f", "gh"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("abc"), CPoolString("ab"), CPoolString("c"), 2);
  table.ReplaceTwoWordText(1, CPoolString("def"), 2, words);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, 0, 2, 0, 2}, {0, 1, 2, 2, 1},
                                                {1, 4, 3, 0, 2}, {1, 5, 3, 2, 1},
                                                {2, W, W, 0, 2}}));
  EXPECT_EQ(Text(table.GetEntryText(2, words)), "de");
  EXPECT_EQ(Text(table.GetEntryText(3, words)), "f");
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"abc", "def", "gh"}));

  // Three entries for two positions: the text is shared 2:1:2 by "de", "f", "gh".
  table.ReplaceTwoWordText(1, CPoolString("0123456789"), 99, words);
  struct Part {
    const char* text;
    uint32_t offset, length;
  };
  const Part expected[] = {{"de", 0, 4}, {"f", 4, 2}, {"gh", 6, 4}};
  ASSERT_EQ(table.GetEntryCount(), 5u);
  for (uint32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(Text(table.GetEntryText(2 + j, words)), expected[j].text) << j;
    EXPECT_EQ(table.GetEntryOffset(2 + j), expected[j].offset) << j;
    EXPECT_EQ(table.GetEntryLength(2 + j), expected[j].length) << j;
  }
  EXPECT_EQ(PositionTexts(table, words), (std::vector<std::string>{"abc", "0123456789"}));
  EXPECT_EQ(table.GetError(), kerr::kNone);
}

TEST(CContractTable, ReplacementsThatFindTooLittleSetTheFlag) {
  const CStringPairListRef words = Words({"a", "b"});
  struct Case {
    void (*replace)(CContractTable&, const CStringPairListRef&);
    const char* note;
  };
  const Case cases[] = {
      {[](CContractTable& t, const CStringPairListRef& w) { t.ReplaceWordText(7, CPoolString("x"), w); },
       "no entry for the position"},
      {[](CContractTable& t, const CStringPairListRef& w) {
         t.ReplaceTwoWordText(1, CPoolString("x"), 0, w);
       },
       "last position has no follower"},
      {[](CContractTable& t, const CStringPairListRef& w) {
         t.ReplaceThreeWordText(0, CPoolString("x"), 0, 0, w);
       },
       "three words asked of two"},
  };
  for (const Case& c : cases) {
    CContractTable table;
    table.InitFromWords(words);
    const CPoolString before = table.ToText();
    c.replace(table, words);
    EXPECT_EQ(table.GetError(), kmodel::kContractMismatch) << c.note;
    EXPECT_EQ(Text(table.ToText()), Text(before)) << c.note;
  }

  const CStringPairListRef six = Words({"a", "b", "c", "d", "e", "f"});
  CContractTable table;
  table.InitFromWords(six);
  table.ReplaceTwoWordText(0, CPoolString("ab"), 1, six);
  table.ReplaceFiveWordText(0, CPoolString("abcdef"), 1, 2, 3, 4, six);  // six entries
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(table.GetWordCount(), 5u);
}

TEST(CContractTable, ReplacementThatWouldDivideByZeroLeavesTheTable) {
  // The old text of a two-entry position is empty.
  const CStringPairListRef empties = Words({"", "", ""});
  CContractTable table;
  table.InitFromWords(empties);
  table.ReplaceTwoWordText(0, CPoolString(), 0, empties);
  ASSERT_EQ(table.GetError(), kerr::kNone);
  CPoolString before = table.ToText();
  table.ReplaceWordText(0, CPoolString("abc"), empties);
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(Text(table.ToText()), Text(before));

  // The words of a proportional merge have no length at all.
  table.ClearError();
  table.ReplaceTwoWordText(0, CPoolString("xy"), 1, empties);
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(Text(table.ToText()), Text(before));
}

TEST(CContractTable, CutPointsOutsideTheTextAreKeptInsideIt) {
  // A join whose cut was never computed passes -1.
  const CStringPairListRef words = Words({"", "", "x"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceTwoWordText(0, CPoolString("ab"), static_cast<uint32_t>(-1), words);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, 1, 0, 0, 2}, {0, 2, 0, 2, 0}, {1, W, W, 0, 1}}));

  const CStringPairListRef one = Words({"abc"});
  table.InitFromWords(one);
  table.SplitWord3(0, CPoolString("abc"), CPoolString("a"), CPoolString("b"), CPoolString("c"), 2, 1);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{0, 0, 3, 0, 2}, {0, 1, 3, 2, 0}, {0, 2, 3, 2, 1}}));
}

TEST(CContractTable, TextFormIsFieldsInOrder) {
  const CStringPairListRef words = Words({"del"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("del"), CPoolString("de"), CPoolString("el"), 2);
  EXPECT_EQ(Text(table.ToText()),
            "~8#contract~1#2"
            "~1#0~1#0~1#2~1#0~1#2"
            "~1#0~1#1~1#2~1#2~1#1"
            "~1#3~2#de~2#el~3#del");

  CContractTable empty;
  EXPECT_EQ(Text(empty.ToText()), "~8#contract~1#0~1#0");
}

TEST(CContractTable, TextReadsBackToAnEqualTable) {
  const CStringPairListRef words = Words({"de", "el", "hablo~#", "rojo"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceTwoWordText(0, CPoolString("del"), 2, words);
  table.SplitWord2(1, CPoolString("hablo~#"), CPoolString("habl"), CPoolString("o~#"), 4);
  table.ReplaceWordText(2, CPoolString("roja"), words);

  CContractTable read;
  read.FromText(table.ToText());
  EXPECT_EQ(read.GetError(), kerr::kNone);
  EXPECT_EQ(Entries(read), Entries(table));
  ASSERT_EQ(read.GetTexts().GetCount(), table.GetTexts().GetCount());
  for (uint32_t i = 0; i < table.GetTexts().GetCount(); ++i)
    EXPECT_EQ(Text(read.GetTexts().At(i)), Text(table.GetTexts().At(i))) << i;
  EXPECT_EQ(Text(read.ToText()), Text(table.ToText()));
}

TEST(CContractTable, FromTextWithoutTheContractFieldLeavesAnEmptyFlaggedTable) {
  for (const char* text : {"", "~8#contrac~1#0~1#0", "contract", "~8#Contract~1#0~1#0"}) {
    CContractTable table;
    table.InitFromWords(Words({"a"}));
    table.FromText(CPoolString(text));
    EXPECT_EQ(table.GetError(), kmodel::kContractMismatch) << text;
    EXPECT_EQ(table.GetEntryCount(), 0u) << text;
    EXPECT_EQ(table.GetTexts().GetCount(), 0u) << text;
  }
}

TEST(CContractTable, FromTextThatEndsEarlyStopsAndSetsTheFlag) {
  CContractTable table;
  table.FromText(CPoolString("~8#contract~10#4000000000~1#0"));
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(table.GetEntryCount(), 0u);

  // A table that fails to read keeps nothing of what it read.
  table.ClearError();
  table.FromText(CPoolString("~8#contract~1#0~1#5~2#ab"));
  EXPECT_EQ(table.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(table.GetTexts().GetCount(), 0u);
}

TEST(CContractTable, FromTextRefusesEntriesThatNameMissingTexts) {
  struct Case {
    const char* text;
    int32_t error;
  };
  // One entry (position, part text, whole text, offset, length), then one text.
  constexpr int32_t kMismatch = kmodel::kContractMismatch;
  for (auto [text, error] :
       {Case{"~8#contract~1#1~1#0~5#65535~1#0~1#0~1#0~1#1~1#a", kerr::kNone},
        Case{"~8#contract~1#1~1#0~1#0~1#0~1#0~1#0~1#1~1#a", kerr::kNone},
        Case{"~8#contract~1#1~1#0~1#1~5#65535~1#0~1#0~1#1~1#a", kMismatch},
        Case{"~8#contract~1#1~1#0~5#65535~5#65534~1#0~1#0~1#1~1#a", kMismatch}}) {
    CContractTable table;
    table.FromText(CPoolString(text));
    EXPECT_EQ(table.GetError(), error) << text;
    EXPECT_EQ(table.GetEntryCount(), error == kerr::kNone ? 1u : 0u) << text;
    EXPECT_EQ(table.GetTexts().GetCount(), error == kerr::kNone ? 1u : 0u) << text;
  }
}

TEST(CContractTable, CopyKeepsEntriesTextsAndFlag) {
  const CStringPairListRef words = Words({"abc"});
  CContractTable table;
  table.InitFromWords(words);
  table.SplitWord2(0, CPoolString("abc"), CPoolString("a"), CPoolString("bc"), 1);
  table.SetError(kmodel::kContractMismatch);
  CContractTable copy(table);
  table.ReplaceWordText(0, CPoolString("xyz"), words);
  EXPECT_EQ(copy.GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(Text(copy.GetTextForPosition(0, words)), "abc");
  EXPECT_EQ(Text(copy.GetEntryText(1, words)), "bc");
}
