#include "engine/model/LanguageGrammar.h"

#include <gtest/gtest.h>

#include "engine/base/EngineAlloc.h"
#include "engine/model/Lexicon.h"
#include "tests/engine/model/TestLexicon.h"

TEST(ReflexiveEnding, EnglishLosesAFinalOneself) {
  struct Case {
    const char* word;
    bool stripped;
    const char* result;
  };
  for (const Case& c :
       {Case{"wash oneself", true, "wash"}, Case{"pride oneself on", false, "pride oneself on"},
        Case{"oneself", false, "oneself"}, Case{" oneself", true, ""},
        Case{"washoneself", false, "washoneself"}, Case{"", false, ""}}) {
    CPoolString word(c.word);
    EXPECT_EQ(StripEnglishReflexive(word), c.stripped) << c.word;
    EXPECT_STREQ(word.GetText(), c.result) << c.word;
  }
}

TEST(ReflexiveEnding, SpanishLosesSeAfterARVowel) {
  struct Case {
    const char* word;
    bool stripped;
    const char* result;
  };
  for (const Case& c :
       {Case{"lavarse", true, "lavar"}, Case{"moverse", true, "mover"}, Case{"irse", true, "ir"},
        Case{"arse", true, "ar"}, Case{"rse", false, "rse"}, Case{"curse", false, "curse"},
        Case{"lavar", false, "lavar"}, Case{"lavarte", false, "lavarte"},
        Case{"LAVARSE", false, "LAVARSE"}}) {
    CPoolString word(c.word);
    EXPECT_EQ(StripSpanishReflexive(word), c.stripped) << c.word;
    EXPECT_STREQ(word.GetText(), c.result) << c.word;
  }
}

TEST(CLanguageGrammar, BaseGrammarAnswersNeutrally) {
  CLanguageGrammar grammar(1002);
  CPoolString word("lavarse");
  EXPECT_FALSE(grammar.StripReflexive(word));
  EXPECT_STREQ(word.GetText(), "lavarse");
  CWordEntryListRef entries;
  EXPECT_FALSE(grammar.IsNonFinite(entries));
  EXPECT_EQ(grammar.RestrictToForm(entries, 3, 1), 0);
  EXPECT_EQ(grammar.GetFormName(3, 1).GetLength(), 0u);
  EXPECT_EQ(grammar.GetFormText(3, 1).GetLength(), 0u);
  EXPECT_FALSE(grammar.GetLanguageFlag());
  EXPECT_FALSE(grammar.HasForm(entries, 3, 1));
}

TEST(CLanguageGrammarRef, HandlesShareTheGrammar) {
  CLanguageGrammarRef first(NewObject<CLanguageGrammar>(kLanguageSpanish));
  CLanguageGrammar* grammar = first.GetGrammar();
  ASSERT_NE(grammar, nullptr);
  EXPECT_EQ(grammar->m_refCount, 1);
  {
    CLanguageGrammarRef second(first);
    EXPECT_EQ(grammar->m_refCount, 2);
    second.SetError(77);
    // Assigning a handle of the same grammar keeps the error word.
    second = first;
    EXPECT_EQ(second.GetError(), 77);
    CPoolString word("lavarse");
    EXPECT_TRUE(second.StripReflexive(word));
    EXPECT_STREQ(word.GetText(), "lavar");
  }
  EXPECT_EQ(grammar->m_refCount, 1);

  CLanguageGrammarRef other;
  other.SetError(5);
  other = first;
  EXPECT_EQ(other.GetError(), 0);
  EXPECT_EQ(grammar->m_refCount, 2);
  other.Release();
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(grammar->m_refCount, 1);
}

TEST(CLanguageGrammarRef, EmptyHandleStripsNothing) {
  CPoolString word("wash oneself");
  EXPECT_FALSE(CLanguageGrammarRef::Empty().StripReflexive(word));
  EXPECT_STREQ(word.GetText(), "wash oneself");
  EXPECT_TRUE(CLanguageGrammarRef::Empty().IsEmpty());
}
