// The engine's start over the tiny data set, the data-file set it loads,
// and its sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/api/DataFileSet.h"
#include "engine/api/MTEngine.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/SentenceText.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CDictionaryList* ListOf(const CLexiconRef& lexicon) {
  auto* direction = dynamic_cast<CDirectionLexicon*>(lexicon.GetLexicon());
  return direction != nullptr ? direction->GetDictionaries() : nullptr;
}

std::vector<std::string> Members(const CLexiconRef& lexicon) {
  std::vector<std::string> names;
  if (CDictionaryList* list = ListOf(lexicon))
    for (uint8_t i = 0; i < list->GetMemberCount(); ++i)
      names.push_back(Text(list->GetMemberName(i)));
  return names;
}

std::vector<uint32_t> States(const CDictionaryStateArray& states) {
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < states.GetCount(); ++i) {
    EXPECT_EQ(states.At(i).enabled, 1);
    members.push_back(states.At(i).memberIndex);
  }
  return members;
}

class EngineStartTest : public TinyEngineTest {
protected:
  CDataFileSet& Files() { return *m_engine->GetDataFileSet(); }

};

TEST_F(EngineStartTest, TheTinyDataGiveOnePairAndTwoDirections) {
  CMTEngine& engine = Start();
  ASSERT_NE(engine.GetCommandLine(), nullptr);
  ASSERT_NE(engine.GetDataFileSet(), nullptr);
  ASSERT_EQ(Files().GetPairCount(), 1u);
  const CLanguagePairInfo& pair = Files().GetPair(0);
  EXPECT_EQ(pair.m_sourceLanguage, kLanguageEnglish);
  EXPECT_EQ(pair.m_targetLanguage, kLanguageSpanish);
  EXPECT_EQ(Members(pair.m_forwardLexicon), std::vector<std::string>{"ESGEN"});
  EXPECT_EQ(Members(pair.m_reverseLexicon), std::vector<std::string>{"SEGEN"});
  // Each main dictionary is paired with its user dictionary.
  CDictionary* main = ListOf(pair.m_forwardLexicon)->GetMember(0);
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->GetMainMember(), nullptr);
  EXPECT_NE(main->GetSeparateMember(), nullptr);
  EXPECT_EQ(States(pair.m_forwardStates), std::vector<uint32_t>{0});
  EXPECT_EQ(States(pair.m_reverseStates), std::vector<uint32_t>{0});
  EXPECT_EQ(pair.m_forwardPhraseFlag, 0);
  EXPECT_EQ(pair.m_reversePhraseFlag, 0);
  EXPECT_TRUE(Files().IsDictionaryNameUsed(CPoolString("esuser")));
  // The configuration file is only probed: none is made.
  EXPECT_FALSE(Exists("Program Files/Kv/MT.CFG"));

  ASSERT_EQ(engine.GetDirectionCount(), 2);
  EXPECT_EQ(engine.GetDirectionSource(0), 9);
  EXPECT_EQ(engine.GetDirectionTarget(0), 10);
  EXPECT_EQ(engine.GetDirectionSource(1), 10);
  EXPECT_EQ(engine.GetDirectionTarget(1), 9);
  EXPECT_EQ(engine.GetDirectionSource(2), -1);
  EXPECT_EQ(engine.FindDirection(10, 9), 1);
  EXPECT_EQ(engine.FindDirection(9, 7), -1);

  const CPairBinding reverse = Files().MakePairBinding(kLanguageSpanish, kLanguageEnglish);
  EXPECT_EQ(reverse.GetSourceLexicon(), &pair.m_reverseLexicon);
  EXPECT_EQ(reverse.GetTargetLexicon(), &pair.m_forwardLexicon);
  EXPECT_EQ(reverse.GetTranslator(), pair.m_reversePass);
  const CPairBinding none = Files().MakePairBinding(kLanguageEnglish, kLanguageGerman);
  EXPECT_EQ(none.GetSourceLexicon(), nullptr);
  EXPECT_EQ(none.GetTranslator(), nullptr);
  EXPECT_EQ(&Files().GetDictionaryStates(10, 9), &pair.m_reverseStates);
  EXPECT_EQ(Files().GetDictionaryStates(9, 7).GetCount(), 0u);
}

class AlteredDataTest;

// What an altered data folder (and registry) makes of the start.
struct AlteredCase {
  const char* name;
  std::function<void(AlteredDataTest&)> alter;
  int directions;
  std::vector<std::string> forward;  // the forward list's members when kept
};

class AlteredDataTest : public EngineStartTest,
                        public ::testing::WithParamInterface<AlteredCase> {
public:
  using EngineStartTest::Put;
  using EngineStartTest::RemoveData;
  using EngineStartTest::StoreValue;
  std::filesystem::path Root() const { return m_root; }
  std::filesystem::path DataFile(const std::string& name) const { return Data(name); }
};

TEST_P(AlteredDataTest, TheStartKeepsOrDropsThePair) {
  GetParam().alter(*this);
  CMTEngine& engine = Start();
  ASSERT_NE(engine.GetDataFileSet(), nullptr);
  EXPECT_EQ(engine.GetDirectionCount(), GetParam().directions);
  if (GetParam().directions > 0) {
    ASSERT_EQ(Files().GetPairCount(), 1u);
    EXPECT_EQ(Members(Files().GetPair(0).m_forwardLexicon), GetParam().forward);
  }
}

void CopyTo(AlteredDataTest& test, const std::string& name, const std::string& posixFolder) {
  std::filesystem::create_directories(test.Root() / posixFolder);
  std::filesystem::copy_file(test.DataFile(name), test.Root() / posixFolder / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void UseShared(AlteredDataTest& test) {
  test.StoreValue(u"SharedPath", u"\\Shared");
  std::filesystem::create_directories(test.Root() / "SHARED");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, AlteredDataTest,
    ::testing::Values(
        AlteredCase{"SeBopMissing", [](AlteredDataTest& t) { t.RemoveData("SE.bop"); }, 0, {}},
        AlteredCase{"EnglishModMissing", [](AlteredDataTest& t) { t.RemoveData("English.MOD"); },
                    0, {}},
        AlteredCase{"SpanishVerOfAnotherVersion",
                    [](AlteredDataTest& t) {
                      std::fstream file(t.DataFile("Spanish.VER"),
                                        std::ios::in | std::ios::out | std::ios::binary);
                      file.seekp(1);
                      file.put('7');
                    },
                    0, {}},
        AlteredCase{"RuleFilesMissing", [](AlteredDataTest& t) { t.RemoveData("spaeng.RUL"); }, 0,
                    {}},
        AlteredCase{"SegenMissingWithoutSharedFolder",
                    [](AlteredDataTest& t) {
                      t.RemoveData("SEGEN.IDD");
                      t.RemoveData("SEGEN.IID");
                    },
                    0, {}},
        AlteredCase{"SegenInTheSharedFolder",
                    [](AlteredDataTest& t) {
                      UseShared(t);
                      for (const char* name : {"SEGEN.IDD", "SEGEN.IID", "ESGEN.IDD", "ESGEN.IID"})
                        CopyTo(t, name, "SHARED");
                      t.RemoveData("SEGEN.IDD");
                      t.RemoveData("SEGEN.IID");
                    },
                    2, {"ESGEN", "ESGEN"}},
        AlteredCase{"SegenMissingEverywhere",
                    [](AlteredDataTest& t) {
                      UseShared(t);
                      t.RemoveData("SEGEN.IDD");
                      t.RemoveData("SEGEN.IID");
                    },
                    0, {}},
        AlteredCase{"AFurtherPairEsmed",
                    [](AlteredDataTest& t) {
                      std::filesystem::copy_file(t.DataFile("ESGEN.IDD"), t.DataFile("ESMED.IDD"));
                      std::filesystem::copy_file(t.DataFile("ESGEN.IID"), t.DataFile("ESMED.IID"));
                      std::filesystem::copy_file(t.DataFile("ESUSER.CDS"),
                                                 t.DataFile("ESMED_user.CDS"));
                    },
                    2, {"ESGEN", "ESMED"}},
        AlteredCase{"AnOtherFileOfThePairIsIgnored",
                    [](AlteredDataTest& t) {
                      std::ofstream(t.DataFile("ES.txt")) << "not a dictionary";
                    },
                    2, {"ESGEN"}},
        AlteredCase{"StrayFilesAtTheRootWithoutSharedFolder",
                    [](AlteredDataTest& t) {
                      t.Put("ESROOT.CDS", "stray");
                      t.Put("ESX.IDD", "stray");
                      t.Put("SE.bop", "stray");
                    },
                    2, {"ESGEN"}},
        AlteredCase{"OptionFilesAtTheRootDoNotStandInWithoutSharedFolder",
                    [](AlteredDataTest& t) {
                      CopyTo(t, "SE.bop", "");
                      t.RemoveData("SE.bop");
                    },
                    0, {}}),
    [](const ::testing::TestParamInfo<AlteredCase>& info) { return info.param.name; });

TEST_F(EngineStartTest, AModuleTableThatCannotBeReadFailsTheWholeLoad) {
  RemoveData("English.MOD");
  CMTEngine& engine = Start();
  EXPECT_EQ(engine.GetDirectionCount(), 0);
  // The set itself reported 3; the engine took the error and kept the set.
  CDataFileSet again(engine.GetCommandLine());
  EXPECT_EQ(again.GetError(), kerr::kModuleTableUnread);
}

TEST_F(EngineStartTest, AMissingMenuFileMarksTheLoadAsFailed) {
  Start();
  EXPECT_EQ(Files().LoadMenuFile(kLanguageEnglish), 0);
  EXPECT_EQ(Files().GetError(), kerr::kMenuFileUnread);
  Files().ClearError();
}

TEST_F(EngineStartTest, TheDictionaryOrderNamesMembersByUpperCaseName) {
  StoreValue(u"DictionaryOrder", u"esgen,,XY");
  Start();
  ASSERT_EQ(Files().GetPairCount(), 1u);
  EXPECT_EQ(States(Files().GetPair(0).m_forwardStates), std::vector<uint32_t>{0});
  EXPECT_EQ(Files().GetPair(0).m_reverseStates.GetCount(), 0u);
}

TEST_F(EngineStartTest, OrvaLinesSetThePhraseFlags) {
  std::ofstream(Data("orva.txt")) << "  ES:y  \r\nSE-1\r\nSE:\r\nSE:1xyz\r\n";
  Start();
  ASSERT_EQ(Files().GetPairCount(), 1u);
  EXPECT_EQ(Files().GetPair(0).m_forwardPhraseFlag, 1);
  EXPECT_EQ(Files().GetPair(0).m_reversePhraseFlag, 1);
  EXPECT_EQ(Files().UsesPhraseReadings(kLanguageEnglish, kLanguageSpanish), 1);
  EXPECT_EQ(Files().UsesPhraseReadings(kLanguageEnglish, kLanguageGerman), 0);
}

TEST_F(EngineStartTest, AnEngineThatCannotReadItsHostPathKeepsNothing) {
  SetModuleFileNameForTests(u"\\Program Files\\Kv\\\u4E2D.exe");
  CMTEngine& engine = Start();
  EXPECT_EQ(engine.GetCommandLine(), nullptr);
  EXPECT_EQ(engine.GetDataFileSet(), nullptr);
  EXPECT_EQ(engine.GetDirectionCount(), 0);
}

// --- Sessions ---

TEST_F(EngineStartTest, WithoutDirectionsASessionHasAnEmptyBinding) {
  RemoveData("SE.bop");
  CMTEngine& engine = Start();
  EXPECT_EQ(engine.GetDirectionCount(), 0);
  const int32_t session = engine.OpenSession();
  ASSERT_EQ(session, 0);
  EXPECT_EQ(engine.GetSessionSourceLanguage(session), 0);
  EXPECT_EQ(engine.LookupSentence(session, CWideString(u"etc.")), 0);
  EXPECT_EQ(engine.GetSessionStatus(session), 1);
  // An index with no session behind it answers -1, not a clean status.
  EXPECT_EQ(engine.GetSessionStatus(session + 1), -1);
  EXPECT_EQ(engine.GetSessionStatus(-1), -1);
}

TEST_F(EngineStartTest, SessionsBindDirectionsAndKeepTheirOwnValues) {
  CMTEngine& engine = Start();
  const int32_t first = engine.OpenSession();
  const int32_t second = engine.OpenSession();
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  EXPECT_EQ(engine.GetSessionSourceLanguage(first), 9);
  EXPECT_EQ(engine.GetSessionTargetLanguage(first), 10);
  EXPECT_EQ(engine.GetSessionUiLanguage(first), 9);

  engine.SelectDirection(second, 1);
  EXPECT_EQ(engine.GetSessionStatus(second), 0);
  EXPECT_EQ(engine.GetSessionSourceLanguage(second), 10);
  EXPECT_EQ(engine.GetSessionTargetLanguage(second), 9);

  // A direction out of range: status 12, the binding stays.
  engine.SelectDirection(second, 2);
  EXPECT_EQ(engine.GetSessionStatus(second), 12);
  EXPECT_EQ(engine.GetSessionStatus(second), 0);
  EXPECT_EQ(engine.GetSessionSourceLanguage(second), 10);

  // Interface languages by primary id.
  engine.SetSessionUiLanguage(first, 7);
  EXPECT_EQ(engine.GetSessionStatus(first), 10);
  EXPECT_EQ(engine.GetSessionUiLanguage(first), 9);
  engine.SetSessionUiLanguage(first, 0x0C0A);
  EXPECT_EQ(engine.GetSessionStatus(first), 0);
  EXPECT_EQ(engine.GetSessionUiLanguage(first), 0x0C0A);
  EXPECT_EQ(Text(WideToPoolString(engine.GetOptionName(first, 0))),
            "Marca de palabra desconocida");

  // One option file, values of their own.
  engine.SelectDirection(second, 0);
  EXPECT_EQ(engine.GetOptionCount(second), 4);
  engine.SetOptionValue(first, 0, 2);
  EXPECT_EQ(engine.GetOptionValue(first, 0), 2);
  EXPECT_EQ(engine.GetOptionValue(second, 0), 0);
  EXPECT_EQ(Text(WideToPoolString(engine.GetOptionValueName(second, 0, 1))), "*");
}

TEST_F(EngineStartTest, ClosedRecordsAreTakenAgainAndClonesCopyTheStatus) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  engine.SetSessionUiLanguage(session, 0x0C0A);
  engine.SetOptionValue(session, 0, 1);
  engine.SelectDirection(session, 5);
  engine.CloseSession(session);
  EXPECT_EQ(engine.OpenSession(), session);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  EXPECT_EQ(engine.GetSessionUiLanguage(session), 9);
  EXPECT_EQ(engine.GetOptionValue(session, 0), 0);

  engine.SelectDirection(session, 7);
  const int32_t clone = engine.CloneSession(session);
  ASSERT_EQ(clone, 1);
  EXPECT_EQ(engine.GetSessionStatus(clone), 12);
  EXPECT_EQ(engine.CloneSession(9), -1);
  engine.CloseSession(session);
  EXPECT_EQ(engine.CloneSession(clone), session);
}

TEST_F(EngineStartTest, LookupSentenceWantsAnAbbreviationTheDictionariesKnow) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  EXPECT_EQ(engine.LookupSentence(session, CWideString(u"etc.")), 1);
  EXPECT_EQ(engine.LookupSentence(session, CWideString(u"house")), 0);
  EXPECT_EQ(engine.LookupSentence(session, CWideString(u"e.g.")), 0);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  EXPECT_EQ(engine.LookupSentence(7, CWideString(u"etc.")), 0);
}

TEST_F(EngineStartTest, OptionValuesAreReadAndSetByTheirNames) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  EXPECT_EQ(Text(WideToPoolString(engine.GetOptionValueText(session, 1))), "Masculine");
  engine.SetOptionValueByText(session, 1, CWideString(u"Feminine"));
  EXPECT_EQ(engine.GetOptionValue(session, 1), 1);
  engine.SetSessionUiLanguage(session, 10);
  EXPECT_EQ(Text(WideToPoolString(engine.GetOptionValueText(session, 1))), "Femenino");
  engine.SetOptionValueByText(session, 1, CWideString(u"Masculino"));
  EXPECT_EQ(engine.GetOptionValue(session, 1), 0);
  EXPECT_EQ(engine.GetOptionFlag(session, 0), 1);
  EXPECT_EQ(engine.GetOptionFlag(8, 0), 0);
  EXPECT_EQ(Text(WideToPoolString(engine.GetLanguageDisplayName(10, 9))), "Spanish");
}

TEST_F(EngineStartTest, SourceLookUpsAnswerTheWordsOfTheSourceLexicon) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  EXPECT_GT(engine.LookupSourceText(session, CWideString(u"house")).GetCount(), 0u);
  EXPECT_EQ(engine.LookupSourceText(session, CWideString(u"zzzq")).GetCount(), 0u);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  EXPECT_EQ(engine.LookupSourceText(6, CWideString(u"house")).GetCount(), 0u);
  EXPECT_EQ(engine.SetSessionTokenTexts(session, CWideString(u"<"), CWideString(u">")), 1);
  EXPECT_EQ(Text(engine.GetSession(session)->m_tokenText2), ">");
  EXPECT_EQ(engine.SetSessionTokenTexts(session, CWideString(u"<"), CWideString()), 1);
  EXPECT_EQ(Text(engine.GetSession(session)->m_tokenText1), "");
  EXPECT_EQ(engine.SetSessionTokenTexts(6, CWideString(u"<"), CWideString(u">")), 0);
  EXPECT_EQ(engine.GetSessionMarkerA(6), -1);
  EXPECT_EQ(engine.GetSessionMarkerB(session), -1);
}

TEST_F(EngineStartTest, RunSessionRunsTheRulesOverTheLoadedState) {
  CMTEngine& engine = Start();
  const int32_t session = engine.OpenSession();
  CStringPairListRef words;
  words.AppendPair(CPoolString("white"), CPoolString(""));
  words.AppendPair(CPoolString("house"), CPoolString(" "));
  engine.LoadSentenceState(session, words, CContextRef(), CNodeRef());
  EXPECT_EQ(engine.RunSession(session), 1);
  EXPECT_EQ(engine.GetSessionStatus(session), 0);
  // "white house" becomes "casa blanca": two output words.
  EXPECT_EQ(engine.GetSessionOutput(session).GetCount(), 2u);
  // A status left from before makes the answer 0.
  engine.SelectDirection(session, 9);
  EXPECT_EQ(engine.RunSession(session), 0);
  EXPECT_EQ(engine.GetSessionStatus(session), 12);
  EXPECT_EQ(engine.RunSession(4), 0);
}

}  // namespace

namespace {

// A started engine installs its grammars, compiler and sentence pipeline;
// destroying it puts back what stood before, so nothing it leaves behind
// reaches a later engine or test.
TEST(EngineServices, DestroyingTheEnginePutsBackThePreviousServices) {
  struct CNoMaker : CSentenceTextMaker {
    CSentenceText* MakeSentenceText(int32_t, int32_t, const CLexiconRef&, CContextRef*) override {
      return nullptr;
    }
  } mine;
  CSentenceTextMaker* before = SetSentenceTextMaker(&mine);
  CProcedureCompiler* compiler = GetProcedureCompiler();
  CMTEngine* engine = NewObject<CMTEngine>();
  ASSERT_NE(engine, nullptr);
  engine->Init(CWideString());
  EXPECT_NE(GetSentenceTextMaker(), &mine);
  EXPECT_NE(GetProcedureCompiler(), nullptr);
  DeleteObject(engine);
  EXPECT_EQ(GetSentenceTextMaker(), &mine);
  EXPECT_EQ(GetProcedureCompiler(), compiler);
  SetSentenceTextMaker(before);
}

}  // namespace
