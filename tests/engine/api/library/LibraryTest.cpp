// The shared library, loaded by its file name as a host loads it, starting
// from the tiny data set that lies beside this program as its DATA.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

std::u16string LibraryFile() { return Utf8ToUtf16(KESTRELON_LIBRARY_FILE); }

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(library, name));
}

std::vector<int32_t> g_progress;
int32_t Progress(int32_t percent) {
  g_progress.push_back(percent);
  return 0;
}

TEST(Library, ExportsTheSevenNamesAndNoOther) {
  HMODULE library = LoadLibraryW(LibraryFile().c_str());
  ASSERT_NE(library, nullptr) << KESTRELON_LIBRARY_FILE;
  for (const char* name : {"CreateMTobject", "KV_Init", "KV_Translate", "KV_SetLangPair",
                           "KV_Free", "KV_GetUnknownWords", "KV_GetStartMessages"})
    EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  for (const char* name : {"DllMain", "_Z7DllMainPvjS_", "_Z14BuildApiCachesR10CApiEngine",
                           "_Z13FreeApiCachesv", "HeapAlloc", "_Z9HeapAllocPvjm"})
    EXPECT_EQ(GetProcAddress(library, name), nullptr) << name;
  EXPECT_TRUE(FreeLibrary(library));
}

// The library stays loaded for the tests of the suite, as a host keeps it,
// and is unloaded after them.
class LoadedLibrary : public ::testing::Test {
protected:
  static void TearDownTestSuite() {
    if (library != nullptr) {
      EXPECT_TRUE(FreeLibrary(library));
    }
    library = nullptr;
  }
  static void SetUpTestSuite() {
    library = LoadLibraryW(LibraryFile().c_str());
    ASSERT_NE(library, nullptr);
    init = Bind<KV_InitFn>(library, "KV_Init");
    setLangPair = Bind<KV_SetLangPairFn>(library, "KV_SetLangPair");
    translate = Bind<KV_TranslateFn>(library, "KV_Translate");
    release = Bind<KV_FreeFn>(library, "KV_Free");
    create = Bind<CreateMTobjectFn>(library, "CreateMTobject");
    unknownWords = Bind<KV_GetUnknownWordsFn>(library, "KV_GetUnknownWords");
    ASSERT_EQ(init(Progress), 1) << "the engine starts from the DATA beside the program";
  }
  static HMODULE library;
  static KV_InitFn init;
  static KV_SetLangPairFn setLangPair;
  static KV_TranslateFn translate;
  static KV_FreeFn release;
  static CreateMTobjectFn create;
  static KV_GetUnknownWordsFn unknownWords;
};
HMODULE LoadedLibrary::library = nullptr;
KV_InitFn LoadedLibrary::init = nullptr;
KV_SetLangPairFn LoadedLibrary::setLangPair = nullptr;
KV_TranslateFn LoadedLibrary::translate = nullptr;
KV_FreeFn LoadedLibrary::release = nullptr;
CreateMTobjectFn LoadedLibrary::create = nullptr;
KV_GetUnknownWordsFn LoadedLibrary::unknownWords = nullptr;

TEST_F(LoadedLibrary, ExportEdgeCases) {
  struct Case {
    int32_t direction, answer;
  };
  for (auto [direction, answer] : {Case{0, 0}, {1, 0}, {2, 1}, {-1, 1}, {0, 0}})
    EXPECT_EQ(setLangPair(direction), answer) << direction;
  char16_t* result = reinterpret_cast<char16_t*>(this);
  int32_t length = -4;
  EXPECT_EQ(translate(u"abc", 0, &result, &length), 0);
  EXPECT_EQ(length, 1) << "an empty text has an empty translation";
  EXPECT_EQ(translate(u"", 1, &result, &length), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(translate(u"abc", -3, &result, &length), 1);
  EXPECT_EQ(release(), 0) << "no result to free";
  EXPECT_EQ(unknownWords(nullptr, 0), 0);
  auto startMessages = Bind<KV_GetStartMessagesFn>(library, "KV_GetStartMessages");
  ASSERT_NE(startMessages, nullptr);
  char16_t messages[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(startMessages(messages, 4), 1) << "the tiny data start without complaint";
  EXPECT_EQ(messages[0], 0);
  void* object = this;
  EXPECT_EQ(create(&object, 3), 6);
  EXPECT_EQ(object, nullptr);
}

TEST_F(LoadedLibrary, TheApiObjectServesTheTinyEngine) {
  void* made = nullptr;
  ASSERT_EQ(create(&made, 1), 0);
  auto* api = static_cast<CMTObject*>(made);
  uint32_t pairs[4] = {}, capacity = 4;
  ASSERT_EQ(api->GetLanguagePairs(pairs, &capacity), 0u);
  EXPECT_EQ(std::vector<uint32_t>(pairs, pairs + 4), (std::vector<uint32_t>{9, 10, 10, 9}));
  EXPECT_EQ(api->SetLanguagePair(9, 12), 7u);
  EXPECT_EQ(api->SetLanguagePair(9, 9), 4u);
  ASSERT_EQ(api->SetLanguagePair(9, 10), 0u);

  char16_t text[64];
  uint32_t room = 64;
  EXPECT_EQ(api->GetLanguageName(12, 9, text, &room), 0u);
  EXPECT_EQ(std::u16string(text), u"English");
  uint32_t count = 0;
  EXPECT_EQ(api->GetDictionaryCount(0, &count), 0u);
  EXPECT_GE(count, 1u);
  uint32_t names[8], nameRoom = 8;
  ASSERT_EQ(api->GetDictionaries(0, names, &nameRoom), 0u);
  room = 64;
  EXPECT_EQ(api->GetDictionaryName(9, names[0], text, &room), 0u);
  EXPECT_GT(room, 1u);
  EXPECT_EQ(api->GetDictionaries(1, names, &nameRoom), 14u);

  uint32_t options = 0;
  EXPECT_EQ(api->GetOptionCount(&options), 0u);
  EXPECT_GT(options, 0u);
  room = 64;
  EXPECT_EQ(api->GetOptionName(12, 0, text, &room), 0u) << "French is refused by the engine";
  room = 64;
  EXPECT_EQ(api->GetOptionName(9, 0, text, &room), 0u);
  EXPECT_GT(std::u16string(text).size(), 0u);
  uint32_t positions[8], positionRoom = 8;
  EXPECT_EQ(api->SplitSentences(u"The house. The white house.", positions, &positionRoom), 0u)
      << "the status of the refused language is gone";
  EXPECT_EQ(positionRoom, 4u);
  EXPECT_EQ(api->Release(), 0u);
}

std::u16string Translated(KV_TranslateFn translate, KV_FreeFn release, const std::u16string& text,
                          int32_t* answer = nullptr) {
  char16_t* result = nullptr;
  int32_t length = -1;
  const int32_t code =
      translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length);
  if (answer != nullptr)
    *answer = code;
  std::u16string out = code == 0 && result != nullptr && length >= 1
                           ? std::u16string(result, static_cast<size_t>(length - 1))
                           : u"(failed)";
  release();
  return out;
}

TEST_F(LoadedLibrary, TranslatesTheTinyDataSetBothWays) {
  struct Case {
    int32_t direction;
    std::u16string text, translation;
  };
  const Case cases[] = {
      {0, u"the white house", u"la casa blanca"},
      {0, u"The white house. The house.", u"La casa blanca. La casa."},
      {0, u"the white xyzzy", u"el \u2020xyzzy\u2020 blanco"},
      {0, u"The house.\r\n\r\nThe house.", u"La casa.\r\n\r\nLa casa."},
      {1, u"la casa blanca", u"the white house"},
      {1, u"la casa", u"the house"},
      // Characters outside the code page come out as they went in, never
      // read as punctuation; an input U+2020 is no unknown-word mark.
      {0, u"The house \u0414\u043e\u043c is big.",
       u"La casa \u0414\u043e\u043c \u2020is\u2020 \u2020big\u2020."},
      {1, u"la casa \u5927\u304d\u3044.", u"the house \u5927\u304d\u3044."},
      {0, u"the house\u2020", u"la casa \u2020"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(setLangPair(c.direction), 0);
    EXPECT_EQ(Translated(translate, release, c.text), c.translation) << c.direction;
  }
  ASSERT_EQ(setLangPair(0), 0);
}

TEST_F(LoadedLibrary, ATranslationLongerThanTwiceTheTextComesBackWhole) {
  ASSERT_EQ(setLangPair(0), 0);
  g_progress.clear();
  int32_t answer = 9;
  // Two unknown words of one letter: each comes back between two marks.
  EXPECT_EQ(Translated(translate, release, u"q z", &answer), u"\u2020q\u2020 \u2020z\u2020");
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0})) << "translated once";
}

TEST_F(LoadedLibrary, ProgressOfThreeSentences) {
  ASSERT_EQ(setLangPair(0), 0);
  g_progress.clear();
  EXPECT_EQ(Translated(translate, release, u"The house. The white house. The house."),
            u"La casa. La casa blanca. La casa.");
  EXPECT_EQ(g_progress, (std::vector<int32_t>{0, 33, 66}));
}

TEST_F(LoadedLibrary, AnOptionNameInARefusedLanguageLeavesTheNextTranslationWhole) {
  void* made = nullptr;
  ASSERT_EQ(create(&made, 1), 0);
  auto* api = static_cast<CMTObject*>(made);
  ASSERT_EQ(api->SetLanguagePair(9, 10), 0u);
  char16_t name[64];
  uint32_t room = 64;
  EXPECT_EQ(api->GetOptionName(12, 0, name, &room), 0u);
  char16_t result[64];
  uint32_t capacity = 64;
  EXPECT_EQ(api->Translate(u"the white house", result, &capacity), 0u);
  EXPECT_EQ(std::u16string(result), u"la casa blanca");
  EXPECT_EQ(capacity, 15u);
  capacity = 5;
  EXPECT_EQ(api->Translate(u"the white house", result, &capacity), 14u);
  EXPECT_EQ(std::u16string(result), u"la c");
  EXPECT_EQ(capacity, 15u);
  EXPECT_EQ(api->Release(), 0u);
}

// Random UTF-16 (lone surrogates, NULs, a text of 100,000 units), lengths
// and null pointers into KV_Translate and the API object of the real
// engine: every call answers a code, writes only inside the buffer it is
// given, and a normal translation works afterwards.
TEST_F(LoadedLibrary, RandomTextsLengthsAndBuffers) {
  ASSERT_EQ(setLangPair(0), 0);
  void* made = nullptr;
  ASSERT_EQ(create(&made, 1), 0);
  auto* api = static_cast<CMTObject*>(made);
  ASSERT_EQ(api->SetLanguagePair(9, 10), 0u);
  std::mt19937 random(1219);
  const char16_t kPieces[] = {u'a', u'.', u' ', u'\n', u'\t', u'?', 0xD800, 0xDFFF, 0x2020, 0x00E9};
  for (int round = 0; round < 24; ++round) {
    const size_t size = round == 0 ? 100000 : random() % 300;
    std::vector<char16_t> text(size + 1, 0);
    for (size_t i = 0; i < size; ++i)
      text[i] = round == 0 ? u'a'
                : random() % 3 == 0 ? static_cast<char16_t>(random() % 0x10000)
                                    : kPieces[random() % 10];
    if (round % 5 == 1 && size > 2)
      text[size / 2] = 0;
    const int32_t length = round % 4 == 3 ? -1 - static_cast<int32_t>(random() % 3)
                                          : static_cast<int32_t>(random() % (size + 2));
    char16_t* result = nullptr;
    int32_t resultLength = -9;
    const int32_t answer = translate(text.data(), length, &result, &resultLength);
    EXPECT_TRUE(answer == 0 || answer == 1) << round;
    if (answer == 0 && length > 0) {
      ASSERT_GE(resultLength, 1) << round;
      EXPECT_EQ(result[resultLength - 1], 0) << round;
    }
    release();

    const uint32_t room = random() % 3 == 0 ? 0 : random() % 400;
    std::vector<char16_t> buffer(room + 8, u'#');
    uint32_t capacity = room;
    const uint32_t code =
        api->Translate(text.data(), random() % 4 == 0 ? nullptr : buffer.data(), &capacity);
    EXPECT_TRUE(code == 0 || code == 2 || code == 14) << round << ": " << code;
    for (size_t i = room; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], u'#') << round;
  }
  EXPECT_EQ(Translated(translate, release, u"the white house"), u"la casa blanca");
  char16_t result[32];
  uint32_t capacity = 32;
  EXPECT_EQ(api->Translate(u"the white house", result, &capacity), 0u);
  EXPECT_EQ(std::u16string(result), u"la casa blanca");
  api->Release();
}

}  // namespace
