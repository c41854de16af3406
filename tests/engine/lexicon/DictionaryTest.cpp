#include "engine/lexicon/Dictionary.h"

#include <gtest/gtest.h>

#include "engine/base/StringSet.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

using Words = std::vector<std::string>;

TEST(CDictionary, DefaultLookupAnswersAPresentKeyWithItsEntries) {
  CPureDictionary dictionary({"house", "House", "cat"});
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(dictionary.Lookup(CPoolString("HOUSE"), entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"house", "House"}));
  EXPECT_EQ(dictionary.GetError(), 0);
}

TEST(CDictionary, DefaultLookupOfAnAbsentWordDoesNotSeek) {
  CPureDictionary dictionary({"house"});
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  entries.AddEntry(MakeTestEntry("stale"));
  EXPECT_FALSE(dictionary.Lookup(CPoolString("HORSE"), entries));
  EXPECT_EQ(dictionary.containsCalls, 1);
  EXPECT_EQ(dictionary.seekCalls, 0);
  EXPECT_EQ(entries.GetCount(), 0u);  // emptied before asking
  EXPECT_EQ(dictionary.GetError(), 0);
}

TEST(CDictionary, DefaultLookupRefusesWordsThatAreNoKeyForm) {
  // Contains and Seek accept every word; only the exact key check refuses.
  CPureDictionary dictionary({"caf\xE9"});
  dictionary.containsEverything = true;
  for (const char* word : {"cafe", "Caf\xE9", "CAF\xC9"}) {
    CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
    EXPECT_FALSE(dictionary.Lookup(CPoolString(word), entries)) << word;
    EXPECT_EQ(HeadwordsOf(entries), (Words{"caf\xE9"})) << word;  // what Seek gave stays
  }
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(dictionary.Lookup(CPoolString("CAFE"), entries));
}

TEST(CDictionaryCursor, SeekExactEmptiesTheEntriesAfterAMiss) {
  CPureDictionary dictionary({"apple", "pear"});
  CPureCursor cursor(dictionary);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(cursor.SeekExact(entries, CPoolString("PEAR")));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"pear"}));

  // "BANANA" seeks to PEAR, which is not the word.
  EXPECT_FALSE(cursor.SeekExact(entries, CPoolString("BANANA")));
  EXPECT_EQ(entries.GetCount(), 0u);
  // Past the last key Seek itself fails.
  entries.AddEntry(MakeTestEntry("kept"));
  EXPECT_FALSE(cursor.SeekExact(entries, CPoolString("ZEBRA")));
}

TEST(CDictionaryCursor, DefaultsStepAndAnswerNeutrally) {
  CPureDictionary dictionary({"apple", "pear"});
  CPureCursor cursor(dictionary);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(cursor.Seek(entries, CPoolString("APPLE")));
  EXPECT_TRUE(cursor.Forward(entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"pear"}));
  EXPECT_FALSE(cursor.Forward(entries));
  EXPECT_TRUE(cursor.Backward(entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"apple"}));
  EXPECT_TRUE(cursor.Refresh(entries));
  EXPECT_EQ(HeadwordsOf(entries), (Words{"apple"}));
  cursor.Release();
  EXPECT_EQ(cursor.GetOrigin(), 0);
  EXPECT_EQ(cursor.GetError(), 0);
}

TEST(CDictionary, EveryOtherOperationAnswersItsNeutralValue) {
  CPureDictionary dictionary({"house"});
  const CPoolString word("HOUSE");
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);

  EXPECT_TRUE(dictionary.IsWritable());
  EXPECT_TRUE(dictionary.AcceptsNewEntries());
  CTextItemArray forms;
  CTextItem item;
  item.text = CPoolString("kept");
  forms.Append(item);
  EXPECT_FALSE(dictionary.GetWordForms(word, forms));
  EXPECT_EQ(forms.GetCount(), 1u);
  EXPECT_FALSE(dictionary.HasFormIndex());
  EXPECT_TRUE(dictionary.SetOrder(CDictionaryStateArray()));
  EXPECT_EQ(dictionary.GetMainMember(), nullptr);
  EXPECT_EQ(dictionary.GetSeparateMember(), nullptr);
  dictionary.NotifySeparateMember();
  EXPECT_FALSE(dictionary.StoreEntry(entries));
  EXPECT_FALSE(dictionary.DeleteEntry(word));
  EXPECT_EQ(dictionary.NewCursor(), nullptr);
  EXPECT_EQ(dictionary.GetEntryCount(), 0u);
  dictionary.SetEntryCount(12);
  EXPECT_EQ(dictionary.GetEntryCount(), 12u);
  EXPECT_EQ(dictionary.GetCurrentPosition(), 0u);
  EXPECT_TRUE(dictionary.GetKeyAtPosition(0).IsEmpty());
  EXPECT_EQ(dictionary.GetMemberCount(), 0);
  EXPECT_EQ(dictionary.FindMember(CPoolString("house")), -1);
  EXPECT_TRUE(dictionary.GetMemberName(0).IsEmpty());

  const CDictionaryInfo info = dictionary.GetInfo();
  EXPECT_TRUE(info.m_name.IsEmpty());
  EXPECT_TRUE(info.m_description.IsEmpty());
  EXPECT_EQ(info.m_sourceLangId + info.m_targetLangId, 0);
  EXPECT_EQ(info.m_shared + info.m_writable + info.m_journal + info.m_enabled, 0);
  CDictionaryInfoArray infos;
  EXPECT_FALSE(dictionary.CollectInfo(infos));
  EXPECT_EQ(infos.GetCount(), 0u);

  EXPECT_FALSE(dictionary.HasExactHeadword(0, word));
  for (const CLookupPosition& position :
       {dictionary.GetTranslations(0, word), dictionary.GetTranslationsLocked(0, word)}) {
    EXPECT_EQ(position.GetCount(), 0u);
    EXPECT_EQ(
        position.m_leading + position.m_sourceLangId + position.m_targetLangId + position.m_origin,
        0);
  }
  CLookupPosition position;
  const CTextPairItemArray noForms;
  EXPECT_EQ(dictionary.UpdateWordForms(0, word, position, noForms), 0);
  EXPECT_EQ(dictionary.AddWordForms(0, word, position, noForms, noForms), 0);
  EXPECT_EQ(dictionary.ReplaceWordForms(0, word, position, noForms, noForms), 0);
  EXPECT_EQ(dictionary.RemoveWordForms(0, word, noForms), 0);
  EXPECT_EQ(dictionary.RemoveWord(0, word), 0);
  EXPECT_TRUE(dictionary.GetNextHeadword(0, word).IsEmpty());
  EXPECT_TRUE(dictionary.GetPreviousHeadword(0, word).IsEmpty());
  EXPECT_TRUE(dictionary.GetNextHeadwordAll(word).IsEmpty());
  EXPECT_TRUE(dictionary.GetPreviousHeadwordAll(word).IsEmpty());
  uint8_t flag = 7;
  EXPECT_FALSE(dictionary.ContainsKey(word, flag));
  EXPECT_TRUE(dictionary.FindKey(word, flag).IsEmpty());
  EXPECT_TRUE(dictionary.GetNextKey(word, flag).IsEmpty());
  EXPECT_TRUE(dictionary.GetPreviousKey(word, flag).IsEmpty());
  EXPECT_EQ(flag, 7);  // untouched

  // None of the defaults set the error word.
  EXPECT_FALSE(dictionary.HasError());
}

TEST(CDictionary, ErrorWordIsStickyUntilTaken) {
  CPureDictionary dictionary({});
  dictionary.SetError(25);
  EXPECT_TRUE(dictionary.HasError());
  EXPECT_EQ(dictionary.GetError(), 25);
  EXPECT_EQ(dictionary.GetError(), 25);
  EXPECT_EQ(dictionary.TakeError(), 25);
  EXPECT_EQ(dictionary.TakeError(), 0);
  EXPECT_FALSE(dictionary.HasError());
}

TEST(CDictionary, FlagsStartAsBuiltAndAreSetByTheirOwners) {
  CPureDictionary dictionary({}, kLanguageSpanish);
  EXPECT_EQ(dictionary.GetSourceLanguage(), kLanguageSpanish);
  EXPECT_EQ(dictionary.GetTargetLanguage(), kLanguageSpanish);
  EXPECT_EQ(dictionary.IsEnabled(), 1);
  EXPECT_EQ(dictionary.IsInSharedFolder(), 0);
  dictionary.SetEnabled(0);
  dictionary.SetInSharedFolder(1);
  EXPECT_EQ(dictionary.IsEnabled(), 0);
  EXPECT_EQ(dictionary.IsInSharedFolder(), 1);
}

TEST(CDictionary, OwnAbbreviationsNeverReachTheSharedEmptySet) {
  CPureDictionary dictionary({});
  dictionary.Abbreviations().AddList(CPoolString("Dr.|etc."));
  const CStringSet& answered = dictionary.GetAbbreviations();
  EXPECT_EQ(&answered, &GetSharedStringSet());
  EXPECT_FALSE(answered.Contains(CPoolString("Dr.")));
  EXPECT_TRUE(answered.Join().IsEmpty());
  EXPECT_TRUE(dictionary.Abbreviations().Contains(CPoolString("etc.")));
  EXPECT_EQ(dictionary.Abbreviations().GetCapacity(), static_cast<uint32_t>(kLanguageEnglish));
}

}  // namespace
