// The rule-store operations of an engine session over the tiny data set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/SentenceText.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

std::string Text(const CWideString& text) {
  const CPoolString bytes = WideToPoolString(text);
  return std::string(bytes.GetText(), bytes.GetLength());
}

CWideString Wide(const char16_t* text) {
  return CWideString(text);
}

class EngineRuleStoreTest : public TinyEngineTest {
protected:
  void SetUp() override {
    TinyEngineTest::SetUp();
    StartSession();
  }

  std::set<std::string> Names() {
    std::set<std::string> names;
    for (CWideString name = m_engine->RuleStoreFirstName(m_session); name.GetLength() > 0;
         name = m_engine->RuleStoreNextName(m_session, name)) {
      EXPECT_TRUE(names.insert(Text(name)).second) << Text(name);
      EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
    }
    return names;
  }

};

TEST_F(EngineRuleStoreTest, TheNamesAreListedOnceEach) {
  ASSERT_EQ(m_engine->GetDirectionCount(), 2);
  EXPECT_EQ(Names(), (std::set<std::string>{"main"}));
  EXPECT_EQ(m_engine->RuleStoreCreateFiles(m_session, Wide(u"extra")), 0);
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"extra", "main"}));
  EXPECT_EQ(m_engine->RuleStoreOp12(m_session, Wide(u"extra")), 1);
  EXPECT_EQ(m_engine->RuleStoreOp13(m_session, Wide(u"main")), 1);
}

TEST_F(EngineRuleStoreTest, AFreshKeyIsNoListKeyYet) {
  ASSERT_EQ(m_engine->RuleStoreOp45(m_session, Wide(u"main"), Wide(u"stages"), 3), 0);
  ASSERT_EQ(m_engine->GetSessionStatus(m_session), 0);
  const std::string fresh = Text(m_engine->RuleStoreMakeFreshKey(m_session));
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
  EXPECT_EQ(fresh.rfind("_key#", 0), 0u) << fresh;
  std::set<std::string> keys;
  for (CWideString key = m_engine->RuleStoreFirstKey(m_session); key.GetLength() > 0;
       key = m_engine->RuleStoreNextKey(m_session, key))
    keys.insert(Text(key));
  EXPECT_EQ(keys, (std::set<std::string>{"stages"}));
  EXPECT_EQ(m_engine->RuleStoreOp44(m_session, Wide(u"main"), Wide(u"stages")), 3);
}

TEST_F(EngineRuleStoreTest, ASuccessAfterAFailureLeavesStatusZero) {
  EXPECT_EQ(Text(m_engine->RuleStoreOp14(m_session, Wide(u"no-such-rule"))), "");
  EXPECT_NE(m_engine->GetSessionStatus(m_session), 0);
  EXPECT_EQ(Text(m_engine->RuleStoreOp14(m_session, Wide(u"no-such-rule"))), "");
  EXPECT_EQ(Text(m_engine->RuleStoreFirstName(m_session)), "main");
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
}

TEST_F(EngineRuleStoreTest, WithoutAStoreTheAnswersAreTheInvalidOnes) {
  const int32_t unbound = m_engine->AddSession();
  struct Case {
    const char* name;
    int32_t answer;
    int32_t invalid;
  };
  const Case cases[] = {
      {"CreateFiles", m_engine->RuleStoreCreateFiles(unbound, Wide(u"x")), -1},
      {"Op12", m_engine->RuleStoreOp12(unbound, Wide(u"main")), 0},
      {"Op30", m_engine->RuleStoreOp30(unbound), 0},
      {"Op44", m_engine->RuleStoreOp44(unbound, Wide(u"main"), Wide(u"stages")), 65535},
      {"CompileRule", m_engine->RuleStoreCompileRule(unbound, Wide(u"main"), 0), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer, c.invalid) << c.name;
  }
  EXPECT_EQ(m_engine->GetSessionStatus(unbound), 1);
  EXPECT_EQ(Text(m_engine->RuleStoreFirstName(unbound)), "");
  EXPECT_EQ(m_engine->GetSessionStatus(unbound), 1);
  // An invalid index answers the same and sets no status.
  EXPECT_EQ(m_engine->RuleStoreOp44(9, Wide(u"main"), Wide(u"stages")), 65535);
  EXPECT_EQ(Text(m_engine->RuleStoreMakeFreshKey(9)), "");
}

}  // namespace
