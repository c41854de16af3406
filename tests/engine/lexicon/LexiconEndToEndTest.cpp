// The lexicon of a direction over the dictionaries the engine loads: a
// writer-made main dictionary paired with a user record dictionary, first
// member of the direction's dictionary list, with the base grammar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/lexicon/PairedDictionary.h"
#include "engine/lexicon/RecordDictionary.h"
#include "tests/engine/lexicon/LexiconTestSupport.h"
#include "tests/engine/lexicon/RecordDictTestTree.h"

namespace {

class LexiconEndToEndTest : public RecordDictTestTree {
protected:
  void SetUp() override {
    RecordDictTestTree::SetUp();
    BuildDictionary("ENGEN",
                    "the\tArticle\t0\tla\n"
                    "cherry\tNoun\t0\tcereza\n"
                    "red\tAdjective\t0\troja\n"
                    "new york\tNoun\t0\tNueva York\n");
    WriteRecordDictionary("ENUSER", "cherry\tNoun\t0\tguinda\n");
    m_main = NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, DataPath("ENGEN"));
    m_user = OpenRecord("ENUSER");
    ASSERT_EQ(m_main->GetError(), 0);
    ASSERT_EQ(m_user->GetError(), 0);
    m_list = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
    ASSERT_TRUE(m_list->AddMember(NewObject<CPairedDictionary>(m_main, m_user),
                                  CPoolString("ENGEN"), kAddAsMain));
    CDirectionLexicon::Create(m_lexicon, &m_files, kLanguageEnglish, kLanguageSpanish, m_list);
  }
  void TearDown() override {
    m_lexicon.Release();
    DeleteObject(m_list);
    DeleteObject(m_user);
    DeleteObject(m_main);
    RecordDictTestTree::TearDown();
  }

  CGrammarFactoryScope m_noFactory{nullptr};
  CLexiconDataFileTable m_files;
  CBlockDictionary* m_main = nullptr;
  CRecordDictionary* m_user = nullptr;
  CDictionaryList* m_list = nullptr;
  CLexiconRef m_lexicon;
};

}  // namespace

TEST_F(LexiconEndToEndTest, ASentencesPiecesBecomeWordsAndTheUserEntryWins) {
  struct Case {
    const char* piece;
    bool atStart;
    const char* description;
    bool unknown;
  };
  for (const Case& c : {Case{"The", true, "Word(Unknown((the, la), 0))", false},
                        Case{"cherry", false, "Word(Unknown((cherry, guinda), 0))", false},
                        Case{"is", false, "Word(Unknown((is, is), 0))", true},
                        Case{"red", false, "Word(Unknown((red, roja), 0))", false}}) {
    const CGrowArray<CWordRef> words = m_lexicon.LookupText(CPoolString(c.piece), c.atStart);
    ASSERT_EQ(words.GetCount(), 1u) << c.piece;
    const CWordRef& word = words.At(0);
    EXPECT_STREQ(word.Describe(false).GetText(), c.description) << c.piece;
    EXPECT_EQ(word.GetWord()->GetReadingCount(), 1u) << c.piece;
    EXPECT_EQ(word.GetSynthAttr(CNodePath(), 60).ToInt() == kRuleTrue, c.unknown) << c.piece;
    EXPECT_STREQ(word.GetSynthAttr(CNodePath(), 61).ToString().GetText(), c.piece);
  }
  // A phrase key of the main dictionary is found whole.
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("New York"), true));
}
