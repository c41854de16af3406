// The KV_ functions and CreateMTobject in this program, over a small
// engine installed as the library's engine.

#include "engine/api/Exports.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/api/ApiObject.h"
#include "platform/Heap.h"
#include "tests/engine/api/FakeApiEngine.h"

extern "C" {
uint32_t VersionFromC(void* object, char16_t* text, uint32_t* capacity);
uint32_t LanguageCountFromC(void* object, uint32_t* count);
uint32_t ReservedFromC(void* object);
uint32_t UnknownWordsFromC(void* object);
void DestroyFromC(void* object);
}

namespace {

CFakeApiEngine* g_fake = nullptr;
int g_made = 0;
int g_directions = 2;
std::vector<int32_t> g_progress;
int32_t g_answer = 0;

CApiEngine* MakeFake() {
  ++g_made;
  g_fake = NewObject<CFakeApiEngine>();
  if (g_fake != nullptr && g_directions != 2) {
    g_fake->directions.resize(static_cast<size_t>(g_directions), {9, 10});
    g_fake->dictionaries.resize(static_cast<size_t>(g_directions), {"GEN"});
  }
  return g_fake;
}
CApiEngine* MakeNothing() { return nullptr; }

int32_t Progress(int32_t percent) {
  g_progress.push_back(percent);
  return g_answer;
}

class ExportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    g_made = 0;
    g_directions = 2;
    g_progress.clear();
    g_answer = 0;
    SetApiEngineFactory(MakeFake);
  }
  void TearDown() override {
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    EXPECT_EQ(GetLibraryEngine(), nullptr);
    SetApiEngineFactory(nullptr);
  }
  std::u16string Translate(const std::u16string& text, int32_t* answer = nullptr) {
    char16_t* result = nullptr;
    int32_t length = -5;
    int32_t code = KV_Translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length);
    if (answer != nullptr)
      *answer = code;
    if (code != 0 || result == nullptr)
      return u"(" + std::u16string(1, static_cast<char16_t>(u'0' + length)) + u")";
    EXPECT_EQ(result[length - 1], 0);
    return std::u16string(result, static_cast<size_t>(length - 1));
  }
};

TEST_F(ExportsTest, InitSelectsDirectionZeroAndTranslates) {
  ASSERT_EQ(KV_Init(Progress), 1);
  EXPECT_EQ(Translate(u"One. Two."), u"<One.> <Two.>");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0, 50}));
  EXPECT_EQ(KV_SetLangPair(1), 0);
  EXPECT_EQ(KV_SetLangPair(0), 0);
  EXPECT_EQ(KV_GetUnknownWords(nullptr, 0), 0);
  EXPECT_NE(KV_Free(), 0);
  EXPECT_EQ(KV_Free(), 0) << "a second free finds nothing";
}

TEST_F(ExportsTest, EdgeCases) {
  ASSERT_EQ(KV_Init(nullptr), 1);
  struct Case {
    std::u16string text;
    int32_t length;
    int32_t answer;
    int32_t resultLength;
  };
  const Case cases[] = {
      {u"", 1, 1, 0},          // only a NUL: no sentence
      {u"Hey", 3, 0, 6},       // "<Hey>" and its NUL
      {u"A. B", 2, 0, 5},      // read no further than length: "A."
      {u"Hi", 400, 0, 5},      // read no further than the NUL
      {u"FAIL.", 5, 1, 0},
  };
  for (const Case& c : cases) {
    char16_t* result = nullptr;
    int32_t length = -7;
    EXPECT_EQ(KV_Translate(c.text.c_str(), c.length, &result, &length), c.answer) << c.length;
    EXPECT_EQ(length, c.resultLength) << c.length;
  }

  // Length 0 is an empty text with an empty translation; a refused call
  // leaves no pointer to an earlier result, which it has just freed.
  char16_t* result = reinterpret_cast<char16_t*>(this);
  int32_t length = -7;
  EXPECT_EQ(KV_Translate(u"abc", 0, &result, &length), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(KV_Translate(u"Hey", 3, &result, &length), 0);
  EXPECT_EQ(KV_Translate(u"FAIL.", 5, &result, &length), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(length, 0);
  result = reinterpret_cast<char16_t*>(this);
  length = -7;
  EXPECT_EQ(KV_Translate(u"abc", -1, &result, &length), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(length, 0);
  result = reinterpret_cast<char16_t*>(this);
  EXPECT_EQ(KV_Translate(nullptr, 3, &result, &length), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(KV_Translate(u"abc", 3, nullptr, &length), 1);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(KV_Translate(u"abc", 3, &result, nullptr), 1);

  for (int32_t direction : {2, -1, 7})
    EXPECT_EQ(KV_SetLangPair(direction), 1) << direction;
}

TEST_F(ExportsTest, ATranslationLongerThanTwiceTheTextComesBackWhole) {
  ASSERT_EQ(KV_Init(Progress), 1);
  int32_t answer = 9;
  EXPECT_EQ(Translate(u"GROW", &answer), u"<GROWGROWGROWGROWGROWGROWGROWGROWGROWGROW>");
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_progress.size(), 1u) << "translated once";
  EXPECT_EQ(g_fake->translations, 1);
}

TEST_F(ExportsTest, BeforeInitAndWithoutEngine) {
  EXPECT_EQ(KV_SetLangPair(0), 1);
  char16_t* result = nullptr;
  int32_t length = 3;
  EXPECT_EQ(KV_Translate(u"A.", 2, &result, &length), 1);
  EXPECT_EQ(length, 0);
  void* object = this;
  EXPECT_EQ(CreateMTobject(&object, 3), 6);
  EXPECT_EQ(object, nullptr);
  object = this;
  EXPECT_EQ(CreateMTobject(&object, 1), 3) << "no engine yet";
  EXPECT_EQ(object, nullptr);

  SetApiEngineFactory(MakeNothing);
  EXPECT_EQ(KV_Init(Progress), 0);
  SetApiEngineFactory(MakeFake);
  g_directions = 3;
  EXPECT_EQ(KV_Init(Progress), 0) << "more than two directions";
}

TEST_F(ExportsTest, EngineThatCannotServeIsDestroyed) {
  g_directions = 0;
  EXPECT_EQ(CreateMTobject(nullptr, 2), 3);
  EXPECT_EQ(GetLibraryEngine(), nullptr);
  EXPECT_EQ(g_made, 1);
}

TEST_F(ExportsTest, KindOneThatCannotAllocateAnswersThree) {
  ASSERT_EQ(CreateMTobject(nullptr, 2), 0);
  EXPECT_EQ(CreateMTobject(nullptr, 2), 0);
  EXPECT_EQ(g_made, 1) << "a second kind 2 does nothing";
  void* object = this;
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(CreateMTobject(&object, 1), 3);
  }
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(CreateMTobject(&object, 1), 0);
  ASSERT_NE(object, nullptr);
  auto* api = static_cast<CMTObject*>(object);
  char16_t version[8];
  uint32_t capacity = 8;
  EXPECT_EQ(api->GetVersion(version, &capacity), 0u);
  EXPECT_EQ(std::u16string(version), u"1.0");
  EXPECT_EQ(g_fake->OpenSessionCount(), 1);
  api->Release();
  EXPECT_EQ(g_fake->OpenSessionCount(), 0);
}

TEST_F(ExportsTest, ACHostReachesTheOperationsInSlotOrder) {
  ASSERT_EQ(CreateMTobject(nullptr, 2), 0);
  void* object = nullptr;
  ASSERT_EQ(CreateMTobject(&object, 1), 0);
  char16_t version[8];
  uint32_t capacity = 8, count = 0;
  EXPECT_EQ(VersionFromC(object, version, &capacity), 0u);
  EXPECT_EQ(std::u16string(version), u"1.0");
  EXPECT_EQ(LanguageCountFromC(object, &count), 0u);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(ReservedFromC(object), 2u);
  EXPECT_EQ(UnknownWordsFromC(object), 0u);
  EXPECT_EQ(g_fake->OpenSessionCount(), 1);
  DestroyFromC(object);
  EXPECT_EQ(g_fake->OpenSessionCount(), 0);
}

TEST_F(ExportsTest, ASecondInitReleasesTheFirstObject) {
  ASSERT_EQ(KV_Init(Progress), 1);
  ASSERT_EQ(KV_Init(Progress), 1);
  EXPECT_EQ(g_fake->OpenSessionCount(), 1);
  EXPECT_EQ(Translate(u"Yes."), u"<Yes.>");
}

TEST_F(ExportsTest, CancelStopsAfterTheCurrentSentence) {
  ASSERT_EQ(KV_Init(Progress), 1);
  g_answer = -1;
  EXPECT_EQ(Translate(u"A. B. C."), u"<A.>");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0}));
}

TEST_F(ExportsTest, RandomTextsLengthsAndPointers) {
  ASSERT_EQ(KV_Init(Progress), 1);
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const size_t size = round == 0 ? 100000 : random() % 4000;
    std::vector<char16_t> text(size + 1);
    for (size_t i = 0; i < size; ++i) {
      const unsigned pick = random() % 10;
      text[i] = pick == 0   ? static_cast<char16_t>(0xDC00 + random() % 0x400)
                : pick == 1 ? u'.'
                : pick == 2 ? u' '
                : pick == 3 && random() % 40 == 0 ? u'\0'
                            : static_cast<char16_t>(random() % 0x10000);
    }
    text[size] = 0;
    const int32_t length = random() % 6 == 0 ? -static_cast<int32_t>(random() % 5)
                                             : static_cast<int32_t>(random() % (size + 1));
    char16_t* result = nullptr;
    int32_t resultLength = -3;
    const int32_t answer = KV_Translate(text.data(), length, random() % 7 == 0 ? nullptr : &result,
                                        &resultLength);
    EXPECT_TRUE(answer == 0 || answer == 1) << round;
    if (answer == 0 && length > 0 && result != nullptr) {
      ASSERT_GE(resultLength, 1);
      EXPECT_EQ(result[resultLength - 1], 0);
    }
  }
  EXPECT_EQ(Translate(u"After."), u"<After.>");
}

}  // namespace
