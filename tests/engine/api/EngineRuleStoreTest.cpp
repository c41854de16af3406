// The rule-store operations of an engine session over the tiny data set.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RuleStore.h"
#include "engine/rules/RulesPass.h"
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

// A store that writes down every call with its arguments, answers a
// value of its own for each operation and leaves the operation's number
// as its error, so that a slot wired to the wrong operation, or handing
// its arguments in the wrong order, shows.
class CRecordingStore : public CRuleStore {
public:
  CRecordingStore() : CRuleStore(1000, 1001) {}
  std::string log;

  uint32_t GetGeneration() override { return 0; }
  int32_t AddRulesetName(const CPoolString& a, const CPoolString& b) override {
    return Int(7, {a, b});
  }
  int32_t DeleteRuleset(const CPoolString& a) override { return Int(8, {a}); }
  CPoolString FirstRulesetName() override { return Str(9, {}); }
  CPoolString NextRulesetName(const CPoolString& a) override { return Str(10, {a}); }
  CPoolString GetRulesetText(const CPoolString& a) override { return Str(11, {a}); }
  bool HasRulesetName(const CPoolString& a) override { return Int(12, {a}) != 0; }
  bool HasRule(const CPoolString& a) override { return Int(13, {a}) != 0; }
  CPoolString GetRuleSource(const CPoolString& a) override { return Str(14, {a}); }
  int32_t SetRuleSource(const CPoolString& a, const CPoolString& b) override {
    return Int(15, {a, b});
  }
  CPoolString GetRuleRulesetName(const CPoolString& a) override { return Str(16, {a}); }
  int32_t UnlockRule(const CPoolString& a) override { return Int(17, {a}); }
  int32_t LockRule(const CPoolString& a) override { return Int(18, {a}); }
  CPoolString FindFirstRule(const CPoolString& a) override { return Str(19, {a}); }
  CPoolString FindNextRule(const CPoolString& a, const CPoolString& b) override {
    return Str(20, {a, b});
  }
  int32_t AddRule(const CPoolString& a, const CPoolString& b, const CPoolString& c,
                  int32_t k) override {
    return Int(21, {a, b, c, Num(k)});
  }
  int32_t AddRuleLocked(const CPoolString& a, const CPoolString& b, const CPoolString& c,
                        int32_t k) override {
    return Int(22, {a, b, c, Num(k)});
  }
  int32_t DeleteRule(const CPoolString& a) override { return Int(23, {a}); }
  int32_t CompileRule(const CPoolString& a, bool listing) override {
    return Int(24, {a, Num(listing ? 1 : 0)});
  }
  int32_t CompileRuleText(const CPoolString& a, const CPoolString& b, bool listing) override {
    return Int(25, {a, b, Num(listing ? 1 : 0)});
  }
  CPoolString GetCompileMessage() override { return Str(26, {}); }
  int32_t GetCompileLine() override { return Int(27, {}); }
  int32_t GetImageCode(const CPoolString& a) override { return Int(28, {a}); }
  int32_t DeleteImage(const CPoolString& a) override { return Int(29, {a}); }
  bool AllRulesCompiled() override { return Int(30, {}) != 0; }
  CBlockDyn GetImage(const CPoolString& a) override {
    Int(31, {a});
    return CBlockDyn();
  }
  int32_t GetRuleKind(const CPoolString& a) override { return Int(32, {a}); }
  int32_t SetRuleKind(const CPoolString& a, int32_t k) override { return Int(33, {a, Num(k)}); }
  int32_t SetRuleSourceAndKind(const CPoolString& a, const CPoolString& b, const CPoolString& c,
                               int32_t k) override {
    return Int(34, {a, b, c, Num(k)});
  }
  CPoolString FirstListKey() override { return Str(35, {}); }
  CPoolString NextListKey(const CPoolString& a) override { return Str(36, {a}); }
  CPoolString FindFirstListWithRuleset(const CPoolString& a) override { return Str(37, {a}); }
  CPoolString FindNextListWithRuleset(const CPoolString& a, const CPoolString& b) override {
    return Str(38, {a, b});
  }
  CPoolString FindFirstListWithRule(const CPoolString& a) override { return Str(39, {a}); }
  CPoolString FindNextListWithRule(const CPoolString& a, const CPoolString& b) override {
    return Str(40, {a, b});
  }
  CPoolString FirstListEntry(const CPoolString& a) override { return Str(41, {a}); }
  CPoolString NextListEntry(const CPoolString& a, const CPoolString& b) override {
    return Str(42, {a, b});
  }
  CKeyedRuleList GetKeyedRules(const CPoolString& a) override {
    Int(43, {a});
    return {};
  }
  uint32_t GetListEntryStage(const CPoolString& a, const CPoolString& b) override {
    return static_cast<uint32_t>(Int(44, {a, b}));
  }
  int32_t AddListEntry(const CPoolString& a, const CPoolString& b, uint32_t stage) override {
    return Int(45, {a, b, Num(static_cast<int32_t>(stage))});
  }
  int32_t RemoveListEntry(const CPoolString& a, const CPoolString& b) override {
    return Int(46, {a, b});
  }
  int32_t RemoveRuleFromLists(const CPoolString& a) override { return Int(47, {a}); }
  CPoolString MakeFreshKey() override { return Str(48, {}); }
  bool IsOpen() override { return true; }
  bool IsModifiable() override { return true; }

private:
  static CPoolString Num(int32_t n) { return CPoolString::FromLong(n); }
  // Writes "op(a,b)" and leaves op as the error; answers 100 + op.
  int32_t Int(int32_t op, std::vector<CPoolString> arguments) {
    log += "op" + std::to_string(op) + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
      log += (i > 0 ? "," : "") + std::string(arguments[i].GetText());
    log += ")";
    m_error = op;
    return 100 + op;
  }
  CPoolString Str(int32_t op, std::vector<CPoolString> arguments) {
    Int(op, std::move(arguments));
    return CPoolString(("r" + std::to_string(op)).c_str());
  }
};

TEST_F(EngineRuleStoreTest, EverySlotCallsItsOwnStoreOperationWithItsArguments) {
  CPairSession* session = m_engine->GetSession(m_session);
  ASSERT_NE(session, nullptr);
  CRulesPass* pass = session->m_binding.GetTranslator();
  ASSERT_NE(pass, nullptr);
  auto* store = NewObject<CRecordingStore>();
  ASSERT_NE(store, nullptr);
  pass->AdoptStore(store);

  CMTEngine& e = *m_engine;
  const int32_t s = m_session;
  const CWideString a(u"a"), b(u"b"), c(u"c");
  auto n = [](int32_t value) { return std::to_string(value); };
  auto t = [](const CWideString& text) { return Text(text); };
  struct Case {
    int slot;
    std::function<std::string()> call;
    const char* log;
    std::string answer;
  };
  const Case cases[] = {
      {41, [&] { return n(e.RuleStoreCreateFiles(s, a)); }, "op7(a,)", "107"},
      {42, [&] { return n(e.RuleStoreOp8(s, a)); }, "op8(a)", "108"},
      {43, [&] { return t(e.RuleStoreFirstName(s)); }, "op9()", "r9"},
      {44, [&] { return t(e.RuleStoreNextName(s, a)); }, "op10(a)", "r10"},
      {45, [&] { return n(e.RuleStoreOp12(s, a)); }, "op12(a)", "1"},
      {46, [&] { return n(e.RuleStoreOp13(s, a)); }, "op13(a)", "1"},
      {47, [&] { return t(e.RuleStoreOp14(s, a)); }, "op14(a)", "r14"},
      {48, [&] { return n(e.RuleStoreOp15(s, a, b)); }, "op15(a,b)", "115"},
      {49, [&] { return t(e.RuleStoreOp16(s, a)); }, "op16(a)", "r16"},
      {50, [&] { return n(e.RuleStoreOp18(s, a)); }, "op18(a)", "118"},
      {51, [&] { return n(e.RuleStoreOp17(s, a)); }, "op17(a)", "117"},
      {52, [&] { return n(e.RuleStoreOp34(s, a, b, c, 12)); }, "op34(a,b,c,12)", "134"},
      {53, [&] { return t(e.RuleStoreOp19(s, a)); }, "op19(a)", "r19"},
      {54, [&] { return t(e.RuleStoreOp20(s, a, b)); }, "op20(a,b)", "r20"},
      {55, [&] { return n(e.RuleStoreOp21(s, a, b, c, 12)); }, "op21(a,b,c,12)", "1"},
      {56, [&] { return n(e.RuleStoreOp23(s, a)); }, "op23(a)", "123"},
      {57, [&] { return n(e.RuleStoreOp21B(s, a, b, c, 12)); }, "op21(a,b,c,12)", "1"},
      {58, [&] { return n(e.RuleStoreCompileRule(s, a, 1)); }, "op24(a,1)", "124"},
      {59, [&] { return n(e.RuleStoreCompileRuleText(s, a, b, 1)); }, "op25(a,b,1)", "125"},
      {60, [&] { return t(e.RuleStoreOp26(s)); }, "op26()", "r26"},
      {61, [&] { return n(e.RuleStoreOp27(s)); }, "op27()", "127"},
      {62, [&] { return n(e.RuleStoreOp28(s, a)); }, "op28(a)", "128"},
      {63, [&] { return n(e.RuleStoreOp30(s)); }, "op30()", "1"},
      {64, [&] { return n(e.RuleStoreOp32(s, a)); }, "op32(a)", "132"},
      {65, [&] { return n(e.RuleStoreOp33(s, a, 12)); }, "op33(a,12)", "133"},
      {66, [&] { return t(e.RuleStoreFirstKey(s)); }, "op35()", "r35"},
      {67, [&] { return t(e.RuleStoreNextKey(s, a)); }, "op36(a)", "r36"},
      {68, [&] { return t(e.RuleStoreOp37(s, a)); }, "op37(a)", "r37"},
      {69, [&] { return t(e.RuleStoreOp38(s, a, b)); }, "op38(a,b)", "r38"},
      {70, [&] { return t(e.RuleStoreOp39(s, a)); }, "op39(a)", "r39"},
      {71, [&] { return t(e.RuleStoreOp40(s, a, b)); }, "op40(a,b)", "r40"},
      {72, [&] { return t(e.RuleStoreOp41(s, a)); }, "op41(a)", "r41"},
      {73, [&] { return t(e.RuleStoreOp42(s, a, b)); }, "op42(a,b)", "r42"},
      {74, [&] { return n(e.RuleStoreOp44(s, a, b)); }, "op44(a,b)", "144"},
      {75, [&] { return n(e.RuleStoreOp45(s, a, b, 12)); }, "op45(a,b,12)", "145"},
      {76, [&] { return n(e.RuleStoreOp46(s, a, b)); }, "op46(a,b)", "146"},
      {77, [&] { return n(e.RuleStoreOp47(s, a)); }, "op47(a)", "147"},
      {78, [&] { return t(e.RuleStoreMakeFreshKey(s)); }, "op48()", "r48"},
  };
  static_assert(sizeof(cases) / sizeof(cases[0]) == 38, "slots 41 to 78");
  for (const Case& k : cases) {
    store->log.clear();
    EXPECT_EQ(k.call(), k.answer) << "slot " << k.slot;
    EXPECT_EQ(store->log, k.log) << "slot " << k.slot;
    // The store's error becomes the session's status.
    const std::string log(k.log);
    EXPECT_EQ(n(m_engine->GetSessionStatus(m_session)), log.substr(2, log.find('(') - 2))
        << "slot " << k.slot;
  }
}

}  // namespace
