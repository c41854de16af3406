#include "engine/model/KeyedEntryList.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/EntryListRef.h"
#include "platform/Heap.h"
#include "tests/engine/model/TestEntries.h"

namespace {

struct EntryCase {
  const char* text;
  uint8_t pos = 1;
  const char* label = "";
  const char* values = "";
};

CDictEntryRef FromCase(const EntryCase& row) {
  CDictEntryRef entry = MakeEntry(row.text, row.pos, row.label);
  if (*row.values != '\0')
    entry.EditValueList().FromText(Pool(row.values));
  return entry;
}

void Fill(CLexEntryList& list, std::initializer_list<EntryCase> rows) {
  for (const EntryCase& row : rows)
    ASSERT_TRUE(list.AddEntry(FromCase(row)));
}

CEntryPosition Position(int32_t first, int32_t count) {
  CEntryPosition position;
  position.words[0] = first;
  position.words[1] = count;
  return position;
}

}  // namespace

TEST(CKeyedEntryList, PositionsAnswerZeroOnSuccessUnlikeEntries) {
  CKeyedEntryList list(1002, 1000);
  EXPECT_EQ(list.GetPositionCount(), 0u);
  EXPECT_FALSE(list.AddPosition(Position(0, 2)));
  EXPECT_FALSE(list.SetPosition(2, Position(2, 1)));
  EXPECT_EQ(list.GetPositionCount(), 3u);
  EXPECT_EQ(list.GetPosition(0).words[1], 2);
  EXPECT_EQ(list.GetPosition(1).words[0], 0);  // the gap is a zero record
  EXPECT_EQ(list.GetPosition(2).words[0], 2);
  EXPECT_EQ(list.GetPosition(9).words[7], 0);
  EXPECT_TRUE(list.AddEntry(MakeEntry("a")));

  CKeyedEntryList refused(1002, 1000);
  {
    CAllocationFailureScope refuse;
    EXPECT_TRUE(refused.AddPosition(Position(1, 1)));
  }
  EXPECT_EQ(refused.GetPositionCount(), 0u);
}

TEST(CKeyedEntryList, KeyTextsAreKeptAndResetEmptiesEverything) {
  CKeyedEntryList list(1002, 1000);
  list.SetKeyText(Pool("Haustuer"));
  list.SetSecondKeyText(Pool("Haus tuer"));
  EXPECT_EQ(Text(list.GetKeyText()), "Haustuer");
  EXPECT_TRUE(list.HasSecondKeyText());
  EXPECT_EQ(Text(list.GetSecondKeyText()), "Haus tuer");
  list.AddPosition(Position(0, 1));
  Fill(list, {{"Haus"}});

  CLexEntryList* clone = list.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Text(clone->GetKeyText()), "Haustuer");
  EXPECT_EQ(clone->GetPositionCount(), 1u);
  EXPECT_EQ(clone->GetCount(), 1u);
  DeleteObject(clone);

  list.Reset();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetPositionCount(), 0u);
  EXPECT_EQ(Text(list.GetKeyText()), "");
  EXPECT_FALSE(list.HasSecondKeyText());
  EXPECT_EQ(list.GetLanguage(), 1002);
}

TEST(CKeyedEntryList, OthersUnclassifiedWhenLaterEntriesHavePartOfSpeechZero) {
  struct Case {
    std::initializer_list<EntryCase> entries;
    bool answer;
  };
  const Case cases[] = {
      {{}, true},
      {{{"a", 3}}, true},
      {{{"a", 3}, {"b", 0}, {"c", 0}}, true},
      {{{"a", 3}, {"b", 0}, {"c", 1}}, false},
      {{{"a", 3}, {"b", 0, "phrase"}}, false},  // a phrase answers 11
  };
  for (const Case& c : cases) {
    CKeyedEntryList list(1000, 1001);
    Fill(list, c.entries);
    EXPECT_EQ(list.OthersUnclassified(), c.answer) << c.entries.size();
  }
}

TEST(CWordEntryList, SelectByPosTakesTheFirstNonPhraseEntryOfThePartOfSpeech) {
  CWordEntryList list(1000, 1001);
  Fill(list, {{"run", 3, "phrase"}, {"run", 1}, {"runs", 3}, {"ran", 3}});
  EXPECT_FALSE(list.HasWordRecord());
  EXPECT_TRUE(list.SelectByPos(3));
  EXPECT_EQ(Text(list.GetWordText()), "runs");
  EXPECT_EQ(list.GetWordRecord().GetRecord(), list.GetEntry(2).GetRecord());
  EXPECT_FALSE(list.SelectByPos(4));
  EXPECT_EQ(Text(list.GetWordText()), "runs");  // the selection stays
  EXPECT_FALSE(list.SelectByPos(16));
}

// In German a "Suffix" entry answers only part of speech 16, whatever its
// own part of speech.
TEST(CWordEntryList, GermanSuffixEntryIsSelectedOnlyAsSuffix) {
  struct Case {
    int32_t language;
    uint8_t asked;
    const char* selected;  // "" for none
  };
  const Case cases[] = {
      {1002, 16, "ung"}, {1002, 1, "Ung"}, {1002, 3, ""}, {1000, 16, ""}, {1000, 1, "ung"},
  };
  for (const Case& c : cases) {
    CWordEntryList list(c.language, 1000);
    Fill(list, {{"ung", 1, "", "+Suffix"}, {"Ung", 1}});
    const bool found = list.SelectByPos(c.asked);
    EXPECT_EQ(found, *c.selected != '\0') << c.language << " " << int(c.asked);
    EXPECT_EQ(Text(list.GetWordText()), c.selected) << c.language << " " << int(c.asked);
  }
}

TEST(CWordEntryList, WordPosComesFromTheEntriesWithoutWordRecord) {
  struct Case {
    std::initializer_list<EntryCase> entries;
    uint8_t pos;
  };
  const Case cases[] = {
      {{{"a", 1}, {"b", 3, "phrase"}, {"c", 1}}, 1},
      {{{"a", 1}, {"b", 3}}, 0},
      {{}, 0},
      {{{"a", 4, "phrase"}, {"b", 5, "phrase"}}, 11},
  };
  for (const Case& c : cases) {
    CWordEntryList list(1000, 1001);
    Fill(list, c.entries);
    EXPECT_EQ(list.GetWordPos(), c.pos) << c.entries.size();
  }
  CWordEntryList selected(1000, 1001);
  Fill(selected, {{"a", 1}, {"b", 3}});
  selected.SelectEntry(1);
  EXPECT_EQ(selected.GetWordPos(), 3);
  EXPECT_TRUE(selected.HasEntryOfPos(3));
  EXPECT_FALSE(selected.HasEntryOfPos(1));  // the word record decides
}

// Filtering reads the entries themselves, not the word record.
TEST(CWordEntryList, KeepPosIgnoresTheWordRecord) {
  CWordEntryList list(1000, 1001);
  Fill(list, {{"run", 3}, {"run", 1}, {"runs", 1}});
  list.SelectEntry(0);
  EXPECT_FALSE(list.HasEntryOfPos(1));
  EXPECT_TRUE(list.KeepPos(1));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Text(list.GetWordText()), "run");  // the word record stays
}

TEST(CWordEntryList, WordRecordWithoutSecondTextCountsAsNone) {
  CWordEntryList list(1000, 1001);
  Fill(list, {{"a", 1}, {"", 3}});
  list.SelectEntry(1);
  EXPECT_FALSE(list.HasWordRecord());
  EXPECT_FALSE(list.GetWordRecord().IsEmpty());
  EXPECT_EQ(Text(list.GetFirstEntryText()), "a");
  EXPECT_TRUE(list.HasEntryOfPos(1));

  list.SelectEntry(0);
  EXPECT_TRUE(list.HasWordRecord());
  list.SelectEntry(7);  // no clamping: past the end empties it
  EXPECT_TRUE(list.GetWordRecord().IsEmpty());
  EXPECT_EQ(Text(list.GetWordBaseText()), "");
}

TEST(CWordEntryList, MarkIsNotSetOnTheWordRecord) {
  CWordEntryList list(1000, 1001);
  Fill(list, {{"a", 1}, {"b", 1}});
  list.SelectEntry(0);
  list.SetEntryMark(0, 1);
  EXPECT_EQ(list.GetEntryMark(0), 0);
  list.SetEntryMark(1, 1);
  EXPECT_EQ(list.GetEntryMark(1), 1);
  list.SetEntryMark(5, 1);  // clamped to entry 0, the word record
  EXPECT_EQ(list.GetEntryMark(0), 0);

  // Clearing a mark works on the word record too.
  CWordEntryList marked(1000, 1001);
  Fill(marked, {{"a", 1}});
  marked.SetEntryMark(0, 1);
  marked.SelectEntry(0);
  marked.SetEntryMark(0, 0);
  EXPECT_EQ(marked.GetEntryMark(0), 0);
}

TEST(CWordEntryList, SelectByTextMatchesTheBaseTextExactly) {
  CWordEntryList list(1000, 1001);
  Fill(list, {{"Run", 1}, {"run", 3, "phrase"}, {"run", 1}});
  EXPECT_TRUE(list.SelectByText(Pool("run")));
  EXPECT_EQ(list.GetWordRecord().GetRecord(), list.GetEntry(1).GetRecord());
  EXPECT_FALSE(list.SelectByText(Pool("RUN")));
  EXPECT_TRUE(list.SelectByPosAndText(Pool("run"), 1));
  EXPECT_EQ(list.GetWordRecord().GetRecord(), list.GetEntry(2).GetRecord());
  EXPECT_TRUE(list.SelectByPosAndText(Pool("run"), 11));
  EXPECT_EQ(list.GetWordRecord().GetRecord(), list.GetEntry(1).GetRecord());
  EXPECT_FALSE(list.SelectByPosAndText(Pool("Run"), 3));
  EXPECT_EQ(Text(list.GetEntryKeyText(9)), "Run");
  EXPECT_EQ(Text(list.GetWordBaseText()), "run");

  list.Reset();
  EXPECT_TRUE(list.GetWordRecord().IsEmpty());
}

TEST(CWordEntryList, FromEntryListSharesEveryEntry) {
  CEntryListRef source(1002, 1000);
  source.AddEntry(MakeEntry("a"));
  source.AddEntry(MakeEntry("b"));
  source.SetError(5);
  CLexEntryRef& handle = source;
  CWordEntryListRef words;
  words.AddEntry(MakeEntry("old"));
  CWordEntryList::FromEntryList(words, handle);
  ASSERT_NE(dynamic_cast<CWordEntryList*>(words.GetList()), nullptr);
  EXPECT_EQ(words.GetCount(), 2u);
  EXPECT_EQ(words.GetLanguage(), 1002);
  EXPECT_EQ(words.GetTargetLanguage(), 1000);
  EXPECT_EQ(words.GetEntry(1).GetRecord(), source.GetEntry(1).GetRecord());
  EXPECT_EQ(words.GetError(), 5);

  // A handle can be rebuilt from itself.
  CWordEntryList::FromEntryList(words, words);
  EXPECT_EQ(words.GetCount(), 2u);

  // A list whose entries cannot all be stored says so.
  CWordEntryListRef partial;
  {
    CAllocationFailureScope refuse(1);
    CWordEntryList::FromEntryList(partial, handle);
  }
  EXPECT_EQ(partial.GetError(), kerr::kOutOfMemory);
}

TEST(PosFromSuffixAttrs, SuffixBitsGiveTheCompoundsPartOfSpeech) {
  struct Case {
    uint32_t suffix;
    bool defaultNoun;
    uint8_t pos;
    uint32_t attributes;
  };
  for (auto [suffix, defaultNoun, pos, attributes] : {Case{0x1, false, 1, 0x800},
                                                      {0x2, false, 1, 0x1000},
                                                      {0x4, false, 1, 0x2000},
                                                      {0x8, true, 4, 0},
                                                      {0x10, true, 5, 0},
                                                      {0x3, false, 1, 0x800},
                                                      {0x18, false, 4, 0},
                                                      {0, true, 1, 0x800},
                                                      {0, false, 4, 0},
                                                      {0x20, false, 4, 0}}) {
    uint8_t partOfSpeech = 16;
    CAttrBitSet set(suffix);
    PosFromSuffixAttrs(defaultNoun, partOfSpeech, set);
    EXPECT_EQ(partOfSpeech, pos) << suffix;
    EXPECT_EQ(set.GetMask(), attributes) << suffix;
  }
}
