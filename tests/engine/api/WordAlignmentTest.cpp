#include "engine/api/WordAlignment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "platform/Heap.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

using Words = std::vector<uint32_t>;

CStringPairListRef WordList(const std::vector<std::pair<const char*, const char*>>& pairs) {
  CStringPairListRef list;
  for (const auto& [first, second] : pairs)
    list.AppendPair(CPoolString(first), CPoolString(second));
  return list;
}

Words TableWords(const CDwordTable& table) {
  return Words(table.GetData(), table.GetData() + table.GetCount());
}

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  for (char c : text)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

std::vector<std::pair<std::string, std::string>> Pairs(const CStringPairListRef& list) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    pairs.emplace_back(list.GetFirst(i).GetText(), list.GetSecond(i).GetText());
  return pairs;
}

struct SLocateCase {
  const char* text;
  std::vector<const char*> words;
  Words expected;
};

const SLocateCase kLocateCases[] = {
    // The one-letter word comes after the word that holds its letter.
    {"Mama a casa", {"Mama", "a", "casa"}, {0, 4, 5, 1, 7, 4}},
    // A word not found gives {0, 0} and the next search starts where it did.
    {"one two", {"one", "zzz", "two"}, {0, 3, 0, 0, 4, 3}},
    // Exact comparison: case counts.
    {"One one", {"one"}, {4, 3}},
    // A word after the last one found is searched past it only.
    {"a b a", {"a", "a", "a"}, {0, 1, 4, 1, 0, 0}},
    {"anything", {}, {}},
    {"", {"x"}, {0, 0}},
};

TEST(WordPositions, LocateWordsInWideAndNarrowText) {
  for (const SLocateCase& c : kLocateCases) {
    CStringPairListRef words;
    for (const char* w : c.words)
      words.AppendPair(CPoolString(w), CPoolString());
    CDwordTable wide;
    ASSERT_TRUE(LocateWords(CWideString(c.text), words, wide));
    EXPECT_EQ(TableWords(wide), c.expected) << c.text;
    CDwordTable narrow;
    ASSERT_TRUE(LocateWords(CPoolString(c.text), words, narrow));
    EXPECT_EQ(TableWords(narrow), c.expected) << c.text;
  }
}

TEST(WordPositions, DeliverAnswersByCapacity) {
  const CStringPairListRef words = WordList({{"Mama", ""}, {"a", ""}});
  uint32_t list[6] = {9, 9, 9, 9, 9, 9};
  uint32_t capacity = 6;
  EXPECT_EQ(DeliverWordPositions(CWideString("Mama a"), words, list, &capacity), kAnswerDone);
  EXPECT_EQ(Words(list, list + 6), (Words{0, 4, 5, 1, 9, 9}));
  EXPECT_EQ(capacity, 4u);

  uint32_t shortList[4] = {9, 9, 9, 9};
  capacity = 3;
  EXPECT_EQ(DeliverWordPositions(CWideString("Mama a"), words, shortList, &capacity),
            kAnswerBufferTooSmall);
  EXPECT_EQ(Words(shortList, shortList + 4), (Words{0, 4, 5, 9}));
  EXPECT_EQ(capacity, 4u);

  // No words: done, with nothing to deliver.
  capacity = 6;
  EXPECT_EQ(DeliverWordPositions(CWideString(""), CStringPairListRef(), list, &capacity),
            kAnswerDone);
  EXPECT_EQ(capacity, 0u);
}

TEST(WordAlignment, LinksComeFromNumberedOutputWords) {
  CDwordTable links;
  ASSERT_TRUE(
      CollectLinks(WordList({{"El", "  0"}, {"de", ""}, {"gato", " 12"}, {".", "  3"}}), links));
  EXPECT_EQ(TableWords(links), (Words{0, 0, 12, 2, 3, 3}));
  ASSERT_TRUE(CollectLinks(WordList({{"a", ""}}), links));
  EXPECT_TRUE(links.IsEmpty());
}

class CKnownPeriodWords : public CWordPeriodTest {
public:
  bool KnowsWithPeriod(const CPoolString& word) override {
    asked.insert(word.GetText());
    return std::string(word.GetText()) == "Dr.";
  }
  std::set<std::string> asked;
};

TEST(WordAlignment, SplitWordsNumbersTokensAndSplitsUnknownPeriods) {
  CKnownPeriodWords test;
  EXPECT_EQ(
      Pairs(SplitWords(CPoolString("Dr. Smith saw xyzzy."), CPoolString(), CPoolString(), test)),
      (std::vector<std::pair<std::string, std::string>>{
          {"Dr.", "  0"}, {"Smith", "  1"}, {"saw", "  2"}, {"xyzzy", "  3"}, {".", "  4"}}));
  EXPECT_EQ(test.asked, (std::set<std::string>{"Dr.", "xyzzy."}));
  EXPECT_EQ(SplitWords(CPoolString(""), CPoolString(), CPoolString(), test).GetCount(), 0u);
}

TEST(WordAlignment, SplitWordsNumbersPastTwoDigits) {
  CKnownPeriodWords test;
  std::string text;
  for (int i = 0; i < 120; ++i)
    text += "w ";
  const CStringPairListRef words =
      SplitWords(CPoolString(text.c_str()), CPoolString(), CPoolString(), test);
  ASSERT_EQ(words.GetCount(), 120u);
  EXPECT_EQ(std::string(words.GetSecond(7).GetText()), "  7");
  EXPECT_EQ(std::string(words.GetSecond(119).GetText()), "119");
}

// A session that "translates" each source word into its upper-case form
// (carrying its number), drops words listed as dropped and gives words
// listed as unnumbered no number; the output joins the words with blanks,
// none before ".".
class CUpperSession : public CAlignmentSession {
public:
  CStringPairListRef SplitWords(const CPoolString& text) override {
    CKnownPeriodWords test;
    return ::SplitWords(text, CPoolString(), CPoolString(), test);
  }
  CPoolString TranslateWords(const CStringPairListRef& sourceWords,
                             CStringPairListRef& outputWords) override {
    CPoolString output;
    for (uint32_t i = 0; i < sourceWords.GetCount(); ++i) {
      const CPoolString word = sourceWords.GetFirst(i);
      if (dropped.count(word.GetText()) != 0)
        continue;
      const bool numbered = unnumbered.count(word.GetText()) == 0;
      outputWords.AppendPair(word.Upper(), numbered ? sourceWords.GetSecond(i) : CPoolString());
      if (!output.IsEmpty() && std::string(word.GetText()) != ".")
        output.AppendChar(' ');
      output.Append(word.Upper());
    }
    return output;
  }
  std::set<std::string> dropped;
  std::set<std::string> unnumbered;
};

uint32_t TranslateSentence(CAlignmentSession& session, const std::string& text,
                           SCallerLists& lists) {
  return CSentenceAlignment::Translate(
      session, Wide(text).c_str(), lists.text.data(), &lists.textCapacity, lists.source.data(),
      &lists.sourceCapacity, lists.target.data(), &lists.targetCapacity, lists.links.data(),
      &lists.linkCapacity);
}

TEST(CSentenceAlignment, GivesPositionsOfSourceAndOutputWordsAndTheirLinks) {
  CUpperSession session;
  session.dropped = {"the"};
  SCallerLists lists;
  ASSERT_EQ(TranslateSentence(session, "the cat saw a dog.", lists), kAnswerDone);
  EXPECT_EQ(lists.Text(), u"CAT SAW A DOG.");
  EXPECT_EQ(lists.textCapacity, 15u);
  EXPECT_EQ(lists.Source(), (Words{0, 3, 4, 3, 8, 3, 12, 1, 14, 3, 17, 1}));
  EXPECT_EQ(lists.Target(), (Words{0, 3, 4, 3, 8, 1, 10, 3, 13, 1}));
  EXPECT_EQ(lists.Links(), (Words{1, 0, 2, 1, 3, 2, 4, 3, 5, 4}));
  EXPECT_TRUE(lists.GuardsIntact());
}

TEST(CSentenceAlignment, OutputWithoutNumbersHasAnEmptyLinkList) {
  CUpperSession session;
  session.unnumbered = {"cat", "."};
  SCallerLists lists;
  ASSERT_EQ(TranslateSentence(session, "cat.", lists), kAnswerDone);
  EXPECT_EQ(lists.Text(), u"CAT.");
  EXPECT_EQ(lists.Target(), (Words{0, 3, 3, 1}));
  EXPECT_EQ(lists.linkCapacity, 0u);
  EXPECT_EQ(lists.links[0], SCallerLists::kGuard);
}

TEST(CSentenceAlignment, EmptyOutputSetsEveryCapacityToZero) {
  CUpperSession session;
  session.dropped = {"cat", "."};
  SCallerLists lists;
  ASSERT_EQ(TranslateSentence(session, "cat.", lists), kAnswerDone);
  EXPECT_EQ(lists.textCapacity, 0u);
  EXPECT_EQ(lists.sourceCapacity, 0u);
  EXPECT_EQ(lists.targetCapacity, 0u);
  EXPECT_EQ(lists.linkCapacity, 0u);
  EXPECT_EQ(lists.text[0], u'#');
  EXPECT_TRUE(lists.ListsUntouched());
}

TEST(CSentenceAlignment, FirstCopyThatDoesNotFitAnswers14) {
  CUpperSession session;
  {
    SCallerLists lists(4, 32);  // the text needs 5 characters
    ASSERT_EQ(TranslateSentence(session, "cat.", lists), kAnswerBufferTooSmall);
    EXPECT_EQ(lists.Text(), u"CAT");
    EXPECT_EQ(lists.textCapacity, 5u);
    EXPECT_TRUE(lists.ListsUntouched());
    EXPECT_EQ(lists.sourceCapacity, 32u);
  }
  {
    SCallerLists lists(64, 3);  // the source list needs 4 words
    ASSERT_EQ(TranslateSentence(session, "cat.", lists), kAnswerBufferTooSmall);
    EXPECT_EQ(lists.sourceCapacity, 4u);
    EXPECT_EQ(Words(lists.source.begin(), lists.source.begin() + 3), (Words{0, 3, 3}));
    EXPECT_EQ(lists.targetCapacity, 3u) << "left alone";
    EXPECT_TRUE(lists.GuardsIntact());
  }
}

TEST(CSentenceAlignment, ALongSentenceWritesNothingPastTheLists) {
  CUpperSession session;
  std::string text;
  for (int i = 0; i < 600; ++i)
    text += "w ";
  SCallerLists lists(2048, kAlignmentSentenceWords);
  ASSERT_EQ(TranslateSentence(session, text, lists), kAnswerBufferTooSmall);
  EXPECT_EQ(lists.sourceCapacity, 1200u);
  EXPECT_TRUE(lists.GuardsIntact());
}

// The API object's two slots over the upper-case session, counting calls
// and reporting a chosen split.
class CTestSlots : public CAlignmentSlots {
public:
  uint32_t SplitSentences(const char16_t* text, uint32_t* positions, uint32_t* capacity) override {
    ++splits;
    if (splitAnswer != kAnswerDone)
      return splitAnswer;
    // Sentences end after '.', the blanks after it begin the next one.
    Words table;
    uint32_t start = 0;
    const std::u16string whole(text);
    for (uint32_t i = 0; i < whole.size(); ++i) {
      if (whole[i] == u'.' || i + 1 == whole.size()) {
        table.push_back(start);
        table.push_back(i + 1 - start);
        start = i + 1;
      }
    }
    const uint32_t room = *capacity;
    *capacity = static_cast<uint32_t>(table.size());
    if (room < table.size() || table.empty())
      return kAnswerBufferTooSmall;
    std::copy(table.begin(), table.end(), positions);
    return kAnswerDone;
  }
  uint32_t TranslateSentenceWithAlignment(const char16_t* text, char16_t* result,
                                          uint32_t* capacity, uint32_t* sourcePositions,
                                          uint32_t* sourceCapacity, uint32_t* targetPositions,
                                          uint32_t* targetCapacity, uint32_t* links,
                                          uint32_t* linkCapacity, uint32_t* work1, uint32_t* work2,
                                          uint32_t* work3) override {
    sentences.push_back(text);
    workAreas.insert(work1);
    workAreas.insert(work2);
    workAreas.insert(work3);
    return CSentenceAlignment::Translate(session, text, result, capacity, sourcePositions,
                                         sourceCapacity, targetPositions, targetCapacity, links,
                                         linkCapacity);
  }
  CUpperSession session;
  uint32_t splitAnswer = kAnswerDone;
  int splits = 0;
  std::vector<std::u16string> sentences;
  std::set<uint32_t*> workAreas;
};

uint32_t TranslateText(CAlignmentSlots& slots, const std::string& text, SCallerLists& lists,
                       bool hasDirection = true) {
  return CTextAlignment::Translate(slots, hasDirection, Wide(text).c_str(), lists.text.data(),
                                   &lists.textCapacity, lists.source.data(), &lists.sourceCapacity,
                                   lists.target.data(), &lists.targetCapacity, lists.links.data(),
                                   &lists.linkCapacity);
}

TEST(CTextAlignment, ShiftsTheSecondSentenceByTheFirst) {
  CTestSlots slots;
  SCallerLists lists;
  ASSERT_EQ(TranslateText(slots, "a cat. the dog.", lists), kAnswerDone);
  EXPECT_EQ(slots.sentences, (std::vector<std::u16string>{u"a cat.", u" the dog."}));
  EXPECT_EQ(slots.workAreas, (std::set<uint32_t*>{nullptr})) << "no work areas handed on";
  // "A CAT." (6), two blanks, "THE DOG."
  EXPECT_EQ(lists.Text(), u"A CAT.  THE DOG.");
  EXPECT_EQ(lists.Source(), (Words{0, 1, 2, 3, 5, 1, 7, 3, 11, 3, 14, 1}));
  EXPECT_EQ(lists.Target(), (Words{0, 1, 2, 3, 5, 1, 8, 3, 12, 3, 15, 1}));
  EXPECT_EQ(lists.Links(), (Words{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_TRUE(lists.GuardsIntact());
}

TEST(CTextAlignment, LinksCountTheWordsOfEarlierSentences) {
  CTestSlots slots;
  slots.session.dropped = {"the"};
  slots.session.unnumbered = {"."};
  SCallerLists lists;
  ASSERT_EQ(TranslateText(slots, "the cat. the dog.", lists), kAnswerDone);
  EXPECT_EQ(lists.Text(), u"CAT.  DOG.");
  // Source words: the cat . | the dog . ; output words: CAT . | DOG .
  EXPECT_EQ(lists.Links(), (Words{1, 0, 4, 2}));
}

TEST(CTextAlignment, TextWithoutAnyLinksSucceeds) {
  CTestSlots slots;
  slots.session.unnumbered = {"cat", "dog", "."};
  SCallerLists lists;
  ASSERT_EQ(TranslateText(slots, "cat. dog.", lists), kAnswerDone);
  EXPECT_EQ(lists.Text(), u"CAT.  DOG.");
  EXPECT_EQ(lists.linkCapacity, 0u);
  EXPECT_EQ(lists.Target(), (Words{0, 3, 3, 1, 6, 3, 9, 1}));
}

TEST(CTextAlignment, EmptyTranslationLeavesTheBufferEmptyAndTheListsUntouched) {
  CTestSlots slots;
  slots.session.dropped = {"cat", "."};
  SCallerLists lists;
  ASSERT_EQ(TranslateText(slots, "cat.", lists), kAnswerDone);
  EXPECT_EQ(lists.text[0], 0);
  EXPECT_TRUE(lists.ListsUntouched());
  EXPECT_EQ(lists.sourceCapacity, 32u);
}

TEST(CTextAlignment, ASentenceTooLongForItsTablesFailsTheText) {
  CTestSlots slots;
  std::string text;
  for (int i = 0; i < 600; ++i)
    text += "w ";
  SCallerLists lists(4096, 4096);
  ASSERT_EQ(TranslateText(slots, text, lists), kAnswerFailed);
  EXPECT_EQ(lists.text[0], 0);
  EXPECT_TRUE(lists.ListsUntouched());
}

TEST(CTextAlignment, TheTextsTablesHoldAtMost5120Entries) {
  // Sentences of 500 words and a period: 501 entries each.
  std::string sentence;
  for (int i = 0; i < 500; ++i)
    sentence += "w ";
  sentence += ".";
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += sentence;
  {
    CTestSlots slots;
    SCallerLists lists(20000, 10240);
    ASSERT_EQ(TranslateText(slots, text, lists), kAnswerDone);
    EXPECT_EQ(lists.sourceCapacity, 10020u);
    EXPECT_EQ(lists.source[2 * 501], 1001u) << "the second sentence's first word";
    EXPECT_TRUE(lists.GuardsIntact());
  }
  CTestSlots slots;
  SCallerLists lists(20000, 10240);
  ASSERT_EQ(TranslateText(slots, text + sentence, lists), kAnswerFailed);
  EXPECT_TRUE(lists.ListsUntouched());
}

TEST(CTextAlignment, FailuresBeforeAnyTranslation) {
  CTestSlots slots;
  SCallerLists lists;
  EXPECT_EQ(TranslateText(slots, "cat.", lists, false), kAnswerNoDirection);
  EXPECT_EQ(slots.splits, 0);
  slots.splitAnswer = kAnswerBufferTooSmall;
  EXPECT_EQ(TranslateText(slots, "cat.", lists), kAnswerFailed);
  {
    CAllocationFailureScope refuse(3);
    EXPECT_EQ(TranslateText(slots, "cat.", lists), kAnswerOutOfMemory);
  }
  EXPECT_TRUE(lists.ListsUntouched());
}

TEST(CTextAlignment, ShortCallerBufferAnswers14WithTheFullSize) {
  CTestSlots slots;
  SCallerLists lists(8, 32);
  ASSERT_EQ(TranslateText(slots, "a cat. the dog.", lists), kAnswerBufferTooSmall);
  EXPECT_EQ(lists.textCapacity, 17u);
  EXPECT_EQ(lists.Text(), u"A CAT. ");
  EXPECT_TRUE(lists.ListsUntouched());
}

// --- Over the tiny data set ---

// The period test of a session: the engine's sentence look-up.
class CSessionPeriodTest : public CWordPeriodTest {
public:
  CSessionPeriodTest(CMTEngine& engine, int32_t session) : m_engine(engine), m_session(session) {}
  bool KnowsWithPeriod(const CPoolString& word) override {
    return m_engine.LookupSentence(m_session, PoolToWideString(word)) == 1;
  }

private:
  CMTEngine& m_engine;
  int32_t m_session;
};

class WordAlignmentTinyTest : public TinyEngineTest {
protected:
  void SetUp() override {
    TinyEngineTest::SetUp();
    StartDirection();
  }
  CStringPairListRef Split(const char* text) {
    CSessionPeriodTest test(*m_engine, m_session);
    const CPairSession* session = m_engine->GetSession(m_session);
    return SplitWords(CPoolString(text), session->m_tokenText1, session->m_tokenText2, test);
  }

};

TEST_F(WordAlignmentTinyTest, SplitWordsKeepsAKnownPeriodAndSplitsAnUnknownOne) {
  EXPECT_EQ(
      Pairs(Split("the house etc. xyzzy.")),
      (std::vector<std::pair<std::string, std::string>>{
          {"the", "  0"}, {"house", "  1"}, {"etc.", "  2"}, {"xyzzy", "  3"}, {".", "  4"}}));
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
}

// The alignment session over the engine's own session.
class CEngineAlignmentSession : public CAlignmentSession {
public:
  CEngineAlignmentSession(CMTEngine& engine, int32_t session)
      : m_engine(engine), m_session(session) {}
  CStringPairListRef SplitWords(const CPoolString& text) override {
    CSessionPeriodTest test(m_engine, m_session);
    const CPairSession* session = m_engine.GetSession(m_session);
    return ::SplitWords(text, session->m_tokenText1, session->m_tokenText2, test);
  }
  CPoolString TranslateWords(const CStringPairListRef& sourceWords,
                             CStringPairListRef& outputWords) override {
    return m_engine.TranslateSourceWords(m_session, sourceWords, outputWords);
  }

private:
  CMTEngine& m_engine;
  int32_t m_session;
};

TEST_F(WordAlignmentTinyTest, ASentenceWithItsLinks) {
  CEngineAlignmentSession session(*m_engine, m_session);
  SCallerLists lists;
  ASSERT_EQ(TranslateSentence(session, "The white house.", lists), kAnswerDone);
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
  EXPECT_EQ(lists.Text(), u"La casa blanca.");
  EXPECT_EQ(lists.Source(), (Words{0, 3, 4, 5, 10, 5, 15, 1}));
  EXPECT_EQ(lists.Target(), (Words{0, 2, 3, 4, 8, 6, 14, 1}));
  EXPECT_EQ(lists.Links(), (Words{0, 0, 2, 1, 1, 2}));
}

TEST_F(WordAlignmentTinyTest, WordPositionsPlaceAShortWordAfterTheWordHoldingIt) {
  const CWideString text(u"The cat a white house.");
  const CStringPairListRef words = m_engine->BuildInputWords(m_session, WideToPoolString(text));
  EXPECT_EQ(m_engine->GetSessionStatus(m_session), 0);
  uint32_t list[16];
  uint32_t capacity = 16;
  ASSERT_EQ(DeliverWordPositions(text, words, list, &capacity), kAnswerDone);
  EXPECT_EQ(Words(list, list + capacity), (Words{0, 3, 4, 3, 8, 1, 10, 5, 16, 5, 21, 1}));
}

}  // namespace
