// The API object's word, entry and alignment operations over the engine
// started on the tiny data set.

#include "engine/api/ApiObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/ApiTables.h"
#include "engine/api/MTEngine.h"
#include "engine/api/MTEngineApi.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/StringPairList.h"
#include "engine/rules/ProcedureCompiler.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

using Words = std::vector<uint32_t>;
constexpr uint32_t kGuard = 0xDEADBEEF;

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// The shared caller-side buffers, larger by default.
struct SLists : SCallerLists {
  explicit SLists(uint32_t chars = 256, uint32_t words = 64) : SCallerLists(chars, words) {}
};

class ApiWordOperationsTest : public TinyDataTree {
protected:
  void SetUp() override {
    TinyDataTree::SetUp();
    CMTEngine* engine = NewObject<CMTEngine>();
    ASSERT_NE(engine, nullptr);
    engine->Init(CWideString());
    m_api = NewObject<CMTEngineApi>(engine);
    ASSERT_TRUE(BuildApiCaches(*m_api));
    m_object = NewObject<CApiObject>(m_api);
    ASSERT_NE(m_object, nullptr);
  }
  void TearDown() override {
    if (m_object != nullptr)
      m_object->Release();
    FreeApiCaches();
    DeleteObject(m_api);
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    TinyDataTree::TearDown();
  }
  void Select() { ASSERT_EQ(m_object->SetLanguagePair(9, 10), 0u); }

  uint32_t TranslateText(const std::string& text, SLists& lists) {
    return m_object->TranslateWithAlignment(
        Wide(text).c_str(), lists.text.data(), &lists.textCapacity, lists.source.data(),
        &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity, lists.links.data(),
        &lists.linkCapacity);
  }

  CMTEngineApi* m_api = nullptr;
  CApiObject* m_object = nullptr;
};

TEST_F(ApiWordOperationsTest, WithoutADirectionTheOperationsAnswerFive) {
  SLists lists;
  uint32_t work[4] = {kGuard, kGuard, kGuard, kGuard};
  EXPECT_EQ(m_object->GetWordPositions(u"house", lists.source.data(), &lists.sourceCapacity), 5u);
  EXPECT_EQ(TranslateText("house", lists), 5u);
  EXPECT_EQ(
      m_object->LookupDictionaryEntry(u"word=house\t", lists.text.data(), &lists.textCapacity), 5u);
  EXPECT_EQ(m_object->TranslateSentenceWithAlignment(
                u"house", lists.text.data(), &lists.textCapacity, lists.source.data(),
                &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity,
                lists.links.data(), &lists.linkCapacity, work, work + 1, work + 2),
            5u);
  EXPECT_TRUE(lists.ListsUntouched());
  EXPECT_EQ(lists.text[0], u'#');
}

TEST_F(ApiWordOperationsTest, LookupDictionaryEntryOfHouse) {
  Select();
  char16_t buffer[256];
  uint32_t capacity = 256;
  ASSERT_EQ(m_object->LookupDictionaryEntry(u"word=house\t", buffer, &capacity), 0u);
  const std::u16string record =
      u"headword=house\ttranslation=casa\tpartofspeech=0x00010000\tmorphology=1\tdomain=1\t";
  ASSERT_EQ(capacity, record.size() + 2);
  EXPECT_EQ(std::u16string(buffer, capacity), record + u'\0' + u'\0');

  capacity = 256;
  ASSERT_EQ(m_object->LookupDictionaryEntry(u"word=zebra\t", buffer, &capacity), 0u);
  EXPECT_EQ(capacity, 1u);
  EXPECT_EQ(buffer[0], 0);

  capacity = 5;
  EXPECT_EQ(m_object->LookupDictionaryEntry(u"word=house\t", buffer, &capacity), 14u);
  EXPECT_EQ(capacity, record.size() + 2);
  capacity = 256;
  EXPECT_EQ(m_object->LookupDictionaryEntry(u"headword=house\t", buffer, &capacity), 13u);
}

TEST_F(ApiWordOperationsTest, GetWordPositionsPlacesAShortWordAfterTheLongerOne) {
  Select();
  uint32_t list[16];
  uint32_t capacity = 16;
  ASSERT_EQ(m_object->GetWordPositions(u"The cat a house.", list, &capacity), 0u);
  EXPECT_EQ(Words(list, list + capacity), (Words{0, 3, 4, 3, 8, 1, 10, 5, 15, 1}));
  capacity = 16;
  EXPECT_EQ(m_object->GetWordPositions(u"", list, &capacity), 0u);
  EXPECT_EQ(capacity, 0u);
}

TEST_F(ApiWordOperationsTest, SplitWordsSeparatesTheUnknownWordFromItsPeriod) {
  Select();
  CStringPairListRef words;
  m_object->SplitWords(&words, "the xyzzy.");
  ASSERT_EQ(words.GetCount(), 3u);
  EXPECT_STREQ(words.GetFirst(1).GetText(), "xyzzy");
  EXPECT_STREQ(words.GetSecond(1).GetText(), "  1");
  EXPECT_STREQ(words.GetFirst(2).GetText(), ".");
  EXPECT_STREQ(words.GetSecond(2).GetText(), "  2");
}

TEST_F(ApiWordOperationsTest, OneSentenceLeavesTheWorkAreasAlone) {
  Select();
  SLists lists;
  uint32_t work[3][4];
  for (auto& area : work)
    std::fill(std::begin(area), std::end(area), kGuard);
  ASSERT_EQ(m_object->TranslateSentenceWithAlignment(
                u"The white house.", lists.text.data(), &lists.textCapacity, lists.source.data(),
                &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity,
                lists.links.data(), &lists.linkCapacity, work[0], work[1], work[2]),
            0u);
  EXPECT_EQ(lists.Text(), u"La casa blanca.");
  EXPECT_EQ(lists.Links(), (Words{0, 0, 2, 1, 1, 2}));
  for (const auto& area : work)
    EXPECT_EQ(Words(std::begin(area), std::end(area)), Words(4, kGuard));
  EXPECT_TRUE(lists.GuardsIntact());
}

TEST_F(ApiWordOperationsTest, TwoSentencesShiftTheSecondOne) {
  Select();
  SLists lists;
  ASSERT_EQ(TranslateText("The white house. The house.", lists), 0u);
  const std::u16string first = u"La casa blanca.";
  EXPECT_EQ(lists.Text(), first + u"  La casa.");
  // Source words: The white house . | The house .
  EXPECT_EQ(lists.Source(), (Words{0, 3, 4, 5, 10, 5, 15, 1, 17, 3, 21, 5, 26, 1}));
  const uint32_t shift = static_cast<uint32_t>(first.size()) + 2;
  EXPECT_EQ(lists.Target(), (Words{0, 2, 3, 4, 8, 6, 14, 1, shift, 2, shift + 3, 4, shift + 7, 1}));
  // The second sentence's links count the four source and output words before it.
  EXPECT_EQ(lists.Links(), (Words{0, 0, 2, 1, 1, 2, 4, 4, 5, 5}));
  EXPECT_TRUE(lists.GuardsIntact());
}

TEST_F(ApiWordOperationsTest, ASentenceOf600WordsAnswersTwoAndWritesNothingOutside) {
  Select();
  std::string text;
  for (int i = 0; i < 600; ++i)
    text += "house ";
  text += ".";
  SLists lists(8192, 4096);
  ASSERT_EQ(TranslateText(text, lists), 2u);
  EXPECT_EQ(lists.text[0], 0);
  EXPECT_TRUE(lists.ListsUntouched());
  EXPECT_TRUE(lists.GuardsIntact());
}

TEST_F(ApiWordOperationsTest, AnOutputWithoutLinkedWordsIsDeliveredWithAnEmptyLinkList) {
  Select();
  // The end punctuation comes from no source word.
  SLists lists;
  ASSERT_EQ(m_object->TranslateSentenceWithAlignment(
                u".", lists.text.data(), &lists.textCapacity, lists.source.data(),
                &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity,
                lists.links.data(), &lists.linkCapacity, nullptr, nullptr, nullptr),
            0u);
  EXPECT_EQ(lists.Text(), u".");
  EXPECT_EQ(lists.Target(), (Words{0, 1}));
  EXPECT_EQ(lists.linkCapacity, 0u);

  SLists whole;
  ASSERT_EQ(TranslateText(". .", whole), 0u);
  EXPECT_EQ(whole.Text(), u".  .");
  EXPECT_EQ(whole.Target(), (Words{0, 1, 3, 1}));
  EXPECT_EQ(whole.linkCapacity, 0u);
}

TEST_F(ApiWordOperationsTest, OneSentenceTooLongForTheCallersListsAnswers14) {
  Select();
  std::string text;
  for (int i = 0; i < 600; ++i)
    text += "house ";
  SLists lists(8192, 1024);
  EXPECT_EQ(m_object->TranslateSentenceWithAlignment(
                Wide(text).c_str(), lists.text.data(), &lists.textCapacity, lists.source.data(),
                &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity,
                lists.links.data(), &lists.linkCapacity, nullptr, nullptr, nullptr),
            14u);
  EXPECT_EQ(lists.sourceCapacity, 1200u);
  EXPECT_TRUE(lists.GuardsIntact());
}

}  // namespace
