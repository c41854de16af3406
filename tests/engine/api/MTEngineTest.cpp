// The engine object's per-direction dictionary operations over writer-made
// record dictionaries in the two lists of an English-Spanish direction.

#include "engine/api/MTEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api/ApiErrors.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/lexicon/WordFormUpdate.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "tests/engine/lexicon/LexiconTestSupport.h"
#include "tests/engine/lexicon/RecordDictTestTree.h"

namespace {

std::string Narrow(const CWideString& wide) {
  return WideToPoolString(wide).GetText();
}

CWideString Wide(const char* text) {
  return CWideString(text);
}

// The test grammar with counted form generation and class guessing, and a
// confirmation of listed forms from the test's table.
class CCountingGrammar : public CTestGrammar {
public:
  using CTestGrammar::CTestGrammar;
  void ListForms(const CPoolString& lemma, uint8_t, uint8_t, const CNamedValuesList&,
                 CPoolStringArray& forms) override {
    ++listed;
    forms.Append(lemma + "s");
    forms.Append(lemma + "ed");
  }
  uint8_t GuessClass(const CPoolString&, uint8_t, const CAttrBitSet& attributes) override {
    ++guessed;
    return attributes.Test(11) ? 7 : 4;  // Masculine is bit 11
  }
  bool VerifyReadingsByFormList(const CLangString& key, const CTextItemArray&, CLexEntryRef&,
                                CPoolStringArray& forms) override {
    for (const auto& [form, surface] : *confirm)
      if (form == key.GetText())
        forms.Append(CPoolString(surface.c_str()));
    return forms.GetCount() != 0;
  }
  static inline int listed = 0;
  static inline int guessed = 0;
  static inline std::vector<std::pair<std::string, std::string>>* confirm = nullptr;
};

class CCountingFactory : public CGrammarFactory {
public:
  explicit CCountingFactory(STestMorphology* morphology) : m_morphology(morphology) {}
  CLanguageGrammar* MakeGrammar(CDictionary* dictionaries, CLexiconDataFiles*,
                                int32_t language) override {
    return NewObject<CCountingGrammar>(language, dictionaries, m_morphology);
  }

private:
  STestMorphology* m_morphology;
};

// A code table whose every query is counted and accepts two classes.
class CCountingCodeTable : public CInflectionCodeTable {
public:
  CCountingCodeTable() : CInflectionCodeTable(kLanguageEnglish) {}
  int32_t FindMatchingCodes(CPoolString, uint8_t, CAttrBitSet, CFormEntryArray& result) override {
    ++asked;
    result.Append(CFormEntry{CPoolString("x"), 3});
    result.Append(CFormEntry{CPoolString("y"), 9});
    return static_cast<int32_t>(result.GetCount());
  }
  static inline int asked = 0;
};

class CTestEngine : public CMTEngine {
public:
  using CMTEngine::CMTEngine;
  const CInflectionCodeTableRef* GetCodeTable(CDirectionLexicon&) override { return &codes; }
  CInflectionCodeTableRef codes{NewObject<CCountingCodeTable>()};
};

class MTEngineTest : public RecordDictTestTree {
protected:
  void SetUp() override {
    RecordDictTestTree::SetUp();
    SetSwitchQFolder(CPoolString(kDataFolder));
    CCountingGrammar::listed = 0;
    CCountingGrammar::guessed = 0;
    CCountingGrammar::confirm = &m_confirm;
    WriteRecordDictionary("ESMedical",
                          "Apple\tNoun\t0\tApple Inc.\napple\tNoun\t0\tmanzana\n"
                          "cafe\tNoun\t0\tcafe\nbanana\tNoun\t0\tplatano\n"
                          "%form\tbananas\tBANANA\t2\t1\n"
                          "etc.\tNoun\t0\tetc.\nDr.\tNoun\t0\tDr.\n");
    WriteRecordDictionary("ESLaw", "court\tNoun\t0\ttribunal\nzebra\tNoun\t0\tcebra\n");
    WriteRecordDictionary("SEMedical", "manzana\tNoun\t0\tapple\n");
    WriteRecordDictionary("SELaw", "tribunal\tNoun\t0\tcourt\n");
    m_forward = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
    m_reverse = NewObject<CDictionaryList>(kLanguageSpanish, kLanguageEnglish);
    AddRecord(m_forward, "ESMedical", kLanguageEnglish, kLanguageSpanish);
    AddRecord(m_forward, "ESLaw", kLanguageEnglish, kLanguageSpanish);
    AddRecord(m_reverse, "SELaw", kLanguageSpanish, kLanguageEnglish);
    AddRecord(m_reverse, "SEMedical", kLanguageSpanish, kLanguageEnglish);
    CDirectionLexicon::Create(m_source, &m_files, kLanguageEnglish, kLanguageSpanish, m_forward);
    CDirectionLexicon::Create(m_target, &m_files, kLanguageSpanish, kLanguageEnglish, m_reverse);
    m_files.SetDictionaryStates(10, 9, States({{0, 1}, {1, 1}}));
    m_session = m_engine.AddSession();
    Bind(m_session, &m_source, &m_target);
  }
  void TearDown() override {
    m_source.Release();
    m_target.Release();
    DeleteObject(m_forward);
    DeleteObject(m_reverse);
    SetSwitchQFolder(CPoolString());
    RecordDictTestTree::TearDown();
  }

  void AddRecord(CDictionaryList* list, const std::string& name, int32_t source, int32_t target) {
    auto* dictionary = NewObject<CRecordDictionary>(source, target, DataPath(name),
                                                    CRecordDictionary::kOpenOrDataFolder,
                                                    CPoolString(""));
    ASSERT_EQ(dictionary->GetError(), 0) << name;
    ASSERT_TRUE(list->AddMember(dictionary, CPoolString(name.c_str()), kAddAsFurther));
  }
  void Bind(int32_t session, CLexiconRef* source, CLexiconRef* target) {
    m_engine.GetSession(session)->m_binding =
        CPairBinding(source, target, nullptr, nullptr, nullptr, COptionFileRef());
  }
  static CDictionaryStateArray States(std::vector<std::pair<uint32_t, uint8_t>> states) {
    CDictionaryStateArray array;
    for (const auto& [index, enabled] : states)
      array.Append(CDictionaryState{index, enabled});
    return array;
  }

  STestMorphology m_morphology;
  CCountingFactory m_factory{&m_morphology};
  CGrammarFactoryScope m_scope{&m_factory};
  std::vector<std::pair<std::string, std::string>> m_confirm;
  CLexiconDataFileTable m_files;
  CDictionaryList* m_forward = nullptr;
  CDictionaryList* m_reverse = nullptr;
  CLexiconRef m_source;
  CLexiconRef m_target;
  CTestEngine m_engine{&m_files};
  int32_t m_session = -1;
};

}  // namespace

TEST_F(MTEngineTest, EveryFamilyKeepsTheSessionFrame) {
  const int32_t unbound = m_engine.AddSession();
  CLexiconRef none;
  const int32_t lexiconless = m_engine.AddSession();
  Bind(lexiconless, &none, &none);
  struct Family {
    const char* name;
    std::function<bool(int32_t)> emptyAnswer;  // calls and checks the answer
    bool reportsNoLexicon;                     // -1 for a handle without lexicon
  };
  const std::vector<Family> families = {
      {"HasExactHeadword",
       [&](int32_t s) { return !m_engine.HasExactHeadword(s, 0, Wide("apple")); }, true},
      {"GetNextHeadwordAll",
       [&](int32_t s) { return Narrow(m_engine.GetNextHeadwordAll(s, Wide("apple"))).empty(); },
       true},
      {"IsKnownWord", [&](int32_t s) { return m_engine.IsKnownWord(s, Wide("apple")) == 0; }, true},
      {"LocateWord", [&](int32_t s) { return Narrow(m_engine.LocateWord(s, Wide("a"))).empty(); },
       true},
      {"GetAbbreviations", [&](int32_t s) { return m_engine.GetAbbreviations(s).GetCount() == 0; },
       true},
      {"AddWordForms",
       [&](int32_t s) { return m_engine.AddWordForms(s, 0, Wide("apple"), CLookupPosition()) ==
                               (s == lexiconless ? -1 : 0); },
       true},
      {"RemoveWordForms",
       [&](int32_t s) { return m_engine.RemoveWordForms(s, 0, Wide("apple")) ==
                               (s == lexiconless ? -1 : 0); },
       true},
      {"CreateDictionary",
       [&](int32_t s) { return m_engine.CreateDictionary(s, Wide("X"), 0, Wide("")) == -1; },
       true},
      {"CountWordForms",
       [&](int32_t s) { return m_engine.CountWordForms(s, Wide("walk"), 3, 0, nullptr) == 0; },
       false},
      {"GetInflectionCode",
       [&](int32_t s) { return m_engine.GetInflectionCode(s, 1, Wide("x"), 0, 0).code ==
                               (s == lexiconless ? 0 : 255); },
       false},
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    for (int32_t bad : {-1, 99}) {
      m_engine.GetSession(m_session)->m_status = 77;
      EXPECT_TRUE(family.emptyAnswer(bad));
      EXPECT_EQ(m_engine.GetSessionStatus(m_session), 77);
    }
    EXPECT_TRUE(family.emptyAnswer(unbound));
    EXPECT_EQ(m_engine.GetSessionStatus(unbound), 1);
    EXPECT_EQ(m_engine.GetSessionStatus(unbound), 0);  // read and cleared
    EXPECT_TRUE(family.emptyAnswer(lexiconless));
    EXPECT_EQ(m_engine.GetSessionStatus(lexiconless), family.reportsNoLexicon ? -1 : 0);
  }
}

TEST_F(MTEngineTest, RefreshCarriesEnabledFlagsByNameToTheReverseList) {
  EXPECT_TRUE(m_target.FindEntries(CPoolString("tribunal")));  // cached now
  // Disable Law (forward member 1), keep Medical.
  EXPECT_EQ(m_engine.SetSessionDictionaryStates(m_session, States({{1, 0}, {0, 1}})), 0);
  const CDictionaryStateArray& reverse = m_reverse->GetOrder();
  ASSERT_EQ(reverse.GetCount(), 2u);
  EXPECT_EQ(reverse.At(0).memberIndex, 0u);  // SELaw
  EXPECT_EQ(reverse.At(0).enabled, 0);
  EXPECT_EQ(reverse.At(1).enabled, 1);  // SEMedical
  EXPECT_EQ(m_forward->GetOrder().At(0).memberIndex, 1u);
  // Law is off for look-ups in both directions now, also for a word the
  // target lexicon had cached before.
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("court")), 0);
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("apple")), 1);
  EXPECT_FALSE(m_target.FindEntries(CPoolString("tribunal")));
  EXPECT_TRUE(m_target.FindEntries(CPoolString("manzana")));

  CDictionaryInfo first = m_engine.GetDictionaryInfo(m_session, -1);
  EXPECT_STREQ(first.m_name.GetText(), "Law");
  EXPECT_EQ(first.m_enabled, 0);
  EXPECT_EQ(m_engine.GetDictionaryInfo(m_session, 0).m_enabled, 1);
  EXPECT_EQ(m_engine.GetDictionaryCount(m_session), 2);

  m_engine.SetSessionDictionaryStates(m_session, CDictionaryStateArray());
  CDictionaryInfo empty = m_engine.GetDictionaryInfo(m_session, -1);
  EXPECT_STREQ(empty.m_name.GetText(), "Medical");
  EXPECT_EQ(empty.m_enabled, 0);
  EXPECT_EQ(m_engine.GetSessionDictionaryStates(m_session).GetCount(), 0u);
}

TEST_F(MTEngineTest, CreateDictionaryNamesAndPlacesTheFiles) {
  for (const char* refused : {"user", "Gen", "", "a\\b", "a/b", "c:x"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(m_engine.CreateDictionary(m_session, Wide(refused), 0, Wide("")),
              kerr::kReservedDictionaryName);
    EXPECT_EQ(m_engine.GetSessionStatus(m_session), kerr::kReservedDictionaryName);
  }
  EXPECT_EQ(m_forward->GetMemberCount(), 2);

  EXPECT_EQ(m_engine.CreateDictionary(m_session, Wide("Users"), 0, Wide("mine")), 0);
  EXPECT_EQ(m_engine.GetSessionStatus(m_session), 0);
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "ESUsers.CDS"));
  EXPECT_EQ(m_forward->GetMemberCount(), 3);
  EXPECT_EQ(m_reverse->GetMemberCount(), 2);
  CDictionaryInfo info = m_engine.GetDictionaryInfo(m_session, 2);
  EXPECT_STREQ(info.m_name.GetText(), "Users");
  EXPECT_EQ(info.m_shared, 0);

  // Shared without a shared folder: the data folder, marked shared.
  EXPECT_EQ(m_engine.CreateDictionary(m_session, Wide("Team"), 1, Wide("")), 0);
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "ESTeam.CDS"));
  EXPECT_EQ(m_engine.GetDictionaryInfo(m_session, 3).m_shared, 1);

  // The new dictionary takes a store, and the next look-up finds it.
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("kiwi")), 0);
  CTranslationRef kiwi = MakeList({{"kiwi", "kiwi"}});
  ASSERT_TRUE(m_forward->GetMember(2)->StoreEntry(kiwi));
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("kiwi")), 1);
  EXPECT_TRUE(m_engine.HasExactHeadword(m_session, 2, Wide("kiwi")));
}

TEST_F(MTEngineTest, TheFiftyFirstMemberIsRefusedWithItsFiles) {
  for (int i = m_forward->GetMemberCount(); i < 50; ++i)
    ASSERT_EQ(m_engine.CreateDictionary(m_session, Wide(("D" + std::to_string(i)).c_str()), 0,
                                        Wide("")),
              0);
  EXPECT_EQ(m_engine.CreateDictionary(m_session, Wide("Extra"), 0, Wide("")),
            kerr::kListTooLarge);
  EXPECT_EQ(m_engine.GetSessionStatus(m_session), kerr::kListTooLarge);
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "ESExtra.CDS"));
  EXPECT_EQ(m_forward->GetMemberCount(), 50);
}

TEST_F(MTEngineTest, WordFormSlotsAnswerElementsFromTheCountsRecord) {
  EXPECT_EQ(m_engine.GetLanguageIndex(9), 0);
  EXPECT_EQ(m_engine.GetLanguageIndex(10), 1);
  EXPECT_EQ(m_engine.GetLanguageIndex(0x7F), 0);
  EXPECT_EQ(m_engine.GetPartOfSpeechCount(), 21);

  EXPECT_EQ(m_engine.CountWordForms(m_session, Wide("walk"), 3, 0, nullptr), 2u);
  EXPECT_EQ(Narrow(m_engine.GetWordForm(m_session, Wide("walk"), 3, 0, nullptr, 0)), "walks");
  EXPECT_EQ(Narrow(m_engine.GetWordForm(m_session, Wide("walk"), 3, 0, nullptr, 1)), "walked");
  EXPECT_EQ(Narrow(m_engine.GetWordForm(m_session, Wide("walk"), 3, 0, nullptr, 2)), "");
  EXPECT_EQ(Narrow(m_engine.GetWordForm(m_session, Wide("walk"), 3, 0, nullptr, -1)), "");
  EXPECT_EQ(CCountingGrammar::listed, 1);
  EXPECT_EQ(m_engine.CountWordForms(m_session, Wide("Walk"), 3, 0, nullptr), 2u);
  EXPECT_EQ(CCountingGrammar::listed, 2);  // another key

  const int before = CCountingCodeTable::asked;
  EXPECT_EQ(m_engine.CountInflectionCodes(m_session, Wide("gato"), 1, 1), 2u);
  EXPECT_EQ(m_engine.GetInflectionCode(m_session, 1, Wide("gato"), 1, 1).code, 9);
  EXPECT_EQ(CCountingCodeTable::asked, before + 1);
  const CFormEntry past = m_engine.GetInflectionCode(m_session, 1, Wide("gato"), 1, 2);
  EXPECT_TRUE(past.text.IsEmpty());
  EXPECT_EQ(past.code, 0);
  EXPECT_EQ(m_engine.GetInflectionCode(m_session, 0, Wide("gato"), 1, 0).code, 255);
  EXPECT_EQ(m_engine.GetInflectionCode(m_session, 22, Wide("gato"), 1, 0).code, 255);

  EXPECT_EQ(m_engine.GuessInflectionClass(m_session, Wide("gato"), 1, 1), 7);
  EXPECT_EQ(m_engine.GuessInflectionClass(m_session, Wide("gato"), 1, 0), 4);
  EXPECT_EQ(m_engine.GuessInflectionClass(m_session, Wide("gato"), 30, 0), 0);
}

TEST_F(MTEngineTest, BrowseWalksTheDictionaryOrder) {
  struct Case {
    const char* operation;
    const char* word;
    const char* answer;
  };
  // Words: Apple apple banana cafe court zebra (and bananas by its form).
  const Case cases[] = {
      {"known", "APPLE", "1"},       {"known", "apple", "1"},    {"known", "café", "0"},
      {"known", "kiwi", "0"},        {"locate", "apple", "apple"}, {"locate", "b", "apple"},
      {"locate", "aaa", "Apple"},    {"next", "Apple", "apple"}, {"next", "apple", "banana"},
      {"next", "zebra", ""},         {"previous", "Apple", ""},  {"previous", "banana", "apple"},
      {"previous", "zz", "zebra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.word);
    const CWideString word = Wide(c.word);
    std::string answer;
    if (std::string(c.operation) == "known")
      answer = std::to_string(m_engine.IsKnownWord(m_session, word));
    else if (std::string(c.operation) == "locate")
      answer = Narrow(m_engine.LocateWord(m_session, word));
    else if (std::string(c.operation) == "next")
      answer = Narrow(m_engine.GetNextWord(m_session, word));
    else
      answer = Narrow(m_engine.GetPreviousWord(m_session, word));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(m_engine.GetSessionStatus(m_session), 0);
  }
}

TEST_F(MTEngineTest, AFormIndexWordIsKnownWhileEveryMemberHasAnIndex) {
  m_confirm = {{"BANANAS", "bananas"}};
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("Bananas")), 1);
  EXPECT_EQ(Narrow(m_engine.GetNextWord(m_session, Wide("banana"))), "bananas");
  m_confirm.clear();
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("bananas")), 0);

  // A member without a form index (files not made yet) hides the form.
  m_confirm = {{"BANANAS", "bananas"}};
  auto* closed = NewObject<CRecordDictionary>(kLanguageEnglish, kLanguageSpanish,
                                              DataPath("ESLater"), CRecordDictionary::kOpenOrLater,
                                              CPoolString(""));
  ASSERT_FALSE(closed->HasFormIndex());
  ASSERT_TRUE(m_forward->AddMember(closed, CPoolString("ESLater"), kAddAsFurther));
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("bananas")), 0);
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("banana")), 1);
}

TEST_F(MTEngineTest, TheAbbreviationWalk) {
  std::vector<std::string> walked;
  std::string a = Narrow(m_engine.GetFirstAbbreviation(m_session));
  while (!a.empty() && walked.size() < 5) {
    walked.push_back(a);
    a = Narrow(m_engine.GetNextAbbreviation(m_session, Wide(a.c_str())));
  }
  EXPECT_EQ(walked.size(), 2u);
  EXPECT_EQ(m_engine.GetAbbreviations(m_session).GetCount(), 2u);
  EXPECT_EQ(Narrow(m_engine.GetNextAbbreviation(m_session, Wide("none."))), "");
}

TEST_F(MTEngineTest, FormIndexUpdatesBuildOldAndNewForms) {
  m_morphology.generated["apple"] = {{2, 1, "apples"}};
  m_morphology.generated["Apple"] = {{2, 1, "Apples"}};
  m_morphology.generated["pear"] = {{2, 1, "pears"}, {2, 1, "pears"}};
  auto* lexicon = static_cast<CDirectionLexicon*>(m_source.GetLexicon());
  // Old forms: only the entry written exactly as the word.
  CWordEntryListRef entries(kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(lexicon->FindInDictionaries(CPoolString("APPLE"), entries));
  CTextPairItemArray old;
  GetEntryForms(*lexicon, entries, old);
  ASSERT_EQ(old.GetCount(), 1u);  // APPLES of APPLE once, from both spellings' keys
  EXPECT_STREQ(old.At(0).text.GetText(), "APPLES");
  EXPECT_STREQ(old.At(0).secondText.GetText(), "APPLE");

  // New forms from two equal records, one with class 255.
  CTranslationRecordRef record;
  record.SetHeadword(CPoolString("pear"));
  record.GetRecord()->m_byte1 = 1;
  record.GetRecord()->m_byte2 = 255;
  CLookupPosition position;
  position.Append(record);
  position.Append(record);
  CTextPairItemArray fresh;
  GetRecordForms(*lexicon, position, fresh);
  EXPECT_EQ(fresh.GetCount(), 1u);
  EXPECT_EQ(record.GetRecord()->m_byte2, 255);  // the caller's record is kept

  EXPECT_EQ(m_engine.UpdateWordForms(m_session, 0, Wide("pear"), position), 0);
  EXPECT_EQ(m_engine.AddWordForms(m_session, 0, Wide("pear"), position), 0);
  EXPECT_EQ(position.GetCount(), 2u);
  EXPECT_EQ(m_engine.AddWordForms(m_session, 7, Wide("pear"), position), kerr::kIndexRange);
  EXPECT_EQ(m_engine.GetSessionStatus(m_session), 0);
}

TEST_F(MTEngineTest, AfterTheIndexUpdateANewWordsFormIsFound) {
  m_morphology.generated["kiwi"] = {{2, 1, "kiwis"}};
  m_confirm = {{"KIWIS", "kiwis"}};
  CTranslationRef kiwi = MakeList({{"kiwi", "kiwi"}});
  ASSERT_TRUE(m_forward->GetMember(0)->StoreEntry(kiwi));
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("kiwis")), 0);
  CTranslationRecordRef record;
  record.SetHeadword(CPoolString("kiwi"));
  record.GetRecord()->m_byte1 = 1;
  CLookupPosition position;
  position.Append(record);
  EXPECT_EQ(m_engine.AddWordForms(m_session, 0, Wide("kiwi"), position), 0);
  EXPECT_EQ(m_engine.IsKnownWord(m_session, Wide("kiwis")), 1);
}

TEST_F(MTEngineTest, LocateInAnEmptyListAndTheSessionsDefinition) {
  CDictionaryList* empty = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
  CLexiconRef lexicon;
  CDirectionLexicon::Create(lexicon, &m_files, kLanguageEnglish, kLanguageSpanish, empty);
  const int32_t session = m_engine.AddSession();
  Bind(session, &lexicon, &m_target);
  EXPECT_EQ(Narrow(m_engine.LocateWord(session, Wide("apple"))), "");
  EXPECT_EQ(m_engine.GetSessionStatus(session), 0);

  // The definition of the source language, loaded once and kept.
  Put(std::string(kDataPosix) + "English.idf", "POFS ***\r\nINFLECTION r\r\nFORM a\r\nEND\r\n");
  EXPECT_EQ(m_engine.CountInflections(session, 0), 1);
  EXPECT_EQ(Narrow(m_engine.GetInflectionName(session, 0, 0)), "r");
  EXPECT_EQ(m_engine.CountForms(session, 0, 0), 1);
  EXPECT_EQ(Narrow(m_engine.GetFormName(session, 0, 0, 0)), "a");
  EXPECT_EQ(m_engine.GetLanguageDefinition(session), m_engine.GetLanguageDefinition(m_session));
  EXPECT_EQ(m_engine.CountInflections(99, 0), 0);
  lexicon.Release();
  DeleteObject(empty);
}

TEST_F(MTEngineTest, AnEntryStoredIntoAMemberIsFoundByTheNextLookUp) {
  // Missed twice (the second time from the lexicon's memory of misses),
  // then stored straight into the member, not through the list.
  EXPECT_FALSE(m_source.FindEntries(CPoolString("kiwi")));
  EXPECT_FALSE(m_source.FindEntries(CPoolString("kiwi")));
  CTranslationRef kiwi = MakeList({{"kiwi", "kiwi"}});
  ASSERT_TRUE(m_forward->GetMember(0)->StoreEntry(kiwi));
  EXPECT_TRUE(m_source.FindEntries(CPoolString("kiwi")));
}
