// The engine's word look-up by readings, its part-of-speech name list, the
// inspection of a session's rule machine and its reserved operations, over
// the tiny data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/api/DataFileSet.h"
#include "engine/api/MTEngine.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/RecordDictWriter.h"
#include "engine/model/AttrValueNames.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/NodePath.h"
#include "engine/model/PosTable.h"
#include "engine/model/Reading.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/RuleProcedure.h"
#include "engine/rules/RuleStore.h"
#include "engine/rules/RulesPass.h"
#include "engine/rules/SentenceText.h"
#include "tests/engine/api/PassRules.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"
#include "tests/engine/rules/RuleAssembler.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

std::string Text(const CWideString& text) {
  return text.GetLength() == 0 ? std::string() : Text(WideToPoolString(text));
}

// The translation each word's only reading gives, sorted.
std::vector<std::string> Translations(const CGrowArray<CWordRef>& words) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    const CWordRef& word = words.At(i);
    EXPECT_EQ(word.GetWord()->GetReadingCount(), 1u) << i;
    texts.push_back(Text(word.GetLexRecord(CNodePath::OnSide(kSideTarget)).GetFirstText()));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

void PutU16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

// A catalog whose text of id n is "en<n>" for English and "es<n>" for
// Spanish.
std::string Catalog() {
  constexpr uint32_t kTexts = 260;
  auto section = [](const std::string& prefix) {
    std::string table;
    std::string body;
    for (uint32_t id = 0; id < kTexts; ++id) {
      PutU16(table, static_cast<uint32_t>(body.size()));
      body += prefix + std::to_string(id);
      body += '\0';
    }
    return table + body;
  };
  const std::string english = section("en");
  const std::string spanish = section("es");
  std::string file;
  auto record = [&file](uint8_t id, uint32_t offset) {
    file += '\0';
    file += static_cast<char>(id);
    PutU16(file, offset);
    PutU16(file, 0);
    PutU16(file, kTexts);
    PutU16(file, 0);
  };
  record(9, 30);
  record(10, static_cast<uint32_t>(30 + english.size()));
  record(0, 0);
  return file + english + spanish;
}

class EngineSessionSlotsTest : public TinyEngineTest {
protected:
  void TearDown() override {
    Stop();
    CAttrValueNames::Instance().Reset();
    TinyEngineTest::TearDown();
  }

  void Stop() {
    DeleteObject(m_engine);
    m_engine = nullptr;
  }

  // Starts the session's rules pass on the words, the machine kept by the
  // session.
  void StartMachine(int32_t index, std::initializer_list<std::pair<const char*, const char*>> words) {
    CPairSession* session = m_engine->GetSession(index);
    ASSERT_NE(session, nullptr);
    CRulesPass* pass = session->m_binding.GetTranslator();
    ASSERT_NE(pass, nullptr);
    CStringPairListRef input;
    for (const auto& [text, separator] : words)
      input.AppendPair(CPoolString(text), CPoolString(separator));
    pass->Start(session, input, 0, &session->m_context, 0, session->m_machine,
                &session->m_options);
    ASSERT_EQ(pass->GetError(), 0);
    ASSERT_FALSE(session->m_machine.IsEmpty());
  }

};

TEST_F(EngineSessionSlotsTest, LookupSourceWordAnswersOneWordPerReading) {
  // A user dictionary that gives "house" two readings of its own; they hide
  // the main dictionary's.
  Start();
  Stop();
  std::filesystem::remove(Data("ESUSER.CDS"));
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.AddSource("%language\t1000\nhouse\tNoun\t1\thogar\nhouse\tVerb\t0\talojar\n"));
  std::string message;
  ASSERT_TRUE(CRecordDictWriter::Write(writer, CPoolString("\\Program Files\\Kv\\DATA\\ESUSER"),
                                       kLanguageSpanish, false, message))
      << message;
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();

  EXPECT_EQ(Translations(engine.LookupSourceWord(session, CWideString(u"house"))),
            (std::vector<std::string>{"alojar", "hogar"}));
  EXPECT_EQ(Translations(engine.LookupSourceWord(session, CWideString(u"white"))),
            (std::vector<std::string>{"blanco"}));
  // The text look-up gives the same word whole: one word with both.
  const CGrowArray<CWordRef> whole = engine.LookupSourceText(session, CWideString(u"house"));
  ASSERT_EQ(whole.GetCount(), 1u);
  EXPECT_EQ(whole.At(0).GetWord()->GetReadingCount(), 2u);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);

  // The other direction looks up in its own source lexicon.
  engine.SelectDirection(session, 1);
  EXPECT_EQ(Translations(engine.LookupSourceWord(session, CWideString(u"casa"))),
            (std::vector<std::string>{"house"}));
  EXPECT_EQ(engine.LookupSourceWord(session, CWideString(u"house")).GetCount(), 0u);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
}

TEST_F(EngineSessionSlotsTest, LookupSourceWordOfUnknownWordsAndBadSessions) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  // A word no dictionary knows has no reading; that is no failure.
  EXPECT_EQ(engine.LookupSourceWord(session, CWideString(u"zzzq")).GetCount(), 0u);
  EXPECT_EQ(engine.LookupSourceWord(session, CWideString()).GetCount(), 0u);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  // An invalid index answers nothing and sets no status anywhere.
  EXPECT_EQ(engine.LookupSourceWord(-1, CWideString(u"house")).GetCount(), 0u);
  EXPECT_EQ(engine.LookupSourceWord(3, CWideString(u"house")).GetCount(), 0u);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
}

TEST_F(EngineSessionSlotsTest, WithoutDirectionsLookupSourceWordFailsWithStatus11) {
  RemoveData("SE.bop");
  CMTEngine& engine = Start();
  ASSERT_EQ(engine.GetDirectionCount(), 0);
  const int32_t session = engine.OpenSession();
  EXPECT_EQ(engine.LookupSourceWord(session, CWideString(u"house")).GetCount(), 0u);
  // The refresh finds no lexicon (1), then the look-up none (11).
  EXPECT_EQ(engine.GetSessionStatus(session), 11);
}

TEST_F(EngineSessionSlotsTest, PartOfSpeechNamesFollowTheInterfaceLanguage) {
  Put("Program Files/Kv/DATA/VRWIN.MNU", Catalog());
  CMTEngine& engine = Start();
  // The catalog alone: the display names of the part-of-speech table stay
  // as they were for the other tests.
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  const int32_t session = engine.OpenSession();

  const CGrowArray<CWideString> english = engine.GetPartOfSpeechNames(session);
  ASSERT_EQ(english.GetCount(), 21u);
  for (uint32_t code = 0; code < 21; ++code) {
    const CStringPair names = GetPosNames(static_cast<int>(code), 9);
    EXPECT_EQ(Text(english.At(code)), Text(names.first)) << code;
    EXPECT_EQ(Text(english.At(code)).rfind("en", 0), 0u) << code;
  }
  // Code 21 (the last row of codes) is not in the list.
  EXPECT_NE(Text(english.At(20)), Text(GetPosNames(21, 9).first));

  engine.SetSessionUiLanguage(session, 0x0C0A);
  const CGrowArray<CWideString> spanish = engine.GetPartOfSpeechNames(session);
  ASSERT_EQ(spanish.GetCount(), 21u);
  for (uint32_t code = 0; code < 21; ++code)
    EXPECT_EQ("en" + Text(spanish.At(code)).substr(2), Text(english.At(code))) << code;
  EXPECT_EQ(Text(spanish.At(3)).rfind("es", 0), 0u);
  // The names of one part of speech follow the primary language too.
  EXPECT_EQ(Text(engine.GetPartOfSpeechNames(session, 3).first), Text(spanish.At(3)));

  EXPECT_EQ(engine.GetPartOfSpeechNames(-1).GetCount(), 0u);
  EXPECT_EQ(engine.GetPartOfSpeechNames(1).GetCount(), 0u);
}

TEST_F(EngineSessionSlotsTest, RuleMachineInspectionAnswersTheSessionsMachine) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  // No machine yet: empty paths.
  EXPECT_FALSE(engine.GetRuleMachinePath(session).HoldsList());
  EXPECT_FALSE(engine.GetRuleMachineTestedNode(session).HoldsList());

  StartMachine(session, {{"white", ""}, {"house", " "}});
  CRuleMachineRef& machine = engine.GetSession(session)->m_machine;
  const CPathStepsRef path = engine.GetRuleMachinePath(session);
  // The empty "main" stands on a node of the sentence and tests none.
  EXPECT_TRUE(path.HoldsList());
  EXPECT_EQ(Text(path.StepsText()), Text(machine->GetCurrentPath().StepsText()));
  EXPECT_EQ(Text(engine.GetRuleMachineTestedNode(session).StepsText()),
            Text(machine->GetTestedNode().StepsText()));

  // A clone shares the machine.
  const int32_t clone = engine.CloneSession(session);
  EXPECT_EQ(engine.GetSession(clone)->m_machine.Get(), machine.Get());
  EXPECT_EQ(Text(engine.GetRuleMachinePath(clone).StepsText()), Text(path.StepsText()));

  // A finished machine stands on no node.
  machine->RunTopFrame();
  EXPECT_EQ(machine->GetError(), 0);
  EXPECT_FALSE(engine.GetRuleMachineTestedNode(session).HoldsList());

  // Invalid indexes answer empty paths; a record taken again holds no machine.
  EXPECT_FALSE(engine.GetRuleMachinePath(7).HoldsList());
  EXPECT_FALSE(engine.GetRuleMachineTestedNode(-1).HoldsList());
  engine.CloseSession(session);
  EXPECT_EQ(engine.OpenSession(), session);
  EXPECT_FALSE(engine.GetRuleMachinePath(session).HoldsList());
  EXPECT_FALSE(engine.GetSession(clone)->m_machine.IsEmpty());
}

TEST_F(EngineSessionSlotsTest, TheTestedNodeIsTheNodeTheNextTestExamines) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  // A "main" that walks the tree and first tests the next sibling of the
  // node it stands on.
  CRuleStore* store = engine.GetSession(session)->m_binding.GetTranslator()->GetStore();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->DeleteRuleset(CPoolString("main")), 0);
  CImageCompiler compiler;
  SetProcedureCompiler(&compiler);
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpHasAttr, {P({2}), W(0), W(kPosTest), W(0), W(1)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  ASSERT_EQ(StoreRuleset(*store, compiler, "main", code, kKindTopTraverse), 0);

  StartMachine(session, {{"white", ""}, {"house", " "}});
  const CRuleMachineRef& machine = engine.GetSession(session)->m_machine;
  // The walk stands on the root's first child and tests the second.
  const CPathStepsRef current = engine.GetRuleMachinePath(session);
  ASSERT_EQ(current.GetCount(), 1u);
  EXPECT_EQ(current.GetStepIndex(0), 1);
  const CPathStepsRef tested = engine.GetRuleMachineTestedNode(session);
  ASSERT_EQ(tested.GetCount(), 1u);
  EXPECT_EQ(tested.GetStepIndex(0), 2);
  EXPECT_EQ(Text(tested.StepsText()), Text(machine->GetTestedNode().StepsText()));
  EXPECT_FALSE(engine.GetRuleMachineTestedNode(session + 1).HoldsList());
}

TEST_F(EngineSessionSlotsTest, ReservedOperationsAnswerTheirConstants) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  engine.SelectDirection(session, 4);  // a pending status 12
  const CWideString text(u"house");
  CWordRef word;
  word.SetLiteral(CPoolString("house"), 1, false, CPoolString("casa"), kLanguageEnglish,
                  kLanguageSpanish);
  struct Case {
    const char* name;
    int32_t answer, expected;
  };
  for (const Case& c : {Case{"13", engine.QueryText(text), 0},
                        {"31", engine.Reserved31(session, text, text), -1},
                        {"31 invalid", engine.Reserved31(9, text, text), -1},
                        {"32", engine.Reserved32(), -1},
                        {"33", engine.Reserved33(), -1},
                        {"36", engine.Reserved36(session, text), 0},
                        {"37", engine.Reserved37(), 1},
                        {"38", engine.QuerySessionText(session, text), 0},
                        {"87", engine.Reserved87(), 0},
                        {"90", engine.Reserved90(), 1}})
    EXPECT_EQ(c.answer, c.expected) << c.name;
  EXPECT_EQ(engine.Reserved85(session, word).GetLength(), 0);
  EXPECT_EQ(engine.Reserved89().GetLength(), 0);
  EXPECT_EQ(engine.Reserved91().GetLength(), 0);
  EXPECT_EQ(engine.Reserved92().GetLength(), 0);
  EXPECT_TRUE(engine.Reserved93().IsEmpty());
  engine.Reserved88(session, text);
  engine.Reserved96();
  // None of them touches the session: the pending status is still there.
  EXPECT_EQ(engine.GetSessionStatus(session), 12);
  EXPECT_EQ(engine.GetSessionSourceLanguage(session), 9);
}

}  // namespace
