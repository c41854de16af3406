#include "engine/model/EntryListRef.h"

#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"
#include "tests/engine/model/TestEntries.h"

namespace {

// What a handle's list holds, as one text.
std::string Snapshot(const CLexEntryRef& handle) {
  std::string text = std::to_string(handle.GetCount()) + ":";
  for (uint32_t i = 0; i < handle.GetCount(); ++i) {
    const CDictEntryRef& entry = handle.GetEntry(i);
    text += " " + Text(entry.GetFirstText()) + "/" + Text(entry.GetSecondText()) + "/" +
            Text(entry.GetBaseText()) + "/" + std::to_string(entry.GetPartOfSpeech()) + "/" +
            std::to_string(entry.GetMarkByte()) + "/" + std::to_string(entry.GetFirstFlag()) + "/" +
            std::to_string(entry.GetAttributes().GetMask()) + "/" +
            std::to_string(entry.GetFeatureSetC().Get(1)) + "/" +
            std::string(1, entry.GetSenseChar1());
  }
  text += " key " + Text(handle.GetKeyText()) + "/" + Text(handle.GetSecondKeyText());
  text += " positions " + std::to_string(handle.GetPositionCount());
  text += " word " + Text(handle.GetWordText());
  return text;
}

void FillWordList(CWordEntryListRef& handle) {
  handle.AddEntry(MakeEntry("house", 1));
  handle.AddEntry(MakeEntry("run", 3, "phrase"));
  handle.AddEntry(MakeEntry("home", 1, "", "@house"));
  handle.SetEntryMark(1, 1);
  handle.SetKeyText(Pool("key"));
}

}  // namespace

// Every changing operation through a copy leaves the list of the first
// handle as it was.
TEST(CLexEntryRef, ChangeThroughACopyLeavesTheFirstListUnchanged) {
  struct Change {
    const char* name;
    std::function<void(CLexEntryRef&)> apply;
  };
  CWordEntryListRef other(1000, 1001);
  other.AddEntry(MakeEntry("castle"));
  const Change changes[] = {
      {"Reset", [](CLexEntryRef& h) { h.Reset(); }},
      {"RemoveMarkedEntries", [](CLexEntryRef& h) { h.RemoveMarkedEntries(); }},
      {"KeepPos", [](CLexEntryRef& h) { h.KeepPos(1); }},
      {"KeepPosWithAttrs", [](CLexEntryRef& h) { h.KeepPosWithAttrs(1, CAttrBitSet()); }},
      {"MergeFrom", [&](CLexEntryRef& h) { h.MergeFrom(other); }},
      {"MergeUnlessPresent", [&](CLexEntryRef& h) { h.MergeUnlessPresent(other); }},
      {"SetSingleEntry", [](CLexEntryRef& h) { h.SetSingleEntry(Pool("one")); }},
      {"AddEntry", [](CLexEntryRef& h) { h.AddEntry(MakeEntry("new")); }},
      {"SetEntry", [](CLexEntryRef& h) { h.SetEntry(0, MakeEntry("new")); }},
      {"SetEntryFrom", [&](CLexEntryRef& h) { h.SetEntryFrom(1, other, 0); }},
      {"EnsureCount", [](CLexEntryRef& h) { h.EnsureCount(5); }},
      {"SetEntryText", [](CLexEntryRef& h) { h.SetEntryText(0, Pool("new")); }},
      {"SetEntryPos", [](CLexEntryRef& h) { h.SetEntryPos(0, 4); }},
      {"SetEntryFlag", [](CLexEntryRef& h) { h.SetEntryFlag(0, 4); }},
      {"SetEntryFeatures", [](CLexEntryRef& h) { h.SetEntryFeatures(0, CFeatureSet(7)); }},
      {"SetEntryFeature", [](CLexEntryRef& h) { h.SetEntryFeature(0, 1, 7); }},
      {"SetEntryAttributes", [](CLexEntryRef& h) { h.SetEntryAttributes(0, CAttrBitSet(8)); }},
      {"SetEntryBaseText", [](CLexEntryRef& h) { h.SetEntryBaseText(0, Pool("@new")); }},
      {"SetEntryMark", [](CLexEntryRef& h) { h.SetEntryMark(0, 1); }},
      {"SetKeyText", [](CLexEntryRef& h) { h.SetKeyText(Pool("other")); }},
      {"SetSecondKeyText", [](CLexEntryRef& h) { h.SetSecondKeyText(Pool("other")); }},
      {"SetPosition", [](CLexEntryRef& h) { h.SetPosition(1, CEntryPosition()); }},
      {"AddPosition", [](CLexEntryRef& h) { h.AddPosition(CEntryPosition()); }},
      {"SelectByPos", [](CLexEntryRef& h) { h.SelectByPos(1); }},
      {"SelectEntry", [](CLexEntryRef& h) { h.SelectEntry(0); }},
      {"SelectByText", [](CLexEntryRef& h) { h.SelectByText(Pool("house")); }},
      {"SelectByPosAndText", [](CLexEntryRef& h) { h.SelectByPosAndText(Pool("house"), 1); }},
  };
  for (const Change& change : changes) {
    CWordEntryListRef first(1000, 1001);
    FillWordList(first);
    CWordEntryListRef second(first);
    ASSERT_EQ(second.GetList(), first.GetList());
    const std::string before = Snapshot(first);
    change.apply(second);
    EXPECT_NE(Snapshot(second), before) << change.name << " did not change the copy";
    EXPECT_EQ(Snapshot(first), before) << change.name << " showed through the first handle";
    EXPECT_NE(second.GetList(), first.GetList()) << change.name;
    EXPECT_EQ(first.GetList()->m_refCount, 1) << change.name;
  }
}

TEST(CLexEntryRef, DictionaryListOperationsDetachToo) {
  struct Change {
    const char* name;
    std::function<void(CLexEntryRef&)> apply;
  };
  CTranslationRef other(1, 1000, 1001);
  other.AddEntry(MakeEntry("castle"));
  const Change changes[] = {
      {"ClearEntries", [](CLexEntryRef& h) { h.ClearEntries(); }},
      {"CopyEntriesFrom", [&](CLexEntryRef& h) { h.CopyEntriesFrom(other); }},
      {"RemoveEntry", [](CLexEntryRef& h) { h.RemoveEntry(0); }},
      {"ResetEntry", [](CLexEntryRef& h) { h.ResetEntry(0); }},
  };
  for (const Change& change : changes) {
    CTranslationRef first(1, 1000, 1001);
    first.AddEntry(MakeEntry("house"));
    first.AddEntry(MakeEntry("home"));
    CTranslationRef second(first);
    const std::string before = Snapshot(first);
    change.apply(second);
    EXPECT_NE(Snapshot(second), before) << change.name << " did not change the copy";
    EXPECT_EQ(Snapshot(first), before) << change.name << " showed through the first handle";
  }
}

TEST(CLexEntryRef, RemoveMarkedEntriesOfASharedListChangesOnlyThatHandle) {
  CEntryListRef first(1000, 1001);
  first.AddEntry(MakeEntry("a"));
  first.AddEntry(MakeEntry("b"));
  first.SetEntryMark(1, 1);
  CEntryListRef second(first);
  EXPECT_TRUE(second.RemoveMarkedEntries());
  EXPECT_EQ(second.GetCount(), 1u);
  EXPECT_EQ(first.GetCount(), 2u);
  // The records of the unmarked entries stay shared between the lists.
  EXPECT_EQ(second.GetEntry(0).GetRecord(), first.GetEntry(0).GetRecord());
}

TEST(CLexEntryRef, CopyEntriesToDetachesTheOtherHandle) {
  CTranslationRef source(1, 1000, 1001);
  source.AddEntry(MakeEntry("a"));
  CEntryListRef target(1000, 1001);
  target.AddEntry(MakeEntry("x"));
  CEntryListRef targetCopy(target);
  source.CopyEntriesTo(target);
  EXPECT_EQ(Text(target.GetEntryText(0, false)), "a");
  EXPECT_EQ(Text(targetCopy.GetEntryText(0, false)), "x");

  CEntryListRef empty;
  source.CopyEntriesTo(empty);  // the other handle makes its list first
  EXPECT_EQ(empty.GetCount(), 1u);
  EXPECT_EQ(empty.GetLanguage(), 999);
}

// A handle without list answers the list interface's defaults and creates
// its kind's list on the first change.
TEST(CLexEntryRef, EmptyHandleAnswersTheDefaults) {
  CEntryListRef handle;
  struct Case {
    const char* op;
    std::function<std::string(const CLexEntryRef&)> read;
    std::string answer;
  };
  const Case cases[] = {
      {"IsEmpty", [](const CLexEntryRef& h) { return std::to_string(h.IsEmpty()); }, "1"},
      {"GetCount", [](const CLexEntryRef& h) { return std::to_string(h.GetCount()); }, "0"},
      {"GetLanguage", [](const CLexEntryRef& h) { return std::to_string(h.GetLanguage()); }, "999"},
      {"GetTargetLanguage",
       [](const CLexEntryRef& h) { return std::to_string(h.GetTargetLanguage()); }, "999"},
      {"IsEnglish", [](const CLexEntryRef& h) { return std::to_string(h.IsEnglish()); }, "0"},
      {"FindPos", [](const CLexEntryRef& h) { return std::to_string(h.FindPos(1)); }, "0"},
      {"FindFirstNonPhrase",
       [](const CLexEntryRef& h) { return std::to_string(h.FindFirstNonPhrase()); }, "0"},
      {"GetEntryMark", [](const CLexEntryRef& h) { return std::to_string(h.GetEntryMark(0)); },
       "0"},
      {"GetEntryPos", [](const CLexEntryRef& h) { return std::to_string(h.GetEntryPos(0, true)); },
       "0"},
      {"GetEntryFeatures",
       [](const CLexEntryRef& h) { return std::to_string(h.GetEntryFeatures(0).GetBitCount()); },
       "200"},
      {"GetFirstEntryText", [](const CLexEntryRef& h) { return Text(h.GetFirstEntryText()); }, ""},
      {"GetWordText", [](const CLexEntryRef& h) { return Text(h.GetWordText()); }, ""},
      {"GetKeyText", [](const CLexEntryRef& h) { return Text(h.GetKeyText()); }, ""},
      {"GetPosition",
       [](const CLexEntryRef& h) { return std::to_string(h.GetPosition(0).words[0]); }, "0"},
      {"GetWordRecord",
       [](const CLexEntryRef& h) { return std::to_string(h.GetWordRecord().IsEmpty()); }, "1"},
      {"OthersUnclassified",
       [](const CLexEntryRef& h) { return std::to_string(h.OthersUnclassified()); }, "0"},
      {"ExtraQuery1", [](const CLexEntryRef& h) { return std::to_string(h.ExtraQuery1()); }, "0"},
      {"ExtraQuery2", [](const CLexEntryRef& h) { return std::to_string(h.ExtraQuery2()); }, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.read(handle), c.answer) << c.op;
  EXPECT_EQ(&handle.GetEntry(3), &GetEmptyDictEntry());
  EXPECT_TRUE(handle.IsEmpty());

  EXPECT_TRUE(handle.AddEntry(MakeEntry("a")));
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_NE(dynamic_cast<CEntryList*>(handle.GetList()), nullptr);
  EXPECT_EQ(handle.GetLanguage(), 999);
  EXPECT_EQ(handle.GetCount(), 1u);
}

TEST(CLexEntryRef, EachKindCreatesItsList) {
  CEntryListRef plain;
  CTranslationRef translation;
  CKeyedEntryListRef keyed;
  CWordEntryListRef word;
  for (CLexEntryRef* handle :
       {static_cast<CLexEntryRef*>(&plain), static_cast<CLexEntryRef*>(&translation),
        static_cast<CLexEntryRef*>(&keyed), static_cast<CLexEntryRef*>(&word)})
    handle->Detach();
  EXPECT_EQ(typeid(*plain.GetList()), typeid(CEntryList));
  EXPECT_EQ(typeid(*translation.GetList()), typeid(CDictEntryList));
  EXPECT_EQ(typeid(*keyed.GetList()), typeid(CKeyedEntryList));
  EXPECT_EQ(typeid(*word.GetList()), typeid(CWordEntryList));

  CLexEntryRef* clone = word.CloneHandle();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(dynamic_cast<CWordEntryListRef*>(clone), nullptr);
  EXPECT_EQ(clone->GetList(), word.GetList());
  EXPECT_EQ(word.GetList()->m_refCount, 2);
  DeleteObject(clone);
  EXPECT_EQ(word.GetList()->m_refCount, 1);
}

TEST(CLexEntryRef, FailedDetachLeavesTheHandleWithoutList) {
  CEntryListRef first(1000, 1001);
  first.AddEntry(MakeEntry("a"));
  CEntryListRef second(first);
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(second.AddEntry(MakeEntry("b")));
  }
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(first.GetList()->m_refCount, 1);
  EXPECT_EQ(first.GetCount(), 1u);

  {
    CAllocationFailureScope refuse;
    CWordEntryListRef made(1000, 1001);
    EXPECT_TRUE(made.IsEmpty());
    EXPECT_EQ(made.GetError(), kerr::kOutOfMemory);
  }
}

TEST(CLexEntryRef, AssignmentSharesAndReleases) {
  CEntryListRef first(1000, 1001);
  CEntryListRef second(1001, 1000);
  CLexEntryList* old = second.GetList();
  ASSERT_NE(old, nullptr);
  first.SetError(9);
  second = first;
  EXPECT_EQ(second.GetList(), first.GetList());
  EXPECT_EQ(second.GetError(), 9);
  EXPECT_EQ(first.GetList()->m_refCount, 2);
  second = second;
  EXPECT_EQ(first.GetList()->m_refCount, 2);
  second.Release();
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(first.GetList()->m_refCount, 1);
}

TEST(CLexEntryRef, MergeFromWithItselfAppendsEachEntryOnce) {
  CEntryListRef handle(1000, 1001);
  handle.AddEntry(MakeEntry("a"));
  handle.AddEntry(MakeEntry("b"));
  EXPECT_TRUE(handle.MergeFrom(handle));
  EXPECT_EQ(handle.GetCount(), 4u);
  EXPECT_EQ(Text(handle.GetEntryText(3, false)), "b");
}

TEST(CLexEntryRef, SelectByPosThroughTheHandlePicksTheWordRecord) {
  CWordEntryListRef handle(1000, 1001);
  handle.AddEntry(MakeEntry("run", 3));
  handle.AddEntry(MakeEntry("run", 1));
  EXPECT_TRUE(handle.SelectByPos(1));
  EXPECT_TRUE(handle.HasWordRecord());
  EXPECT_EQ(handle.GetWordPos(), 1);
  EXPECT_FALSE(handle.SelectByPos(4));
  EXPECT_EQ(handle.GetWordPos(), 1);
}

TEST(CWordEntryListRef, HasPositionsDoesNotDetach) {
  CWordEntryListRef handle(1000, 1001);
  CWordEntryListRef copy(handle);
  EXPECT_FALSE(handle.HasPositions());
  EXPECT_EQ(handle.GetList(), copy.GetList());
  EXPECT_FALSE(handle.AddPosition(CEntryPosition()));
  EXPECT_TRUE(handle.HasPositions());
  EXPECT_FALSE(copy.HasPositions());
  EXPECT_FALSE(CWordEntryListRef().HasPositions());
}

// The keyed, word and dictionary operations are answered by their own list
// kinds; every other kind gives the interface default.
TEST(CLexEntryRef, EachListKindAnswersItsOwnOperations) {
  struct Case {
    const char* op;
    std::function<std::string(CLexEntryRef&)> run;
    std::string none, plain, dictionary, keyed, word;
  };
  // clang-format off
  const Case cases[] = {
      {"SetKeyText", [](CLexEntryRef& h) { h.SetKeyText(Pool("k")); return Text(h.GetKeyText()); },
       "", "", "", "k", "k"},
      {"SetSecondKeyText", [](CLexEntryRef& h) { h.SetSecondKeyText(Pool("a b")); return std::to_string(h.HasSecondKeyText()); },
       "0", "0", "0", "1", "1"},
      {"AddPosition", [](CLexEntryRef& h) { const bool failed = h.AddPosition(CEntryPosition()); return std::to_string(failed) + "/" + std::to_string(h.GetPositionCount()); },
       "0/0", "0/0", "0/0", "0/1", "0/1"},
      {"OthersUnclassified", [](CLexEntryRef& h) { return std::to_string(h.OthersUnclassified()); },
       "0", "0", "0", "1", "1"},
      {"SelectByPos", [](CLexEntryRef& h) { const bool found = h.SelectByPos(1); return std::to_string(found) + "/" + Text(h.GetWordText()); },
       "0/", "0/", "0/", "0/", "1/house"},
      {"GetEntryKeyText", [](CLexEntryRef& h) { return Text(h.GetEntryKeyText(0)); },
       "", "", "", "", "House"},
      {"GetWordPos", [](CLexEntryRef& h) { h.SelectEntry(1); return std::to_string(h.GetWordPos()); },
       "0", "0", "0", "0", "0"},
      {"ClearEntries", [](CLexEntryRef& h) { h.ClearEntries(); return std::to_string(h.GetCount()); },
       "0", "2", "0", "2", "2"},
      {"RemoveEntry", [](CLexEntryRef& h) { const uint32_t answer = h.RemoveEntry(0); return std::to_string(answer) + "/" + std::to_string(h.GetCount()); },
       "0/0", "0/2", "1/1", "0/2", "0/2"},
      {"ResetEntry", [](CLexEntryRef& h) { h.ResetEntry(0); return std::string(1, h.GetEntry(0).GetSenseChar1()); },
       " ", " ", "*", " ", " "},
      {"ExtraQueries", [](CLexEntryRef& h) { const int32_t first = h.ExtraQuery1(); return std::to_string(first) + std::to_string(h.ExtraQuery2()); },
       "00", "00", "00", "00", "00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CEntryListRef none;
    CEntryListRef plain(1000, 1001);
    CTranslationRef dictionary(1, 1000, 1001);
    CKeyedEntryListRef keyed;
    CWordEntryListRef word(1000, 1001);
    for (CLexEntryRef* handle :
         {static_cast<CLexEntryRef*>(&plain), static_cast<CLexEntryRef*>(&dictionary),
          static_cast<CLexEntryRef*>(&keyed), static_cast<CLexEntryRef*>(&word)}) {
      handle->AddEntry(MakeEntry("house", 1, "", "House"));
      handle->AddEntry(MakeEntry("thing", 0));
    }
    EXPECT_EQ(c.run(none), c.none) << c.op << " without list";
    EXPECT_EQ(c.run(plain), c.plain) << c.op << " on an entry list";
    EXPECT_EQ(c.run(dictionary), c.dictionary) << c.op << " on a dictionary list";
    EXPECT_EQ(c.run(keyed), c.keyed) << c.op << " on a keyed list";
    EXPECT_EQ(c.run(word), c.word) << c.op << " on a word list";
  }
}

TEST(CLexEntryRef, CloneThatCannotCopyItsEntriesFails) {
  CWordEntryListRef first(1000, 1001);
  first.AddEntry(MakeEntry("a"));
  first.AddPosition(CEntryPosition());
  for (long skip : {1L, 2L}) {
    CWordEntryListRef second(first);
    {
      CAllocationFailureScope refuse(skip);
      second.SetKeyText(Pool("k"));
    }
    EXPECT_TRUE(second.IsEmpty()) << skip;
    EXPECT_EQ(second.GetError(), kerr::kOutOfMemory) << skip;
    EXPECT_EQ(first.GetList()->m_refCount, 1) << skip;
    EXPECT_EQ(first.GetCount(), 1u) << skip;
    EXPECT_EQ(first.GetPositionCount(), 1u) << skip;
  }
}
