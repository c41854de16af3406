#include "engine/model/EntryList.h"

#include <functional>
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
  const char* base = nullptr;  // the text when null
  uint8_t mark = 0;
};

CDictEntryRef FromCase(const EntryCase& row) {
  CDictEntryRef entry = MakeEntry(row.text, row.pos, row.label, row.base);
  if (row.mark != 0)
    entry.SetMarkByte(row.mark);
  return entry;
}

void Fill(CLexEntryList& list, std::initializer_list<EntryCase> rows) {
  for (const EntryCase& row : rows)
    ASSERT_TRUE(list.AddEntry(FromCase(row)));
}

// The second texts of the entries, joined by blanks.
std::string Texts(const CLexEntryList& list) {
  std::string texts;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (i != 0)
      texts += ' ';
    texts += Text(list.GetEntry(i).GetSecondText());
  }
  return texts;
}

}  // namespace

TEST(CEntryList, NewListHasNoEntriesAndItsLanguages) {
  CEntryList list(1000, 1001);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetLanguage(), 1000);
  EXPECT_EQ(list.GetTargetLanguage(), 1001);
  EXPECT_TRUE(list.IsEnglish());
  EXPECT_FALSE(CEntryList(1001, 1000).IsEnglish());
  EXPECT_EQ(CEntryList().GetLanguage(), 999);
}

// An empty list answers every per-entry getter from the empty entry.
TEST(CEntryList, EmptyListAnswersTheEmptyEntrysDefaults) {
  CEntryList list(1000, 1001);
  struct Case {
    const char* op;
    std::function<std::string(const CEntryList&)> read;
    std::string answer;
  };
  const Case cases[] = {
      {"GetFirstEntryText", [](const CEntryList& l) { return Text(l.GetFirstEntryText()); }, ""},
      {"GetFirstEntryKey", [](const CEntryList& l) { return Text(l.GetFirstEntryKey()); }, ""},
      {"GetEntryText", [](const CEntryList& l) { return Text(l.GetEntryText(0, false)); }, ""},
      {"FindPos", [](const CEntryList& l) { return std::to_string(l.FindPos(1)); }, "255"},
      {"FindFirstNonPhrase",
       [](const CEntryList& l) { return std::to_string(l.FindFirstNonPhrase()); }, "255"},
      {"GetEntryPos", [](const CEntryList& l) { return std::to_string(l.GetEntryPos(0, true)); },
       "0"},
      {"GetEntryFlag", [](const CEntryList& l) { return std::to_string(l.GetEntryFlag(0)); }, "0"},
      {"GetEntryFeature",
       [](const CEntryList& l) { return std::to_string(l.GetEntryFeature(0, 1)); }, "0"},
      {"GetEntryAttributes",
       [](const CEntryList& l) { return std::to_string(l.GetEntryAttributes(0).GetMask()); }, "0"},
      {"GetEntryBaseText", [](const CEntryList& l) { return Text(l.GetEntryBaseText(0)); }, ""},
      // The empty entry counts as marked.
      {"GetEntryMark", [](const CEntryList& l) { return std::to_string(l.GetEntryMark(0)); }, "1"},
      {"IsPhraseEntry", [](const CEntryList& l) { return std::to_string(l.IsPhraseEntry(0)); },
       "0"},
      {"IsLinkEntry", [](const CEntryList& l) { return std::to_string(l.IsLinkEntry(0)); }, "0"},
      {"HasLinkEntry", [](const CEntryList& l) { return std::to_string(l.HasLinkEntry()); }, "0"},
      {"HasEntryOfPos", [](const CEntryList& l) { return std::to_string(l.HasEntryOfPos(0)); },
       "0"},
      {"GetEntry", [](const CEntryList& l) { return std::to_string(l.GetEntry(0).IsEmpty()); },
       "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.read(list), c.answer) << c.op;

  // Changes of entry 0 of an empty list change nothing, not even the
  // array's shared empty element.
  list.SetEntryText(0, Pool("x"));
  list.SetEntryMark(3, 0);
  list.SetEntryBaseText(0, Pool("x"));
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_TRUE(list.GetEntry(0).IsEmpty());
}

// An index at or past the end addresses entry 0, except for IsLinkEntry,
// SetEntry, GetEntry and RemoveEntry.
TEST(CEntryList, IndexPastTheEndAddressesEntryZero) {
  CDictEntryList list(1000, 1001);
  Fill(list, {{"first", 1, "", "@first"}, {"second", 3, "phrase"}});
  list.SetEntryMark(1, 1);

  EXPECT_EQ(Text(list.GetEntryText(5, false)), "first");
  EXPECT_EQ(Text(list.GetEntryBaseText(2)), "@first");
  EXPECT_EQ(list.GetEntryPos(9, true), 1);
  EXPECT_EQ(list.GetEntryMark(7), 0);
  EXPECT_FALSE(list.IsPhraseEntry(2));
  EXPECT_TRUE(list.IsLinkEntry(0));
  EXPECT_FALSE(list.IsLinkEntry(2));
  EXPECT_TRUE(list.GetEntry(2).IsEmpty());

  list.SetEntryText(4, Pool("changed"));
  EXPECT_EQ(Text(list.GetEntry(0).GetFirstText()), "changed");
  list.SetEntryPos(2, 4);
  EXPECT_EQ(list.GetEntryPos(0, false), 4);

  uint32_t index = 2;
  EXPECT_EQ(list.ResetBadIndex(index), 0u);
  EXPECT_EQ(index, 0u);
  index = 1;
  EXPECT_EQ(list.ResetBadIndex(index), 2u);
  EXPECT_EQ(index, 1u);

  EXPECT_EQ(list.RemoveEntry(2), 2u);
  EXPECT_EQ(list.GetCount(), 2u);

  EXPECT_TRUE(list.SetEntry(4, MakeEntry("fifth")));
  EXPECT_EQ(list.GetCount(), 5u);
  EXPECT_TRUE(list.GetEntry(3).IsEmpty());
  EXPECT_EQ(Text(list.GetEntry(4).GetSecondText()), "fifth");
}

TEST(CEntryList, PhraseEntriesAnswerPhraseAsTheirPartOfSpeech) {
  CEntryList list(1000, 1001);
  Fill(list, {{"run", 3, "run away"}, {"run", 1}});
  EXPECT_EQ(list.GetEntryPos(0, true), kPhrasePos);
  EXPECT_EQ(list.GetEntryPos(0, false), 3);
  EXPECT_TRUE(list.IsPhraseEntry(0));
  EXPECT_EQ(list.FindPos(kPhrasePos), 0u);
  EXPECT_EQ(list.FindPos(1), 1u);
  EXPECT_EQ(list.FindPos(3), 255u);
  EXPECT_EQ(list.FindFirstNonPhrase(), 1u);
  EXPECT_FALSE(list.HasEntryOfPos(3));
  EXPECT_TRUE(list.HasEntryOfPos(1));
}

TEST(CEntryList, KeepPosKeepsPhrasesWithTheAskedPartOfSpeech) {
  struct Case {
    const char* what;
    std::initializer_list<EntryCase> entries;
    uint8_t pos;
    bool answer;
    const char* kept;
  };
  const Case cases[] = {
      {"phrases stay with the nouns",
       {{"a", 1}, {"b", 3}, {"c", 3, "phrase"}, {"d", 1}},
       1,
       true,
       "a c d"},
      {"marked entries go", {{"a", 1}, {"b", 1, "", nullptr, 1}}, 1, true, "a"},
      {"part of speech 255 goes", {{"a", 1}, {"b", 11}, {"c", 255, "phrase"}}, 1, true, "a b"},
      {"no entry of the part of speech", {{"a", 3}, {"b", 1, "phrase"}}, 1, false, "a b"},
      {"only marked ones of it: unchanged", {{"a", 1, "", nullptr, 1}, {"b", 3}}, 1, true, "a b"},
  };
  for (const Case& c : cases) {
    CEntryList list(1000, 1001);
    Fill(list, c.entries);
    EXPECT_EQ(list.KeepPos(c.pos), c.answer) << c.what;
    EXPECT_EQ(Texts(list), c.kept) << c.what;
  }
}

TEST(CEntryList, KeepPosWithAttrsKeepsTheEntriesWithASharedBit) {
  CEntryList list(1000, 1001);
  Fill(list, {{"a", 1}, {"b", 1}, {"c", 3}, {"d", 1, "phrase"}});
  list.SetEntryAttributes(0, CAttrBitSet(0x800));
  list.SetEntryAttributes(1, CAttrBitSet(0x1000));
  list.SetEntryAttributes(3, CAttrBitSet(0x800));

  CEntryList copy(list);
  EXPECT_FALSE(copy.KeepPosWithAttrs(1, CAttrBitSet(0x2000)));
  EXPECT_EQ(Texts(copy), "a b c d");
  EXPECT_TRUE(copy.KeepPosWithAttrs(1, CAttrBitSet(0x1800)));
  EXPECT_EQ(Texts(copy), "a b");

  CEntryList all(list);
  EXPECT_TRUE(all.KeepPosWithAttrs(1, CAttrBitSet()));  // empty: every bit
  EXPECT_EQ(Texts(all), "a b");

  EXPECT_TRUE(list.EntryHasAnyAttr(2, CAttrBitSet(0xFFFFFFFFu)));
  EXPECT_FALSE(list.EntryHasAnyAttr(2, CAttrBitSet(0x800)));
  EXPECT_TRUE(list.EntryHasAnyAttr(0, CAttrBitSet(0x800)));
  EXPECT_FALSE(
      list.EntryHasAnyAttr(0, CAttrBitSet()));  // only KeepPosWithAttrs widens an empty set
  EXPECT_TRUE(list.EntryHasAnyAttr(7, CAttrBitSet(0x800)));  // clamped to entry 0
}

TEST(CEntryList, MergeFromSkipsLinksToPresentEntriesAndMarkedEntries) {
  CEntryList list(1000, 1001);
  Fill(list, {{"house"}, {"home"}});
  CEntryList other(1000, 1001);
  Fill(other, {{"h1", 1, "", "@house"},    // links to an entry of the list
               {"h2", 1, "", "@castle"},   // links to nothing there
               {"h3", 1, "", nullptr, 1},  // marked
               {"hut"}});
  EXPECT_TRUE(list.MergeFrom(other));
  EXPECT_EQ(Texts(list), "house home h2 hut");
  EXPECT_EQ(list.GetEntry(3).GetRecord(), other.GetEntry(3).GetRecord());  // shared

  // A link is compared with the entries present before and during the merge.
  CEntryList chain(1000, 1001);
  CEntryList links(1000, 1001);
  Fill(links, {{"castle"}, {"c2", 1, "", "@castle"}});
  EXPECT_TRUE(chain.MergeFrom(links));
  EXPECT_EQ(Texts(chain), "castle");
}

TEST(CEntryList, MergeFromStopsAtTheFirstFailedAppend) {
  CEntryList list(1000, 1001);
  CEntryList other(1000, 1001);
  Fill(other, {{"a"}, {"b"}});
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(list.MergeFrom(other));
  }
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CEntryList, MergeUnlessPresentComparesTextAndFirstTextItem) {
  CEntryList list(1000, 1001);
  Fill(list, {{"house"}});
  CEntryList same(1000, 1001);
  Fill(same, {{"house"}, {"other"}});
  EXPECT_TRUE(list.MergeUnlessPresent(same));
  EXPECT_EQ(Texts(list), "house");

  CDictEntryRef withItem = MakeEntry("house");
  withItem.EditTextItems().Append(CTextItem{0, 0, 0, Pool("casa")});
  CEntryList differing(1000, 1001);
  differing.AddEntry(withItem);
  EXPECT_TRUE(list.MergeUnlessPresent(differing));
  EXPECT_EQ(Texts(list), "house house");
  EXPECT_TRUE(list.MergeUnlessPresent(differing));
  EXPECT_EQ(Texts(list), "house house");
}

TEST(CEntryList, RemoveMarkedEntriesKeepsTheOthersInOrder) {
  CEntryList list(1000, 1001);
  Fill(list, {{"a"}, {"b", 1, "", nullptr, 1}, {"c"}});
  EXPECT_TRUE(list.EnsureCount(5));  // two empty entries, which count as marked
  EXPECT_EQ(list.GetCount(), 5u);
  EXPECT_TRUE(list.RemoveMarkedEntries());
  EXPECT_EQ(Texts(list), "a c");
  EXPECT_TRUE(list.EnsureCount(1));
  EXPECT_EQ(list.GetCount(), 2u);

  // Shortening needs no memory: with allocations failing the survivors stay
  // and the list keeps taking entries.
  Fill(list, {{"d", 1, "", nullptr, 1}});
  {
    CAllocationFailureScope refuse;
    EXPECT_TRUE(list.RemoveMarkedEntries());
  }
  EXPECT_EQ(Texts(list), "a c");
  Fill(list, {{"e"}});
  EXPECT_EQ(Texts(list), "a c e");
}

TEST(CEntryList, SetSingleEntryMakesOneEntryOfTheText) {
  CEntryList list(1000, 1001);
  Fill(list, {{"a"}, {"b"}});
  list.SetSingleEntry(Pool("word"));
  ASSERT_EQ(list.GetCount(), 1u);
  const CDictEntryRef& entry = list.GetEntry(0);
  EXPECT_EQ(Text(entry.GetFirstText()), "word");
  EXPECT_EQ(Text(entry.GetSecondText()), "word");
  EXPECT_EQ(Text(entry.GetBaseText()), "word");
  EXPECT_EQ(entry.GetPartOfSpeech(), 0);
  EXPECT_EQ(entry.GetFirstFlag(), 255);
  EXPECT_EQ(entry.GetMarkByte(), 0);
  EXPECT_TRUE(entry.GetFeatureSetC().IsEmpty());
}

TEST(CEntryList, EntrySettersChangeOnlyTheirOwnListsRecord) {
  CEntryList list(1000, 1001);
  Fill(list, {{"a"}});
  CEntryList other(1000, 1001);
  other.SetEntryFrom(0, list, 0);
  ASSERT_EQ(other.GetEntry(0).GetRecord(), list.GetEntry(0).GetRecord());

  other.SetEntryFlag(0, 9);
  other.SetEntryFeature(0, 2, 6);
  other.SetEntryBaseText(0, Pool("@b"));
  other.SetEntryMark(0, 1);
  EXPECT_EQ(other.GetEntryFlag(0), 9);
  EXPECT_EQ(other.GetEntryFeature(0, 2), 6);
  EXPECT_EQ(other.GetEntryFeatures(0).Get(2), 6);
  EXPECT_EQ(Text(other.GetEntryBaseText(0)), "@b");
  EXPECT_TRUE(other.IsLinkEntry(0));
  EXPECT_EQ(other.GetEntryMark(0), 1);

  EXPECT_EQ(list.GetEntryFlag(0), 0);
  EXPECT_EQ(list.GetEntryFeature(0, 2), 0);
  EXPECT_EQ(Text(list.GetEntryBaseText(0)), "a");
  EXPECT_EQ(list.GetEntryMark(0), 0);
}

TEST(CEntryList, FirstEntryKeyIsFoldedAndUpperCased) {
  CEntryList german(1002, 1000);
  Fill(german, {{"M\xFC\xDFig"}});
  EXPECT_EQ(Text(german.GetFirstEntryKey()), "MUESSIG");
  CEntryList spanish(1001, 1000);
  Fill(spanish, {{"ca\xF1\xF3n"}});
  EXPECT_EQ(Text(spanish.GetFirstEntryKey()), "CANON");
  EXPECT_EQ(Text(spanish.GetFirstEntryText()), "ca\xF1\xF3n");
}

TEST(CEntryList, CloneSharesTheRecords) {
  CDictEntryList list(1000, 1001);
  Fill(list, {{"a"}, {"b"}});
  list.SetError(4);
  CLexEntryList* clone = list.Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(dynamic_cast<CDictEntryList*>(clone), nullptr);
  EXPECT_EQ(clone->GetError(), 4);
  EXPECT_EQ(clone->GetLanguage(), 1000);
  EXPECT_EQ(clone->GetTargetLanguage(), 1001);
  EXPECT_EQ(Texts(*clone), "a b");
  EXPECT_EQ(clone->GetEntry(1).GetRecord(), list.GetEntry(1).GetRecord());
  DeleteObject(clone);
}

TEST(CDictEntryList, RemoveEntryMovesTheLaterEntriesDown) {
  CDictEntryList one(1000, 1001);
  Fill(one, {{"a"}});
  EXPECT_EQ(one.RemoveEntry(0), 1u);
  EXPECT_EQ(one.GetCount(), 0u);

  CDictEntryList two(1000, 1001);
  Fill(two, {{"a"}, {"b"}});
  EXPECT_EQ(two.RemoveEntry(0), 1u);
  EXPECT_EQ(Texts(two), "b");

  CDictEntryList three(1000, 1001);
  Fill(three, {{"a"}, {"b"}, {"c"}});
  EXPECT_EQ(three.RemoveEntry(1), 1u);
  EXPECT_EQ(Texts(three), "a c");
  EXPECT_EQ(three.RemoveEntry(2), 2u);
}

// The emptied entry gets a sense record that keeps the sense values.
TEST(CDictEntryList, ResetEntryGivesTheEntryAFreshSenseRecord) {
  CDictEntryList list(1000, 1001);
  Fill(list, {{"a"}, {"b"}});
  const CDictEntryRef before = list.GetEntry(1);
  list.ResetEntry(1);
  const CDictEntryRef& entry = list.GetEntry(1);
  ASSERT_FALSE(entry.IsEmpty());
  EXPECT_NE(entry.GetRecord(), before.GetRecord());
  EXPECT_EQ(entry.GetSenseChar1(), '*');
  EXPECT_EQ(entry.GetSenseChar2(), '1');
  EXPECT_EQ(entry.GetSenseNumber1(), 0);
  EXPECT_EQ(entry.GetSenseNumber2(), 0);
  EXPECT_EQ(Text(entry.GetSecondText()), "");
  EXPECT_EQ(entry.GetMarkByte(), 0);
  EXPECT_EQ(entry.GetRecord()->m_refCount, 1);
  EXPECT_EQ(Text(before.GetSecondText()), "b");

  list.ResetEntry(9);  // clamped to entry 0
  EXPECT_EQ(list.GetEntry(0).GetSenseChar1(), '*');
  CDictEntryList empty(1000, 1001);
  empty.ResetEntry(0);
  EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CDictEntryList, CopyEntriesShareTheRecords) {
  CDictEntryList list(1000, 1001);
  Fill(list, {{"a"}, {"b"}});
  CEntryList plain(1000, 1001);
  Fill(plain, {{"x"}});
  list.CopyEntriesTo(plain);
  EXPECT_EQ(Texts(plain), "a b");
  EXPECT_EQ(plain.GetEntry(0).GetRecord(), list.GetEntry(0).GetRecord());

  CDictEntryList copy(1000, 1001);
  copy.CopyEntriesFrom(plain);
  EXPECT_EQ(Texts(copy), "a b");
  copy.ClearEntries();
  EXPECT_EQ(copy.GetCount(), 0u);

  // The plain list leaves these to the dictionary list.
  plain.ClearEntries();
  EXPECT_EQ(plain.GetCount(), 2u);
}
