#include "engine/model/Lexicon.h"

#include <gtest/gtest.h>

#include "engine/base/EngineAlloc.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/model/TestLexicon.h"

namespace {

// A lexicon that notes what it sees while it looks a word up.
class CWatchingLexicon : public CLexicon {
public:
  CWatchingLexicon() : CLexicon(kLanguageEnglish, kLanguageSpanish) {}
  CWordRef LookupWord(const CPoolString& word, bool atSentenceStart, CDefEntryListRef*) override {
    m_activeDuringLookup = IsLookupActive();
    m_errorDuringLookup = m_error;
    m_atSentenceStart = atSentenceStart;
    m_error = 25;
    CWordRef result;
    result.SetLiteral(word, 1, false, CPoolString(), m_language, m_otherLanguage);
    return result;
  }
  bool LookupEntries(const CPoolString&, bool, uint8_t partOfSpeech) override {
    m_errorDuringLookup = m_error;
    return partOfSpeech == 3;
  }
  ~CWatchingLexicon() override { ++s_destroyed; }

  bool m_activeDuringLookup = false;
  int32_t m_errorDuringLookup = -1;
  bool m_atSentenceStart = false;
  static int s_destroyed;
};

int CWatchingLexicon::s_destroyed = 0;

}  // namespace

TEST(CLexiconRef, EmptyHandleAnswersAsForAnUnknownWord) {
  const CLexiconRef empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetLanguage(), kLanguageNone);
  EXPECT_EQ(empty.GetOtherLanguage(), kLanguageNone);
  EXPECT_TRUE(empty.LookupWord(CPoolString("cat")).IsEmpty());
  EXPECT_FALSE(empty.FindEntries(CPoolString("cat")));
  EXPECT_TRUE(empty.GetGrammar().IsEmpty());
  CPoolString word("wash oneself");
  EXPECT_FALSE(empty.StripReflexive(word));
  EXPECT_EQ(GuessWordClass(empty, CPoolString("gato"), 1, 0), 0);

  CWordEntryListRef entries;
  entries.SetError(3000);
  EXPECT_FALSE(CLexicon::LookupHeadword(empty, CPoolString("gato"), entries, false));
  EXPECT_EQ(entries.GetError(), 0);
}

TEST(CLexiconRef, LookupClearsTheErrorWordAndRaisesTheActiveFlag) {
  CWatchingLexicon* lexicon = NewObject<CWatchingLexicon>();
  const CLexiconRef handle(lexicon);
  lexicon->SetError(3000);
  EXPECT_FALSE(IsLookupActive());
  const CWordRef word = handle.LookupWord(CPoolString("cat"));
  EXPECT_FALSE(IsLookupActive());
  EXPECT_TRUE(lexicon->m_activeDuringLookup);
  EXPECT_EQ(lexicon->m_errorDuringLookup, 0);
  EXPECT_FALSE(lexicon->m_atSentenceStart);
  EXPECT_STREQ(word.Describe(false).GetText(), "Word(Unknown((cat, cat), 0))");
  EXPECT_EQ(lexicon->GetError(), 25);  // the lexicon's own word stays for its owner

  EXPECT_TRUE(handle.FindEntries(CPoolString("run"), false, 3));
  EXPECT_EQ(lexicon->m_errorDuringLookup, 0);
  EXPECT_FALSE(handle.FindEntries(CPoolString("run")));
}

TEST(CLexiconRef, LastHandleDestroysTheLexicon) {
  CWatchingLexicon::s_destroyed = 0;
  CWatchingLexicon* lexicon = NewObject<CWatchingLexicon>();
  CLexiconRef first(lexicon);
  CLexiconRef second;
  second.SetError(9);
  second = first;
  EXPECT_EQ(second.GetError(), 0);
  EXPECT_EQ(lexicon->m_refCount, 2);
  second = second;
  EXPECT_EQ(lexicon->m_refCount, 2);
  first.Release();
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(CWatchingLexicon::s_destroyed, 0);
  EXPECT_EQ(second.GetLanguage(), kLanguageEnglish);
  second.Release();
  EXPECT_EQ(CWatchingLexicon::s_destroyed, 1);
}

TEST(CLexiconRef, ReflexiveStrippingGoesThroughTheLexiconsGrammar) {
  CLexiconRef english = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish, {});
  CLexiconRef spanish = MakeTestLexicon(kLanguageSpanish, kLanguageEnglish, {});
  CPoolString phrase("wash oneself");
  EXPECT_TRUE(english.StripReflexive(phrase));
  EXPECT_STREQ(phrase.GetText(), "wash");
  CPoolString verb("lavarse");
  EXPECT_FALSE(english.StripReflexive(verb));
  EXPECT_TRUE(spanish.StripReflexive(verb));
  EXPECT_STREQ(verb.GetText(), "lavar");
}

TEST(CLexicon, HeadwordLookupFillsTheEntryList) {
  CTestLexicon* body = nullptr;
  CLexiconRef lexicon = MakeTestLexicon(kLanguageSpanish, kLanguageEnglish,
                                        {{"banco", 1, "bank"}, {"banco", 1, "bench"}}, &body);
  CWordEntryListRef entries(kLanguageSpanish, kLanguageEnglish);
  entries.SetError(3000);
  EXPECT_TRUE(CLexicon::LookupHeadword(lexicon, CPoolString("banco"), entries, true));
  EXPECT_EQ(entries.GetError(), 0);
  ASSERT_EQ(entries.GetCount(), 2u);
  EXPECT_STREQ(entries.GetEntryText(1, false).GetText(), "bench");
  ASSERT_EQ(body->m_headwordCalls.size(), 1u);
  EXPECT_TRUE(body->m_headwordCalls[0].formsAllowed);

  CWordEntryListRef none;
  EXPECT_FALSE(CLexicon::LookupHeadword(lexicon, CPoolString("silla"), none, false));
  EXPECT_EQ(none.GetCount(), 0u);
  EXPECT_EQ(GuessWordClass(lexicon, CPoolString("silla"), 1, 0), CTestLexicon::kGuessedClass);
}

TEST(CLexicon, TestLexiconGivesOneReadingPerItem) {
  CLexiconRef lexicon = MakeTestLexicon(kLanguageEnglish, kLanguageSpanish,
                                        {{"light", 1, "luz"}, {"light", 4, "ligero"}});
  const CWordRef word = lexicon.LookupWord(CPoolString("light"));
  ASSERT_FALSE(word.IsEmpty());
  EXPECT_EQ(word.GetWord()->GetReadingCount(), 2u);
  EXPECT_STREQ(word.Describe(false).GetText(), "Word(Unknown((light, luz), 0))");
  EXPECT_TRUE(lexicon.FindEntries(CPoolString("light"), false, 4));
  EXPECT_FALSE(lexicon.FindEntries(CPoolString("light"), false, 3));
  EXPECT_TRUE(lexicon.LookupWord(CPoolString("dark")).IsEmpty());
}
