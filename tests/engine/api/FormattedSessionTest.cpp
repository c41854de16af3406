// A formatted sentence through an engine session of the tiny data set: its
// tokens become the session's input words, the codes riding as separator
// text, and the target sentence is assembled from the session's output
// words and context.
#include <gtest/gtest.h>

#include <string>

#include "engine/api/FormattedSentence.h"
#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "tests/engine/api/TinyDataTree.h"

namespace {

std::string Text(const CPoolString& s) {
  return std::string(s.GetText(), s.GetLength());
}

class FormattedSessionTest : public TinyDataTree {
protected:
  void TearDown() override {
    DeleteObject(m_engine);
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    TinyDataTree::TearDown();
  }
  CMTEngine* m_engine = nullptr;
};

TEST_F(FormattedSessionTest, CodeStaysOnItsWordAndTheUnknownWordIsMarked) {
  m_engine = NewObject<CMTEngine>();
  ASSERT_NE(m_engine, nullptr);
  m_engine->Init(CWideString());
  const int32_t session = m_engine->OpenSession();
  m_engine->SelectDirection(session, 0);

  CSentenceFormat state;
  CQsxCodeSet inForce;
  CStringPairListRef tokens = SplitFormattedSentence(
      state, inForce, *m_engine, session, CPoolString("<pa1n1024>The <cb1l1>white<cb1l0> xyzzy. "));
  ASSERT_EQ(tokens.GetCount(), 4u);
  EXPECT_EQ(Text(tokens.GetSecond(1)), "<cb1l1>");
  m_engine->LoadSentenceState(session, tokens, CContextRef(), CNodeRef());
  ASSERT_EQ(m_engine->RunSession(session), 1);
  EXPECT_EQ(m_engine->GetSessionStatus(session), 0);

  CStringPairListRef output = m_engine->GetSessionOutput(session);
  CPoolString text;
  AssembleOutputText(state, text, output, m_engine->GetSessionContext(session), CPoolString("["),
                     CPoolString("]"));
  // "white" became "blanco" and keeps its bold code; "xyzzy" is marked.
  EXPECT_EQ(Text(text), "<pa1n1024>El <cb1l0><cz1l1>[xyzzy]<cz1l0> <cb1l1>blanco.<cb1l0> ");
  EXPECT_EQ(Text(inForce.ToText()), "<cb1l0>");
}

}  // namespace
