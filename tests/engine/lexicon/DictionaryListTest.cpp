#include "engine/lexicon/DictionaryList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/lexicon/LexiconErrors.h"
#include "platform/Heap.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

using Words = std::vector<std::string>;
using Tags = std::vector<int32_t>;
using Order = std::vector<std::pair<uint32_t, uint8_t>>;

CDictionaryStateArray StatesOf(const Order& order) {
  CDictionaryStateArray states;
  for (auto [member, enabled] : order)
    states.Append(CDictionaryState{member, enabled});
  return states;
}

class DictionaryListTest : public ::testing::Test {
protected:
  CMemberDictionary* Add(Words headwords, const char* path = "C:\\data\\ESDICT",
                         int32_t flag = kAddAsFurther) {
    auto* member = NewObject<CMemberDictionary>(std::move(headwords));
    EXPECT_TRUE(list.AddMember(member, CPoolString(path), flag));
    return member;
  }

  CTranslationRef NewEntries() { return CTranslationRef(1, kLanguageEnglish, kLanguageSpanish); }

  CDictionaryList list{kLanguageEnglish, kLanguageSpanish};
};

// --- Lookup over in-test members ---

struct LookupCase {
  const char* name;
  bool withOrder;
  Order order;
  uint8_t ownFlags[2];
  int32_t errors[2];
  const char* word;
  bool found;
  Words words;
  Tags tags;
  int32_t listError;
  bool secondAsked;
};

TEST_F(DictionaryListTest, LookupVisitsTheEnabledPlacesInOrder) {
  // clang-format off
  const LookupCase cases[] = {
      // name, with order, order, own flags, errors, word,
      //   found, headwords, tags, list error, member 1 asked
      {"insertion order", false, {}, {1, 1}, {0, 0}, "HOUSE",
       true, {"house", "House"}, {0, 1}, 0, true},
      {"own flag cleared", false, {}, {0, 1}, {0, 0}, "HOUSE",
       true, {"House"}, {1}, 0, true},
      {"member 1 named first", true, {{1, 1}, {0, 1}}, {1, 1}, {0, 0}, "HOUSE",
       true, {"House", "house"}, {1, 0}, 0, true},
      {"state list over own flag", true, {{1, 1}}, {1, 0}, {0, 0}, "HOUSE",
       true, {"House"}, {1}, 0, true},
      {"disabled place", true, {{0, 0}, {1, 1}}, {1, 1}, {0, 0}, "HOUSE",
       true, {"House"}, {1}, 0, true},
      {"error of member 0 stops", false, {}, {1, 1}, {5, 0}, "DOG",
       false, {}, {}, 5, false},
      {"stale error of a disabled member", false, {}, {0, 1}, {7, 0}, "DOG",
       true, {"dog"}, {1}, 0, true},
      {"stale error of a disabled place", true, {{0, 0}, {1, 1}}, {1, 1}, {7, 0}, "DOG",
       true, {"dog"}, {1}, 0, true},
      {"error of a member that found the word", false, {}, {1, 1}, {5, 0}, "HOUSE",
       true, {"house", "House"}, {0, 1}, 0, true},
      {"absent everywhere", false, {}, {1, 1}, {0, 0}, "BIRD",
       false, {}, {}, 0, true},
  };
  // clang-format on
  for (const LookupCase& c : cases) {
    CDictionaryList caseList(kLanguageEnglish, kLanguageSpanish);
    CMemberDictionary* members[2] = {NewObject<CMemberDictionary>(Words{"house", "cat"}),
                                     NewObject<CMemberDictionary>(Words{"House", "dog"})};
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(caseList.AddMember(members[i], CPoolString("M"), kAddAsFurther));
      members[i]->SetEnabled(c.ownFlags[i]);
      members[i]->SetError(c.errors[i]);
    }
    if (c.withOrder) {
      ASSERT_TRUE(caseList.SetOrder(StatesOf(c.order))) << c.name;
    }
    CTranslationRef entries = NewEntries();
    EXPECT_EQ(caseList.Lookup(CPoolString(c.word), entries), c.found) << c.name;
    EXPECT_EQ(HeadwordsOf(entries), c.words) << c.name;
    EXPECT_EQ(TagsOf(entries), c.tags) << c.name;
    EXPECT_EQ(members[1]->lookupCalls > 0, c.secondAsked) << c.name;
    if (c.listError != 0) {
      EXPECT_EQ(members[0]->GetError(), 0) << c.name;  // taken over
      EXPECT_EQ(caseList.TakeError(), c.listError) << c.name;
      EXPECT_EQ(caseList.TakeError(), 0) << c.name;  // answered once
    } else {
      EXPECT_EQ(members[0]->GetError(), c.errors[0]) << c.name;  // left pending
    }
  }
}

TEST_F(DictionaryListTest, TakeErrorAnswersTheListsOwnCodeFirstAndClearsEveryMember) {
  CMemberDictionary* first = Add({"a"});
  CMemberDictionary* second = Add({"b"});
  first->SetError(0);
  second->SetError(9);
  EXPECT_TRUE(list.HasError());
  EXPECT_EQ(list.GetError(), 9);
  list.SetError(4);
  EXPECT_EQ(list.GetError(), 4);
  EXPECT_EQ(list.TakeError(), 4);
  EXPECT_FALSE(second->HasError());
  EXPECT_FALSE(list.HasError());
  EXPECT_EQ(list.TakeError(), 0);
}

TEST_F(DictionaryListTest, FindLongestPrefixTakesOnlyTheLongestMembers) {
  Add({"house"});
  Add({"houseboat"});
  Add({"houseboat"});
  list.GetMember(2)->SetEnabled(0);
  CTranslationRef entries = NewEntries();
  entries.AddEntry(MakeTestEntry("stale"));
  uint32_t length = 0;
  EXPECT_TRUE(list.FindLongestPrefix(CPoolString("HOUSEBOATS"), length, entries));
  EXPECT_EQ(length, 9u);
  EXPECT_EQ(HeadwordsOf(entries), (Words{"houseboat"}));
  EXPECT_EQ(TagsOf(entries), (Tags{1}));

  length = 7;
  EXPECT_FALSE(list.FindLongestPrefix(CPoolString("MOUSE"), length, entries));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(entries.GetCount(), 0u);
}

TEST_F(DictionaryListTest, SeekTakesTheMembersWhoseKeySharesTheLongestBeginning) {
  Add({"cart"});
  Add({"cat"});
  Add({"carton"});
  CTranslationRef entries = NewEntries();
  EXPECT_TRUE(list.Seek(CPoolString("CAR"), entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"cart", "carton"}));
  EXPECT_EQ(TagsOf(entries), (Tags{0, 2}));
}

TEST_F(DictionaryListTest, SeekWithoutSharedBeginningTakesTheKeyOfTheFirstPlaceThatFoundOne) {
  Add({});  // finds nothing
  Add({"bat"});
  Add({"cat"});
  Add({"bat", "Bat"});
  CTranslationRef entries = NewEntries();
  entries.AddEntry(MakeTestEntry("kept"));  // Seek appends
  EXPECT_TRUE(list.Seek(CPoolString("AAA"), entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"kept", "bat", "bat", "Bat"}));
  EXPECT_EQ(TagsOf(entries), (Tags{-1, 1, 3, 3}));

  // With member 2 named first, its key is the reference.
  ASSERT_TRUE(list.SetOrder(StatesOf({{2, 1}, {1, 1}, {3, 1}})));
  CTranslationRef second = NewEntries();
  EXPECT_TRUE(list.Seek(CPoolString("AAA"), second));
  EXPECT_EQ(HeadwordsOf(second), (Words{"cat"}));
}

TEST_F(DictionaryListTest, AListWithoutMembersAnswersNothing) {
  CTranslationRef entries = NewEntries();
  uint32_t length = 3;
  EXPECT_FALSE(list.Lookup(CPoolString("A"), entries));
  EXPECT_FALSE(list.Contains(CPoolString("A")));
  EXPECT_FALSE(list.FindLongestPrefix(CPoolString("A"), length, entries));
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(list.Seek(CPoolString("A"), entries));
  entries.AddEntry(MakeTestEntry("kept"));
  EXPECT_TRUE(list.Seek(CPoolString("A"), entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"kept"}));
  EXPECT_FALSE(list.GetNeighbour(1, 0, entries));
  EXPECT_EQ(entries.GetCount(), 0u);
  EXPECT_EQ(list.GetMemberCount(), 0);
  EXPECT_EQ(list.GetMainMember(), nullptr);
  EXPECT_TRUE(list.HasFormIndex());
  EXPECT_FALSE(list.IsWritable());
  EXPECT_FALSE(list.StoreEntry(entries));
  EXPECT_EQ(list.GetError(), 0);
}

TEST_F(DictionaryListTest, ContainsAsksOnlyEnabledPlaces) {
  Add({"cat"});
  Add({"dog"});
  EXPECT_TRUE(list.Contains(CPoolString("DOG")));
  ASSERT_TRUE(list.SetOrder(StatesOf({{0, 1}, {1, 0}})));
  EXPECT_FALSE(list.Contains(CPoolString("DOG")));
  EXPECT_TRUE(list.Contains(CPoolString("CAT")));
}

TEST_F(DictionaryListTest, GetNeighbourAsksMemberZeroWhateverTheOrder) {
  CMemberDictionary* first = Add({"apple", "pear"});
  Add({"banana"});
  ASSERT_TRUE(list.SetOrder(StatesOf({{1, 1}})));
  CTranslationRef entries = NewEntries();
  entries.AddEntry(MakeTestEntry("apple"));
  EXPECT_TRUE(list.GetNeighbour(1, 0, entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"pear"}));
  first->SetError(30);
  EXPECT_FALSE(list.GetNeighbour(1, 0, entries));
  EXPECT_EQ(entries.GetCount(), 0u);
  EXPECT_EQ(first->GetError(), 0);
  EXPECT_EQ(list.TakeError(), 30);
}

TEST_F(DictionaryListTest, GetWordFormsJoinsTheEnabledMembersAndStopsAtAnAskedError) {
  CMemberDictionary* first = Add({});
  CMemberDictionary* second = Add({});
  CMemberDictionary* third = Add({});
  first->wordForms = {"ran"};
  third->wordForms = {"runs", "running"};
  second->SetError(8);
  second->SetEnabled(0);  // a stale error of a member not asked

  CTextItemArray forms;
  CTextItem item;
  item.text = CPoolString("kept");
  forms.Append(item);
  EXPECT_TRUE(list.GetWordForms(CPoolString("RUN"), forms));
  ASSERT_EQ(forms.GetCount(), 4u);
  EXPECT_STREQ(forms.At(0).text.GetText(), "kept");
  EXPECT_STREQ(forms.At(1).text.GetText(), "ran");
  EXPECT_STREQ(forms.At(3).text.GetText(), "running");
  EXPECT_EQ(list.GetError(), 8);  // the member's own, still pending
  EXPECT_EQ(second->GetError(), 8);

  second->SetEnabled(1);
  CTextItemArray more;
  EXPECT_FALSE(list.GetWordForms(CPoolString("RUN"), more));
  EXPECT_EQ(more.GetCount(), 1u);  // what came before the error stays
  EXPECT_EQ(second->GetError(), 0);
  EXPECT_EQ(list.TakeError(), 8);
}

TEST_F(DictionaryListTest, HasFormIndexNeedsEveryEnabledMember) {
  CMemberDictionary* first = Add({});
  CMemberDictionary* second = Add({});
  EXPECT_TRUE(list.HasFormIndex());
  second->hasFormIndex = false;
  EXPECT_FALSE(list.HasFormIndex());
  second->SetEnabled(0);
  EXPECT_TRUE(list.HasFormIndex());
  first->hasFormIndex = false;
  EXPECT_FALSE(list.HasFormIndex());
}

TEST_F(DictionaryListTest, KeyMergesKeepTheBestNonEmptyAnswer) {
  CMemberDictionary* members[3] = {Add({}), Add({}), Add({})};
  members[0]->nextAnswer = "kilo";
  members[0]->keyFlag = 0;
  members[1]->nextAnswer = "";
  members[2]->nextAnswer = "kettle";
  members[2]->keyFlag = 1;
  EXPECT_STREQ(list.GetNextHeadwordAll(CPoolString("k")).GetText(), "kettle");
  EXPECT_STREQ(list.GetPreviousHeadwordAll(CPoolString("k")).GetText(), "kilo");
  uint8_t flag = 9;
  EXPECT_STREQ(list.GetNextKey(CPoolString("K"), flag).GetText(), "kettle");
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(list.GetPreviousKey(CPoolString("K"), flag).GetText(), "kilo");
  EXPECT_EQ(flag, 0);

  // Ties keep the earlier place; a disabled place is not asked.
  members[2]->nextAnswer = "kilo";
  members[2]->keyFlag = 1;
  EXPECT_STREQ(list.GetNextKey(CPoolString("K"), flag).GetText(), "kilo");
  EXPECT_EQ(flag, 0);
  ASSERT_TRUE(list.SetOrder(StatesOf({{0, 0}, {1, 1}, {2, 1}})));
  EXPECT_STREQ(list.GetNextKey(CPoolString("K"), flag).GetText(), "kilo");
  EXPECT_EQ(flag, 1);
  members[2]->nextAnswer = "";
  flag = 9;
  EXPECT_TRUE(list.GetNextKey(CPoolString("K"), flag).IsEmpty());
}

TEST_F(DictionaryListTest, FindKeyAnswersTheWordTheKeyBeforeOrTheKeyAfter) {
  CMemberDictionary* member = Add({});
  member->nextAnswer = "KETTLE";
  uint8_t flag = 0;
  EXPECT_STREQ(list.FindKey(CPoolString("KILO"), flag).GetText(), "KETTLE");
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(list.ContainsKey(CPoolString("KILO"), flag));
}

TEST_F(DictionaryListTest, MembersAreNamedByTheirFileName) {
  Add({}, "C:\\data\\ESGEN");
  Add({}, "GE");
  Add({}, "Storage:ESUSER");
  EXPECT_EQ(list.FindMember(CPoolString("ESGEN")), 0);
  EXPECT_EQ(list.FindMember(CPoolString("esgen")), -1);  // exact
  EXPECT_EQ(list.FindMember(CPoolString("GE")), -1);     // too short to ask
  EXPECT_STREQ(list.GetMemberName(1).GetText(), "GE");
  EXPECT_EQ(list.FindMember(CPoolString("ESUSER")), 2);
  EXPECT_TRUE(list.GetMemberName(3).IsEmpty());
  EXPECT_TRUE(list.GetMemberName(-1).IsEmpty());
}

TEST_F(DictionaryListTest, TheFiftyFirstMemberIsRefused) {
  for (uint32_t i = 0; i < kMaxDictionaryMembers; ++i)
    Add({});
  const uint32_t changes = list.GetChangeCount();
  auto* extra = NewObject<CMemberDictionary>(Words{});
  EXPECT_FALSE(list.AddMember(extra, CPoolString("X"), kAddAsFurther));
  EXPECT_EQ(list.GetMemberCount(), kMaxDictionaryMembers);
  EXPECT_EQ(list.GetChangeCount(), changes);
  DeleteObject(extra);  // a refused dictionary stays the caller's
}

TEST_F(DictionaryListTest, AMemberWithAnErrorOrNoneAtAllIsRefused) {
  auto* failed = NewObject<CMemberDictionary>(Words{});
  failed->SetError(25);
  EXPECT_FALSE(list.AddMember(failed, CPoolString("X"), kAddAsFurther));
  EXPECT_FALSE(list.AddMember(nullptr, CPoolString("X"), kAddAsFurther));
  EXPECT_EQ(list.GetMemberCount(), 0);
  DeleteObject(failed);
}

TEST_F(DictionaryListTest, MainAndSeparateMembers) {
  Add({}, "X", kAddAsMainMode1);
  CMemberDictionary* main = Add({}, "Y", kAddAsMain);
  EXPECT_EQ(list.GetMainMember(), main);
  EXPECT_FALSE(list.AcceptsNewEntries());

  CMemberDictionary separate;
  EXPECT_TRUE(list.AddMember(&separate, CPoolString("S"), kAddAsSeparate));
  EXPECT_EQ(list.GetSeparateMember(), &separate);
  EXPECT_EQ(separate.IsEnabled(), 0);
  EXPECT_EQ(list.GetMemberCount(), 2);  // not a member
  EXPECT_TRUE(list.AcceptsNewEntries());
  separate.SetWritable(false);
  EXPECT_FALSE(list.AcceptsNewEntries());
  EXPECT_TRUE(list.AddMember(nullptr, CPoolString(), kAddAsSeparate));  // dropped, not deleted
}

TEST_F(DictionaryListTest, IsWritableAsksWhetherSomeMemberIsWritable) {
  CMemberDictionary* first = Add({});
  CMemberDictionary* second = Add({});
  first->SetWritable(false);
  second->SetWritable(false);
  EXPECT_FALSE(list.IsWritable());
  second->SetWritable(true);
  second->SetEnabled(0);
  EXPECT_TRUE(list.IsWritable());
  first->SetEnabled(1);
  second->SetWritable(false);
  EXPECT_FALSE(list.IsWritable());
}

TEST_F(DictionaryListTest, TheMergedSetJoinsTheEnabledMembers) {
  auto* first = NewObject<CMemberDictionary>(Words{});
  first->Abbreviations().AddList(CPoolString("Dr.|Mr."));
  auto* second = NewObject<CMemberDictionary>(Words{});
  second->Abbreviations().AddList(CPoolString("Mr.|etc."));
  ASSERT_TRUE(list.AddMember(first, CPoolString("A"), kAddAsMain));
  EXPECT_STREQ(list.GetAbbreviations().Join().GetText(), "Dr.|Mr.");
  ASSERT_TRUE(list.AddMember(second, CPoolString("B"), kAddAsFurther));
  const CStringSet& merged = list.GetAbbreviations();
  for (const char* word : {"Dr.", "Mr.", "etc."})
    EXPECT_TRUE(merged.Contains(CPoolString(word))) << word;

  ASSERT_TRUE(list.SetOrder(StatesOf({{1, 1}, {0, 0}})));
  EXPECT_FALSE(merged.Contains(CPoolString("Dr.")));
  EXPECT_TRUE(merged.Contains(CPoolString("etc.")));

  // Another abbreviation of a member reaches the set after an edit that
  // the member answered 0.
  second->Abbreviations().Add(CPoolString("p."));
  CTextPairItemArray noForms;
  EXPECT_EQ(list.RemoveWordForms(1, CPoolString("A"), noForms), 0);
  EXPECT_TRUE(merged.Contains(CPoolString("p.")));
}

struct OrderCase {
  const char* name;
  Order next;
  bool accepted;
  bool changes;
  Words found;  // Lookup of "CAT" afterwards
};

TEST_F(DictionaryListTest, SetOrderReplacesTheStateListUnlessItIsTheSame) {
  const OrderCase cases[] = {
      {"the same", {{2, 1}, {0, 1}}, true, false, {"Cat", "cat"}},
      {"a prefix", {{2, 1}}, true, true, {"Cat"}},
      {"a longer list", {{2, 1}, {0, 1}, {1, 1}}, true, true, {"Cat", "cat", "CAT"}},
      {"an enabled byte", {{2, 0}, {0, 1}}, true, true, {"cat"}},
      {"an index past the members", {{0, 1}, {3, 1}}, false, false, {"Cat", "cat"}},
      {"empty: insertion order under own flags", {}, true, true, {"cat", "Cat"}},
  };
  for (const OrderCase& c : cases) {
    CDictionaryList caseList(kLanguageEnglish, kLanguageSpanish);
    CMemberDictionary* members[3] = {NewObject<CMemberDictionary>(Words{"cat"}),
                                     NewObject<CMemberDictionary>(Words{"CAT"}),
                                     NewObject<CMemberDictionary>(Words{"Cat"})};
    for (CMemberDictionary* member : members)
      ASSERT_TRUE(caseList.AddMember(member, CPoolString("M"), kAddAsFurther));
    members[1]->SetEnabled(0);
    ASSERT_TRUE(caseList.SetOrder(StatesOf({{2, 1}, {0, 1}})));
    // Seen only by a rebuild, which every changed order asks for.
    members[0]->Abbreviations().Add(CPoolString("new."));
    members[2]->Abbreviations().Add(CPoolString("new."));
    const uint32_t changes = caseList.GetChangeCount();

    EXPECT_EQ(caseList.SetOrder(StatesOf(c.next)), c.accepted) << c.name;
    EXPECT_EQ(caseList.GetChangeCount() != changes, c.changes) << c.name;
    EXPECT_EQ(caseList.GetAbbreviations().Contains(CPoolString("new.")), c.changes) << c.name;
    CTranslationRef entries = NewEntries();
    caseList.Lookup(CPoolString("CAT"), entries);
    EXPECT_EQ(HeadwordsOf(entries), c.found) << c.name;
  }
}

TEST_F(DictionaryListTest, MemberEditsOutOfRangeAnswerIndexRange) {
  CMemberDictionary* member = Add({});
  const CPoolString word("A");
  CLookupPosition position;
  const CTextPairItemArray forms;
  for (int32_t index : {-1, 1, 50}) {
    EXPECT_EQ(list.UpdateWordForms(index, word, position, forms), kerr::kIndexRange) << index;
    EXPECT_EQ(list.AddWordForms(index, word, position, forms, forms), kerr::kIndexRange);
    EXPECT_EQ(list.ReplaceWordForms(index, word, position, forms, forms), kerr::kIndexRange);
    EXPECT_EQ(list.RemoveWordForms(index, word, forms), kerr::kIndexRange);
    EXPECT_EQ(list.RemoveWord(index, word), kerr::kIndexRange);
    EXPECT_FALSE(list.HasExactHeadword(index, word));
    EXPECT_EQ(list.GetTranslations(index, word).GetCount(), 0u);
    EXPECT_EQ(list.GetTranslationsLocked(index, word).GetCount(), 0u);
    EXPECT_TRUE(list.GetNextHeadword(index, word).IsEmpty());
    EXPECT_TRUE(list.GetPreviousHeadword(index, word).IsEmpty());
  }
  EXPECT_EQ(member->lastMember, -1);
}

TEST_F(DictionaryListTest, AMemberEditAnsweredZeroRaisesTheChangeCount) {
  Add({});
  CMemberDictionary* second = Add({});
  const uint32_t start = list.GetChangeCount();
  EXPECT_EQ(list.RemoveWord(1, CPoolString("A")), 0);
  EXPECT_EQ(second->lastMember, 1);  // the index goes along
  EXPECT_EQ(list.GetChangeCount(), start + 1);
  second->editStatus = -1;
  EXPECT_EQ(list.RemoveWord(1, CPoolString("A")), -1);
  EXPECT_EQ(list.GetChangeCount(), start + 1);
  CLookupPosition position;
  const CTextPairItemArray forms;
  second->editStatus = 0;
  EXPECT_EQ(list.AddWordForms(1, CPoolString("A"), position, forms, forms), 0);  // base answer
  EXPECT_EQ(list.GetChangeCount(), start + 2);
}

TEST_F(DictionaryListTest, CollectInfoDescribesEveryMember) {
  CMemberDictionary* first = Add({});
  first->name = "one";
  CMemberDictionary* second = Add({});
  second->name = "two";
  second->SetEnabled(0);
  ASSERT_TRUE(list.SetOrder(StatesOf({{0, 1}})));
  CDictionaryInfoArray infos;
  EXPECT_TRUE(list.CollectInfo(infos));
  ASSERT_EQ(infos.GetCount(), 2u);
  EXPECT_STREQ(infos.At(1).m_name.GetText(), "two");
  EXPECT_EQ(infos.At(1).m_enabled, 0);
  EXPECT_TRUE(list.GetInfo().m_name.IsEmpty());
}

TEST_F(DictionaryListTest, TheCursorBrowsesNothing) {
  Add({"cat"});
  CDictionaryCursor* cursor = list.NewCursor();
  ASSERT_NE(cursor, nullptr);
  CTranslationRef entries = NewEntries();
  entries.AddEntry(MakeTestEntry("kept"));
  EXPECT_FALSE(cursor->Seek(entries, CPoolString("CAT")));
  EXPECT_FALSE(cursor->SeekExact(entries, CPoolString("CAT")));
  EXPECT_FALSE(cursor->Next(entries));
  EXPECT_FALSE(cursor->Previous(entries));
  EXPECT_EQ(entries.GetCount(), 1u);
  EXPECT_FALSE(cursor->ReadCurrent(entries));
  EXPECT_EQ(entries.GetCount(), 0u);
  DeleteObject(cursor);
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(list.NewCursor(), nullptr);
  }
}

TEST_F(DictionaryListTest, AWorkingListThatCannotBeMadeFailsTheLookup) {
  Add({"cat"});
  CTranslationRef entries = NewEntries();
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(list.Lookup(CPoolString("CAT"), entries));
    EXPECT_FALSE(list.Seek(CPoolString("CAT"), entries));
  }
  EXPECT_EQ(list.TakeError(), klex::kNoWorkingList);
}

TEST_F(DictionaryListTest, AddingAMemberRaisesTheChangeCount) {
  const uint32_t start = list.GetChangeCount();
  Add({});
  EXPECT_EQ(list.GetChangeCount(), start + 1);
  EXPECT_EQ(list.GetAddFlag(0), kAddAsFurther);
}

}  // namespace
