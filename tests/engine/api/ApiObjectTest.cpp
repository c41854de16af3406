// The API object over a small engine: its conventions, the query, name,
// option and dictionary operations, and the sentence-by-sentence
// translation with its progress calls.

#include "engine/api/ApiObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/api/ApiTables.h"
#include "platform/Heap.h"
#include "tests/engine/api/FakeApiEngine.h"

namespace {

std::vector<int32_t> g_progress;
int32_t g_stopAt = -2;  // the progress value at which the callback answers -1

int32_t RecordProgress(int32_t percent) {
  g_progress.push_back(percent);
  return percent == g_stopAt ? -1 : 0;
}

class ApiObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(BuildApiCaches(engine));
    object = NewObject<CApiObject>(&engine);
    ASSERT_NE(object, nullptr);
    g_progress.clear();
    g_stopAt = -2;
  }
  void TearDown() override {
    if (object != nullptr)
      object->Release();
    FreeApiCaches();
  }
  void Select() { ASSERT_EQ(object->SetLanguagePair(9, 10), 0u); }

  std::u16string Translated(const char16_t* text, uint32_t* answer = nullptr) {
    char16_t buffer[512];
    uint32_t capacity = 512;
    uint32_t code = object->Translate(text, buffer, &capacity);
    if (answer != nullptr)
      *answer = code;
    return code == 0 ? std::u16string(buffer) : std::u16string();
  }

  CFakeApiEngine engine;
  CApiObject* object = nullptr;
};

TEST_F(ApiObjectTest, WithoutADirectionEveryDirectionOperationAnswersFive) {
  uint32_t n = 7, list[8], capacity = 8, value = 0;
  char16_t text[16];
  uint32_t textCapacity = 16;
  const std::vector<std::pair<const char*, std::function<uint32_t()>>> calls = {
      {"GetPartOfSpeechCount", [&] { return object->GetPartOfSpeechCount(&n); }},
      {"GetDictionaryCount", [&] { return object->GetDictionaryCount(0, &n); }},
      {"GetOptionCount", [&] { return object->GetOptionCount(&n); }},
      {"GetOptionValueCount", [&] { return object->GetOptionValueCount(0, &n); }},
      {"GetPartsOfSpeech", [&] { return object->GetPartsOfSpeech(list, &capacity); }},
      {"GetDictionaries", [&] { return object->GetDictionaries(0, list, &capacity); }},
      {"GetOptions", [&] { return object->GetOptions(list, &capacity); }},
      {"GetOptionValues", [&] { return object->GetOptionValues(0, list, &capacity); }},
      {"GetPartOfSpeechName", [&] { return object->GetPartOfSpeechName(9, 1 << 16, text, &textCapacity); }},
      {"GetDictionaryName", [&] { return object->GetDictionaryName(9, 1, text, &textCapacity); }},
      {"GetOptionName", [&] { return object->GetOptionName(9, 0, text, &textCapacity); }},
      {"GetOptionValueName", [&] { return object->GetOptionValueName(9, 0, 0, text, &textCapacity); }},
      {"GetLanguagePair", [&] { return object->GetLanguagePair(&n, &value); }},
      {"SplitSentences", [&] { return object->SplitSentences(u"A. B.", list, &capacity); }},
      {"Translate", [&] { return object->Translate(u"A.", text, &textCapacity); }},
      {"GetOptionValue", [&] { return object->GetOptionValue(0, &value); }},
      {"SetOptionValue", [&] { return object->SetOptionValue(0, 1); }},
      {"GetEnabledDictionaries", [&] { return object->GetEnabledDictionaries(list, &capacity); }},
      {"SetEnabledDictionaries", [&] { return object->SetEnabledDictionaries(list, 0); }},
      {"SetProgressCallback", [&] { return object->SetProgressCallback(RecordProgress); }},
  };
  for (const auto& [name, call] : calls)
    EXPECT_EQ(call(), 5u) << name;
  EXPECT_EQ(engine.translations, 0);
}

TEST_F(ApiObjectTest, SetLanguagePairMapsThenFindsTheDirection) {
  struct Case {
    uint32_t source, target, answer;
  };
  for (auto [source, target, answer] :
       {Case{9, 12, 7}, {12, 9, 7}, {9, 9, 4}, {10, 9, 0}, {9, 10, 0}}) {
    EXPECT_EQ(object->SetLanguagePair(source, target), answer) << source << "-" << target;
  }
  uint32_t source = 0, target = 0;
  EXPECT_EQ(object->SetLanguagePair(9, 12), 7u);
  EXPECT_EQ(object->GetLanguagePair(&source, &target), 0u);
  EXPECT_EQ(source, 9u) << "a failed call keeps the earlier selection";
  EXPECT_EQ(target, 10u);
}

TEST_F(ApiObjectTest, QueriesAndNames) {
  uint32_t count = 0;
  EXPECT_EQ(object->GetLanguageCount(&count), 0u);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(object->GetLanguagePairCount(&count), 0u);
  EXPECT_EQ(count, 2u);
  uint32_t ids[6], capacity = 6;
  EXPECT_EQ(object->GetLanguages(ids, &capacity), 0u);
  EXPECT_EQ(std::vector<uint32_t>(ids, ids + 6), (std::vector<uint32_t>{9, 12, 7, 16, 22, 10}));
  capacity = 3;
  EXPECT_EQ(object->GetLanguagePairs(ids, &capacity), 14u);
  EXPECT_EQ(capacity, 4u);

  char16_t text[32];
  uint32_t room = 32;
  EXPECT_EQ(object->GetLanguageName(12, 9, text, &room), 0u) << "French is a UI language";
  EXPECT_EQ(std::u16string(text), u"English");
  room = 32;
  EXPECT_EQ(object->GetLanguageName(25, 9, text, &room), 12u);
  EXPECT_EQ(object->GetLanguageName(10, 12, text, &room), 7u);
  room = 32;
  EXPECT_EQ(object->GetLanguageName(10, 10, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"Espa\u00f1ol");

  Select();
  room = 32;
  EXPECT_EQ(object->GetPartOfSpeechName(10, 4u << 16, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"pos-es-12");
  room = 32;
  EXPECT_EQ(object->GetPartOfSpeechName(10, 11, text, &room), 8u);
  EXPECT_EQ(object->GetPartOfSpeechName(13, 1u << 16, text, &room), 12u);
  room = 32;
  EXPECT_EQ(object->GetOptionName(9, 0, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"Address") << "its own session kept English";

  room = 32;
  EXPECT_EQ(object->GetDictionaryName(9, 2, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"USER");
  EXPECT_EQ(object->GetDictionaryName(9, 3, text, &room), 9u) << "MED is of the other direction";
  EXPECT_EQ(object->GetDictionaryName(9, 0, text, &room), 9u);

  EXPECT_EQ(object->GetDictionaryCount(0, &count), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(object->GetDictionaryCount(1, &count), 0u);
  EXPECT_EQ(count, 0u);
  uint32_t list[4], listRoom = 4;
  EXPECT_EQ(object->GetDictionaries(0, list, &listRoom), 0u);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 2), (std::vector<uint32_t>{1, 2}));
  listRoom = 4;
  EXPECT_EQ(object->GetDictionaries(1, list, &listRoom), 14u);

  EXPECT_EQ(object->GetPartOfSpeechCount(&count), 0u);
  EXPECT_EQ(count, 19u);
  EXPECT_EQ(object->GetUnknownWords(nullptr, 5), 0u);
  EXPECT_EQ(object->Reserved30(), 1u);
  EXPECT_EQ(object->Reserved31(), 1u);
  room = 32;
  EXPECT_EQ(object->GetVersion(text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"1.0");
}

TEST_F(ApiObjectTest, OptionsAndTheirNames) {
  Select();
  uint32_t count = 0, list[4], room = 4;
  EXPECT_EQ(object->GetOptionCount(&count), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(object->GetOptions(list, &room), 0u);
  EXPECT_EQ(room, 2u);
  room = 1;
  EXPECT_EQ(object->GetOptions(list, &room), 14u);
  EXPECT_EQ(room, 2u);
  EXPECT_EQ(object->GetOptionValueCount(0, &count), 0u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(object->GetOptionValueCount(5, &count), 18u);
  room = 4;
  EXPECT_EQ(object->GetOptionValues(0, list, &room), 0u);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 3), (std::vector<uint32_t>{0, 1, 2}));

  uint32_t value = 9;
  EXPECT_EQ(object->SetOptionValue(0, 2), 0u);
  EXPECT_EQ(object->GetOptionValue(0, &value), 0u);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(object->SetOptionValue(0, 7), 18u);
  EXPECT_EQ(object->GetOptionValue(4, &value), 18u);

  char16_t text[32];
  uint32_t textRoom = 32;
  EXPECT_EQ(object->GetOptionName(10, 1, text, &textRoom), 0u);
  EXPECT_EQ(std::u16string(text), u"P\u00fablico");
  EXPECT_EQ(textRoom, 32u) << "the name copies itself and leaves the capacity";
  textRoom = 3;
  EXPECT_EQ(object->GetOptionName(10, 1, text, &textRoom), 14u);
  EXPECT_EQ(textRoom, 3u);
  textRoom = 0;
  EXPECT_EQ(object->GetOptionName(10, 1, nullptr, &textRoom), 14u);
  EXPECT_EQ(textRoom, 8u) << "a capacity of 0 asks for the size";
  textRoom = 32;
  EXPECT_EQ(object->GetOptionValueName(9, 0, 1, text, &textRoom), 0u);
  EXPECT_EQ(std::u16string(text), u"value 1") << "names follow the last UI language";
  EXPECT_EQ(object->GetOptionValueName(12, 0, 1, text, &textRoom), 7u);
  EXPECT_EQ(object->GetOptionValueName(9, 0, 9, text, &textRoom), 18u);
}

TEST_F(ApiObjectTest, AnOptionNameInARefusedLanguageLeavesNoStatusBehind) {
  Select();
  char16_t text[32];
  uint32_t room = 32;
  EXPECT_EQ(object->GetOptionName(12, 0, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"Address") << "the session's own language stays";
  EXPECT_EQ(Translated(u"One."), u"<One.>");
}

TEST_F(ApiObjectTest, EnabledDictionariesByNameIndex) {
  Select();
  uint32_t list[4], room = 4;
  EXPECT_EQ(object->GetEnabledDictionaries(list, &room), 0u);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 2), (std::vector<uint32_t>{1, 2}));
  const uint32_t onlyUser[] = {2};
  EXPECT_EQ(object->SetEnabledDictionaries(onlyUser, 1), 0u);
  room = 4;
  EXPECT_EQ(object->GetEnabledDictionaries(list, &room), 0u);
  EXPECT_EQ(room, 1u);
  EXPECT_EQ(list[0], 2u);
  const uint32_t withOther[] = {1, 3};
  EXPECT_EQ(object->SetEnabledDictionaries(withOther, 2), 9u);
  room = 4;
  EXPECT_EQ(object->GetEnabledDictionaries(list, &room), 0u);
  EXPECT_EQ(room, 1u) << "a refused list changes nothing";
  EXPECT_EQ(object->SetEnabledDictionaries(nullptr, 0), 0u);
  room = 4;
  EXPECT_EQ(object->GetEnabledDictionaries(list, &room), 14u) << "none enabled";
  EXPECT_EQ(object->SetEnabledDictionaries(nullptr, 2), 14u);
}

TEST_F(ApiObjectTest, SplitSentencesGivesStartAndLength) {
  Select();
  uint32_t positions[8], room = 8;
  EXPECT_EQ(object->SplitSentences(u"Mr. Smith came. He sat.\r\nEnd", positions, &room), 0u);
  EXPECT_EQ(room, 6u);
  EXPECT_EQ(std::vector<uint32_t>(positions, positions + 6),
            (std::vector<uint32_t>{0, 15, 15, 8, 23, 5}));
  room = 8;
  EXPECT_EQ(object->SplitSentences(u"", positions, &room), 14u);
  EXPECT_EQ(room, 0u);
}

TEST_F(ApiObjectTest, TranslatesSentenceBySentenceWithTheLayoutBetween) {
  Select();
  ASSERT_EQ(object->SetProgressCallback(RecordProgress), 0u);
  EXPECT_EQ(Translated(u"One. Two."), u"<One.> <Two.>");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0, 50}));
  g_progress.clear();
  EXPECT_EQ(Translated(u"A.\r\n\r\nB! C?"), u"<A.>\r\n\r\n<B!> <C?>");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0, 33, 66}));
  g_progress.clear();
  EXPECT_EQ(Translated(u"Alone"), u"<Alone>");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0}));
  g_progress.clear();
  EXPECT_EQ(Translated(u"A. DROP. B."), u"<A.>  <B.>");
  // A tab ends a sentence and stays between the translations, with any
  // blanks or further tabs after it.
  EXPECT_EQ(Translated(u"One\tTwo."), u"<One>\t<Two.>");
  EXPECT_EQ(Translated(u"One.\t Two"), u"<One.>\t <Two>");
  EXPECT_EQ(Translated(u"One\t\tTwo"), u"<One>\t\t<Two>");
}

TEST_F(ApiObjectTest, ACallbackAnsweringMinusOneStopsAfterThatSentence) {
  Select();
  ASSERT_EQ(object->SetProgressCallback(RecordProgress), 0u);
  g_stopAt = 0;
  uint32_t answer = 9;
  EXPECT_EQ(Translated(u"A. B. C.", &answer), u"<A.>");
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0}));
  EXPECT_EQ(engine.translations, 1);
}

TEST_F(ApiObjectTest, TranslateFailures) {
  Select();
  struct Case {
    std::u16string text;
    uint32_t answer;
  };
  const Case cases[] = {
      {u"", 2},
      {std::u16string(10241, u'a'), 2},
      {std::u16string(10000, u'a'), 0},
      {u"One. FAIL. Two.", 2},
  };
  for (const Case& c : cases) {
    std::vector<char16_t> buffer(12000, u'#');
    uint32_t capacity = static_cast<uint32_t>(buffer.size());
    EXPECT_EQ(object->Translate(c.text.c_str(), buffer.data(), &capacity), c.answer)
        << c.text.size();
    if (c.answer != 0) {
      EXPECT_EQ(buffer[0], 0) << "the buffer is emptied first";
    }
  }
  EXPECT_EQ(Translated(u"Next."), u"<Next.>") << "the status of the failure is gone";
}

TEST_F(ApiObjectTest, TranslateIntoASmallBufferCutsAndReportsTheNeed) {
  Select();
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  uint32_t capacity = 4;
  EXPECT_EQ(object->Translate(u"Hello.", buffer, &capacity), 14u);
  EXPECT_EQ(std::u16string(buffer), u"<He");
  EXPECT_EQ(capacity, 9u);
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  capacity = 0;
  EXPECT_EQ(object->Translate(u"Hello.", buffer, &capacity), 14u);
  EXPECT_EQ(buffer[0], u'#') << "a capacity of 0 writes nothing";
  EXPECT_EQ(capacity, 9u);
  capacity = 0;
  EXPECT_EQ(object->Translate(u"Hello.", nullptr, &capacity), 14u);
  EXPECT_EQ(capacity, 9u);
}

TEST_F(ApiObjectTest, NullArgumentsAnswerFourteenAndWriteNothing) {
  Select();
  char16_t text[4] = {u'#'};
  uint32_t room = 4;
  EXPECT_EQ(object->Translate(nullptr, text, &room), 14u);
  EXPECT_EQ(object->Translate(u"A.", text, nullptr), 14u);
  EXPECT_EQ(text[0], u'#');
  EXPECT_EQ(object->SplitSentences(nullptr, nullptr, &room), 14u);
  EXPECT_EQ(object->GetVersion(text, nullptr), 14u);
  EXPECT_EQ(object->GetLanguagePair(nullptr, &room), 14u);
  EXPECT_EQ(object->GetOptionCount(nullptr), 14u);
  EXPECT_EQ(object->GetDictionaries(0, nullptr, nullptr), 14u);
  EXPECT_EQ(object->LookupDictionaryEntry(nullptr, text, &room), 14u);
  EXPECT_EQ(object->LookupDictionaryEntry(u"word=A\t", text, nullptr), 14u);
  EXPECT_EQ(room, 4u);
  EXPECT_EQ(text[0], u'#');
  // A query that names no word is no missing argument.
  EXPECT_EQ(object->LookupDictionaryEntry(u"headword=A\t", text, &room), 13u);
}

TEST_F(ApiObjectTest, OutOfMemoryAnswersSeventeenAndTheNextTranslationWorks) {
  Select();
  for (long skip = 0; skip < 8; ++skip) {
    char16_t buffer[64];
    uint32_t capacity = 64;
    uint32_t answer;
    {
      CAllocationFailureScope refuse(skip, 1);
      answer = object->Translate(u"One. Two.", buffer, &capacity);
    }
    EXPECT_TRUE(answer == 0 || answer == 2 || answer == 17) << skip << ": " << answer;
  }
  EXPECT_EQ(Translated(u"One. Two."), u"<One.> <Two.>");
}

TEST(ApiObjectSessions, TheObjectHoldsOneSessionUntilReleased) {
  CFakeApiEngine engine;
  ASSERT_TRUE(BuildApiCaches(engine));
  CApiObject* object = NewObject<CApiObject>(&engine);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(engine.OpenSessionCount(), 1);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(engine.OpenSessionCount(), 0);

  engine.sessionLimit = 0;
  engine.sessions.clear();
  CApiObject* without = NewObject<CApiObject>(&engine);
  char16_t text[8];
  uint32_t room = 8;
  EXPECT_EQ(without->GetVersion(text, &room), 3u);
  without->Release();
  CApiObject* noEngine = NewObject<CApiObject>(nullptr);
  EXPECT_EQ(noEngine->GetVersion(text, &room), 3u);
  noEngine->Release();
  FreeApiCaches();
}

// Random UTF-16 (lone surrogates, NULs, long texts), capacities and null
// buffers: every call answers a code, writes only inside the buffer it is
// given, and a normal translation works afterwards.
TEST_F(ApiObjectTest, RandomTextsCapacitiesAndNullBuffers) {
  Select();
  std::mt19937 random(20261219);
  for (int round = 0; round < 60; ++round) {
    const size_t length = round == 0 ? 100000 : random() % 3000;
    std::u16string text(length, u'a');
    for (char16_t& unit : text) {
      switch (random() % 8) {
        case 0: unit = static_cast<char16_t>(0xD800 + random() % 0x800); break;
        case 1: unit = u'.'; break;
        case 2: unit = u' '; break;
        case 3: unit = random() % 50 == 0 ? 0 : u'\n'; break;
        default: unit = static_cast<char16_t>(random() % 0x10000); break;
      }
    }
    const uint32_t room = random() % 4 == 0 ? 0 : random() % 5000;
    std::vector<char16_t> buffer(static_cast<size_t>(room) + 16, u'#');
    uint32_t capacity = room;
    char16_t* target = random() % 5 == 0 ? nullptr : buffer.data();
    const uint32_t answer = object->Translate(text.c_str(), target, &capacity);
    EXPECT_TRUE(answer == 0 || answer == 2 || answer == 14) << round << ": " << answer;
    for (size_t i = room; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], u'#') << "written past the capacity in round " << round;
    uint32_t positions[64], positionRoom = random() % 64;
    const uint32_t split = object->SplitSentences(text.c_str(), positions, &positionRoom);
    EXPECT_TRUE(split == 0 || split == 14) << round;
  }
  EXPECT_EQ(Translated(u"One. Two."), u"<One.> <Two.>");
}

}  // namespace
