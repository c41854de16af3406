// One sentence through the engine over the tiny data set, both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "tests/engine/api/TinyDataTree.h"

namespace {

std::u16string Text(const CWideString& text) {
  return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

class TranslateSentenceTest : public TinyDataTree {
protected:
  void TearDown() override {
    DeleteObject(m_engine);
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    TinyDataTree::TearDown();
  }

  CMTEngine& Start() {
    m_engine = NewObject<CMTEngine>();
    m_engine->Init(CWideString());
    return *m_engine;
  }

  CMTEngine* m_engine = nullptr;
};

TEST_F(TranslateSentenceTest, NounPhrasesTranslateBothWays) {
  struct Case {
    int32_t direction;
    const char16_t* source;
    const char16_t* target;
  };
  const Case cases[] = {
      {0, u"the white house", u"la casa blanca"},
      {0, u"The white houses.", u"Las casas blancas."},
      {1, u"la casa blanca", u"the white house"},
      {1, u"Las casas blancas.", u"The white houses."},
      {0, u"the houses", u"las casas"},
      {1, u"las casas", u"the houses"},
      {0, u"The white house!", u"\u00A1La casa blanca!"},
  };
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  for (const Case& c : cases) {
    engine.SelectDirection(session, c.direction);
    EXPECT_EQ(Text(engine.TranslateSentence(session, CWideString(c.source))), c.target)
        << std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source));
    EXPECT_EQ(engine.GetSessionStatus(session), 0);
  }
}

// The option "Unfound Word Marker" is option 0 of the tiny option files,
// its values None, "*" and "[]".
TEST_F(TranslateSentenceTest, UnknownWordsAreMarkedAsTheOptionSays) {
  struct Case {
    int32_t direction;
    int32_t marker;
    const char16_t* source;
    const char16_t* marked;
    const char16_t* text;  // through TranslateSentenceText
  };
  const Case cases[] = {
      {0, 0, u"the white xyzzy", u"el \u2020xyzzy\u2020 blanco", u"el xyzzy blanco"},
      {0, 1, u"the white xyzzy", u"el *xyzzy blanco", u"el *xyzzy blanco"},
      {0, 2, u"the white xyzzy", u"el [xyzzy] blanco", u"el [xyzzy] blanco"},
      {1, 0, u"La xyzzy blanca.", u"The white \u2020xyzzy\u2020.", u"The white xyzzy."},
      {1, 1, u"La xyzzy blanca.", u"The white *xyzzy.", u"The white *xyzzy."},
      {1, 2, u"La xyzzy blanca.", u"The white [xyzzy].", u"The white [xyzzy]."},
  };
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  for (const Case& c : cases) {
    engine.SelectDirection(session, c.direction);
    engine.SetOptionValue(session, 0, c.marker);
    const CWideString source(c.source);
    EXPECT_EQ(Text(engine.TranslateSentence(session, source)), c.marked) << c.marker;
    EXPECT_EQ(Text(engine.TranslateSentenceText(session, source)), c.text) << c.marker;
    EXPECT_EQ(engine.GetSessionStatus(session), 0);
  }
}

TEST_F(TranslateSentenceTest, InputWordsKeepAPeriodTheDictionariesKnow) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  for (const Case& c : {Case{"etc. and", {"etc.", "and"}}, {"abc. and", {"abc", ".", "and"}}}) {
    const CStringPairListRef words = engine.BuildInputWords(session, CPoolString(c.text));
    std::vector<std::string> tokens;
    for (uint32_t i = 0; i < words.GetCount(); ++i)
      tokens.emplace_back(words.GetFirst(i).GetText());
    EXPECT_EQ(tokens, c.words) << c.text;
  }
  EXPECT_EQ(engine.BuildInputWords(9, CPoolString("etc.")).GetCount(), 0u);
}

TEST_F(TranslateSentenceTest, WithoutASessionOrARulesPassTheAnswerIsEmpty) {
  CMTEngine& engine = Start();
  EXPECT_EQ(Text(engine.TranslateSentence(3, CWideString(u"the house"))), u"");
  const int32_t session = engine.OpenSession();
  EXPECT_EQ(Text(engine.TranslateSentence(session, CWideString(u""))), u"");
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  // A session bound to no direction: status 1, nothing to assemble.
  const int32_t unbound = engine.AddSession();
  EXPECT_EQ(Text(engine.TranslateSentence(unbound, CWideString(u"the house"))), u"");
  EXPECT_EQ(engine.GetSessionStatus(unbound), 1);
}

}  // namespace
