#include "engine/lexicon/PairedDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordDictionary.h"
#include "tests/engine/lexicon/RecordDictTestTree.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

// A written main dictionary (apple, Apple, cherry, new york) and a user
// dictionary (banana, cherry, date, new york) joined.
class PairedDictionaryTest : public RecordDictTestTree {
protected:
  void SetUp() override {
    RecordDictTestTree::SetUp();
    BuildDictionary("ENGEN",
                    "%abbreviations\tetc.\napple\tNoun\t0\tmanzana\nApple\tNoun\t0\tApple Inc.\n"
                    "cherry\tNoun\t0\tcereza\nnew york\tNoun\t0\tNueva York\n"
                    "%form\tcherries\tcherry\t2\t1\n");
    WriteRecordDictionary("ENUSER",
                          "banana\tNoun\t0\tbanana user\ncherry\tNoun\t0\tcherry user\n"
                          "date\tNoun\t0\tdate user\nnew york\tNoun\t0\tNY user\n"
                          "abbr.\tNoun\t0\tabreviatura\n");
    m_main = NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, DataPath("ENGEN"));
    m_user = OpenRecord("ENUSER");
    ASSERT_EQ(m_main->GetError(), 0);
    ASSERT_EQ(m_user->GetError(), 0);
    m_paired = NewObject<CPairedDictionary>(m_main, m_user);
  }
  void TearDown() override {
    DeleteObject(m_paired);
    DeleteObject(m_user);
    DeleteObject(m_main);
    RecordDictTestTree::TearDown();
  }

  CTranslationRef List() const { return CTranslationRef(1, kLanguageEnglish, kLanguageSpanish); }

  CBlockDictionary* m_main = nullptr;
  CRecordDictionary* m_user = nullptr;
  CPairedDictionary* m_paired = nullptr;
};

TEST_F(PairedDictionaryTest, TheUserMemberAnswersFirstAndHidesTheMain) {
  CTranslationRef entries = List();
  ASSERT_TRUE(m_paired->Lookup("CHERRY", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"cherry user"}));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kUser);
  ASSERT_TRUE(m_paired->Lookup("APPLE", entries));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kMain);
  EXPECT_FALSE(m_paired->Lookup("FIG", entries));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kNone);

  struct Case {
    const char* word;
    int32_t origin;
    const char* translation;
  };
  for (const Case& c : {Case{"apple", 3, "manzana"}, Case{"cherry", 2, "cherry user"},
                        Case{"banana", 1, "banana user"}}) {
    const CLookupPosition position = m_paired->GetTranslations(0, c.word);
    EXPECT_EQ(position.m_origin, c.origin) << c.word;
    ASSERT_EQ(position.GetCount(), 1u) << c.word;
    EXPECT_STREQ(position.At(0).GetRecord()->GetSecondString().GetText(), c.translation);
  }
  EXPECT_EQ(m_paired->GetTranslations(0, "fig").m_origin, 0);

  uint8_t main = 9;
  EXPECT_TRUE(m_paired->ContainsKey("cherries", main));
  EXPECT_EQ(main, 0);
  EXPECT_TRUE(m_paired->ContainsKey("date", main));
  EXPECT_EQ(main, 1);
  EXPECT_TRUE(m_paired->Contains("DATE"));
  EXPECT_TRUE(m_paired->GetAbbreviations().Contains("etc."));
  EXPECT_TRUE(m_paired->GetAbbreviations().Contains("ABBR."));
}

TEST_F(PairedDictionaryTest, NearestAnswersWinAndTiesGoToTheUser) {
  CTranslationRef entries = List();
  uint32_t length = 0;
  ASSERT_TRUE(m_paired->FindLongestPrefix("NEW YORK CITY", length, entries));
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"NY user"}));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kUser);
  ASSERT_TRUE(m_paired->FindLongestPrefix("APPLE PIE", length, entries));
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kMain);

  // AZ: the user's BANANA lies between the word and the main CHERRY.
  ASSERT_TRUE(m_paired->Seek("AZ", entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  ASSERT_TRUE(m_paired->Seek("APPLE", entries));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kMain);
  // CHERRX: both land on CHERRY, which the user overrides.
  ASSERT_TRUE(m_paired->Seek("CHERRX", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"cherry user"}));

  // Headwords from the word: the nearer answer, the user's on a tie.
  EXPECT_STREQ(m_paired->GetNextHeadwordAll("banana").GetText(), "cherry");
  EXPECT_STREQ(m_paired->GetNextHeadwordAll("cherry").GetText(), "date");
  EXPECT_STREQ(m_paired->GetNextHeadword(0, "apple").GetText(), "banana");
  EXPECT_STREQ(m_paired->GetNextHeadword(0, "Apple").GetText(), "banana");
  EXPECT_STREQ(m_paired->GetPreviousHeadword(0, "date").GetText(), "cherry");
  EXPECT_STREQ(m_paired->GetPreviousHeadword(0, "banana").GetText(), "apple");
  EXPECT_STREQ(m_paired->GetNextHeadword(0, "new york").GetText(), "");

  uint8_t main = 9;
  EXPECT_STREQ(m_paired->GetNextKey("cherrie", main).GetText(), "CHERRIES");
  EXPECT_EQ(main, 0);
  EXPECT_STREQ(m_paired->GetNextKey("cherry", main).GetText(), "DATE");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(m_paired->GetPreviousKey("banana", main).GetText(), "APPLE");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(m_paired->FindKey("date", main).GetText(), "date");
}

TEST_F(PairedDictionaryTest, TheCursorWalksBothMembersAsOneSequence) {
  CDictionaryCursor* cursor = m_paired->NewCursor();
  ASSERT_NE(cursor, nullptr);
  CTranslationRef entries = List();
  ASSERT_TRUE(cursor->Seek(entries, "APPLE"));
  std::vector<std::string> walked = {HeadwordsOf(entries)[0]};
  std::vector<int32_t> origins = {cursor->GetOrigin()};
  while (cursor->Next(entries)) {
    walked.push_back(HeadwordsOf(entries)[0]);
    origins.push_back(cursor->GetOrigin());
  }
  EXPECT_EQ(cursor->GetError(), 0);
  EXPECT_EQ(walked, (std::vector<std::string>{"apple", "banana", "cherry", "date", "new york"}));
  EXPECT_EQ(origins, (std::vector<int32_t>{0, 1, 2, 1, 2}));

  ASSERT_TRUE(cursor->Seek(entries, "DATE"));
  ASSERT_TRUE(cursor->Previous(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"cherry"}));
  EXPECT_EQ(cursor->GetOrigin(), 2);
  ASSERT_TRUE(cursor->Previous(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  ASSERT_TRUE(cursor->Previous(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apple", "Apple"}));
  EXPECT_EQ(cursor->GetOrigin(), 0);

  // Forward passes the main-only keys; from the last user key it stays.
  ASSERT_TRUE(cursor->Seek(entries, "APPLE"));
  ASSERT_TRUE(cursor->Forward(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  ASSERT_TRUE(cursor->Seek(entries, "NEW YORK"));
  EXPECT_FALSE(cursor->Forward(entries));
  ASSERT_TRUE(cursor->ReadCurrent(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"new york"}));
  DeleteObject(cursor);
}

TEST_F(PairedDictionaryTest, EditsGoToTheUserMemberOnly) {
  const uint32_t userKeys = m_user->GetEntryCount();
  // A main-only word: main records, nothing stored, nothing locked.
  CLookupPosition position = m_paired->GetTranslationsLocked(0, "apple");
  EXPECT_EQ(position.m_origin, 3);
  ASSERT_EQ(position.GetCount(), 1u);
  EXPECT_EQ(m_user->GetEntryCount(), userKeys);
  CTranslationRef entries = List();
  ASSERT_TRUE(m_paired->Lookup("APPLE", entries));
  EXPECT_EQ(m_paired->GetAnsweringMember(), CPairedDictionary::kMain);
  EXPECT_EQ(m_paired->GetTranslationsLocked(0, "cherry").m_origin, 2);
  m_user->ReleaseRecordLock();

  // A user entry for apple carries the main records of Apple.
  CTextPairItemArray none;
  EXPECT_EQ(m_paired->AddWordForms(0, "apple", position, none, none), 0);
  ASSERT_EQ(position.GetCount(), 2u);
  EXPECT_STREQ(position.At(0).GetRecord()->GetSecondString().GetText(), "Apple Inc.");

  CTranslationRef fig = MakeList({{"fig", "higo"}, {"e.g.", "p. ej."}});
  ASSERT_TRUE(m_paired->StoreEntry(fig));
  EXPECT_TRUE(m_user->Contains("FIG"));
  EXPECT_EQ(m_paired->RemoveWord(0, "cherry"), 0);
  ASSERT_TRUE(m_paired->Lookup("CHERRY", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"cereza"}));
  EXPECT_EQ(m_paired->GetTranslations(0, "cherry").m_origin, 3);
  EXPECT_FALSE(m_paired->DeleteEntry("APPLE"));  // the main member is never written
  EXPECT_TRUE(m_paired->Lookup("APPLE", entries));
}

TEST_F(PairedDictionaryTest, TakeErrorAnswersAMemberErrorOnce) {
  m_user->SetError(5);
  EXPECT_TRUE(m_paired->HasError());
  EXPECT_EQ(m_paired->GetError(), 5);
  CTranslationRef entries = List();
  EXPECT_FALSE(m_paired->Seek("APPLE", entries));
  EXPECT_EQ(m_paired->TakeError(), 5);
  EXPECT_EQ(m_paired->TakeError(), 0);
  EXPECT_FALSE(m_paired->HasError());
  EXPECT_TRUE(m_paired->Seek("APPLE", entries));
}

}  // namespace
