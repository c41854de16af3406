// The API tables built from a small engine, and the copy-out operations
// into buffers whose every unit the tests check.

#include "engine/api/ApiTables.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Heap.h"
#include "tests/engine/api/FakeApiEngine.h"

namespace {

class ApiTablesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(BuildApiCaches(engine)); }
  void TearDown() override { FreeApiCaches(); }
  CFakeApiEngine engine;
};

TEST_F(ApiTablesTest, LanguagesAndPartsOfSpeechMapBothWays) {
  EXPECT_TRUE(IsSupportedUiLangId(12));
  EXPECT_FALSE(IsSupportedUiLangId(11));
  struct Case {
    uint32_t api, engine;
  };
  for (auto [api, engineId] : {Case{9, 9}, {10, 10}, {12, 0}, {7, 0}, {0, 0}})
    EXPECT_EQ(ApiToEngineLanguage(api), engineId) << api;
  EXPECT_EQ(EngineToApiLanguage(10), 10u);
  EXPECT_EQ(EngineToApiLanguage(12), 0u);

  EXPECT_EQ(EngineToApiPartOfSpeech(11), 0u);
  EXPECT_EQ(EngineToApiPartOfSpeech(0), 0u);
  EXPECT_EQ(EngineToApiPartOfSpeech(21), 0u);
  EXPECT_EQ(ApiToEnginePartOfSpeech(4u << 16), 12u);
  EXPECT_EQ(ApiToEnginePartOfSpeech(4), 0u);
  EXPECT_EQ(EngineToApiPartOfSpeech(1), 1u << 16);
  EXPECT_EQ(EngineToApiPartOfSpeech(20), 14u << 16);
}

TEST_F(ApiTablesTest, ListsFollowTheEngine) {
  ASSERT_EQ(GetDirectionTableCount(), 2u);
  const uint32_t* directions = GetDirectionTable();
  EXPECT_EQ(std::vector<uint32_t>(directions, directions + 4), (std::vector<uint32_t>{9, 10, 10, 9}));

  ASSERT_EQ(GetPartOfSpeechListCount(), 19u);
  const uint32_t* codes = GetPartOfSpeechList();
  const uint32_t expected[19] = {1, 6, 2, 3, 5, 8, 9, 10, 12, 15, 4, 11, 7, 16, 17, 19, 13, 18, 14};
  for (uint32_t i = 0; i < 19; ++i)
    EXPECT_EQ(codes[i], expected[i] << 16) << i;

  // GEN is shared by both directions: one name, in both rows.
  ASSERT_EQ(GetDictionaryNameCount(), 3u);
  EXPECT_EQ(DictionaryNameIndex(CWideString("GEN")), 1u);
  EXPECT_EQ(DictionaryNameIndex(CWideString("USER")), 2u);
  EXPECT_EQ(DictionaryNameIndex(CWideString("MED")), 3u);
  EXPECT_EQ(DictionaryNameIndex(CWideString("GE")), 0u);
  EXPECT_EQ(DictionaryNameOf(4).GetLength(), 0);
  EXPECT_EQ(DictionaryNameOf(0).GetLength(), 0);
  const uint32_t* row0 = GetDictionaryMatrixRow(0);
  const uint32_t* row1 = GetDictionaryMatrixRow(1);
  EXPECT_EQ(std::vector<uint32_t>(row0, row0 + 3), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_EQ(std::vector<uint32_t>(row1, row1 + 3), (std::vector<uint32_t>{1, 3, 0}));
  EXPECT_EQ(GetDictionaryMatrixRow(2), nullptr);
}

TEST_F(ApiTablesTest, ASecondBuildLeavesTheSameTables) {
  ASSERT_TRUE(BuildApiCaches(engine));
  EXPECT_EQ(GetDictionaryNameCount(), 3u);
  EXPECT_EQ(ApiToEngineLanguage(9), 9u);
  EXPECT_EQ(GetPartOfSpeechListCount(), 19u);
}

TEST(ApiTablesBuild, AnEngineWithoutDictionariesOrSessionsCannotServe) {
  CFakeApiEngine empty;
  empty.dictionaries = {{}, {}};
  EXPECT_FALSE(BuildApiCaches(empty));
  FreeApiCaches();
  CFakeApiEngine noDirections;
  noDirections.directions.clear();
  EXPECT_FALSE(BuildApiCaches(noDirections));
  FreeApiCaches();
  CFakeApiEngine full;
  full.sessionLimit = 0;
  EXPECT_FALSE(BuildApiCaches(full));
  FreeApiCaches();
  CFakeApiEngine memory;
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(BuildApiCaches(memory));
  }
  FreeApiCaches();
  EXPECT_EQ(memory.OpenSessionCount(), 0) << "the builders close their sessions";
  // The refused build leaves nothing behind that refuses the next one.
  CFakeApiEngine again;
  EXPECT_TRUE(BuildApiCaches(again));
  EXPECT_EQ(ApiToEngineLanguage(9), 9u);
  FreeApiCaches();
}

TEST(CopyWideToBuffer, CutsAtCapacityAndReportsTheNeed) {
  struct Case {
    const char* text;
    uint32_t capacity;
    uint32_t answer;
    uint32_t capacityAfter;
    const char16_t* written;  // the buffer's units up to its NUL; null: untouched
  };
  const Case cases[] = {
      {"abcde", 3, 0, 6, u"ab"},  {"abcde", 6, 5, 6, u"abcde"}, {"abcde", 5, 0, 6, u"abcd"},
      {"abcde", 1, 0, 6, u""},    {"abcde", 0, 0, 6, nullptr},  {"", 4, 0, 1, u""},
      {"", 0, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    uint32_t capacity = c.capacity;
    EXPECT_EQ(CopyWideToBuffer(CWideString(c.text), buffer, capacity), c.answer) << c.text;
    EXPECT_EQ(capacity, c.capacityAfter) << c.text;
    if (c.written == nullptr) {
      EXPECT_EQ(buffer[0], u'#') << c.text;
    } else {
      EXPECT_EQ(std::u16string(buffer), std::u16string(c.written)) << c.text;
      EXPECT_EQ(buffer[std::char_traits<char16_t>::length(c.written) + 1], u'#') << c.text;
    }
  }
  uint32_t capacity = 5;
  EXPECT_EQ(CopyWideToBuffer(CWideString("abc"), nullptr, capacity), 0u);
  EXPECT_EQ(capacity, 4u);
}

TEST(CopyDwords, CopiesWholeOrCutAndReportsTheCount) {
  const uint32_t source[3] = {7, 8, 9};
  struct Case {
    uint32_t n, capacity, answer, copied;
  };
  for (auto [n, capacity, answer, copied] :
       {Case{3, 3, 3, 3}, {3, 5, 3, 3}, {3, 2, 0, 2}, {3, 0, 0, 0}, {0, 4, 0, 0}}) {
    uint32_t buffer[5] = {1, 1, 1, 1, 1};
    uint32_t room = capacity;
    EXPECT_EQ(CopyDwords(source, n, buffer, room), answer) << n << " " << capacity;
    EXPECT_EQ(room, n);
    for (uint32_t i = 0; i < 5; ++i)
      EXPECT_EQ(buffer[i], i < copied ? source[i] : 1u) << i;
  }
  char16_t chars[4] = {u'#', u'#', u'#', u'#'};
  uint32_t room = 2;
  EXPECT_EQ(CopyWideChars(u"xyz", 3, chars, room), 0u);
  EXPECT_EQ(room, 3u);
  EXPECT_EQ(std::u16string(chars, 4), u"xy##");
}

TEST(FormatHex, EightLowerCaseDigits) {
  struct Case {
    const char* decimal;
    const char* hex;
  };
  for (auto [decimal, hex] : {Case{"255", "0x000000ff"}, {"", "0x00000000"},
                              {"65536", "0x00010000"}, {"x", "0x00000000"},
                              {"4294967295", "0xffffffff"}})
    EXPECT_STREQ(FormatHex(CPoolString(decimal)).GetText(), hex) << decimal;
}

TEST(WideToNewNarrow, ConvertsThroughTheAnsiCodePage) {
  char* narrow = WideToNewNarrow(CWideString(u"caf\u00e9 \u2020x\u2020 \u4e2d"));
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow, "caf\xE9 \x86x\x86 ?");
  EngineFreeBytes(narrow);
  CAllocationFailureScope refuse;
  EXPECT_EQ(WideToNewNarrow(CWideString()), nullptr);
}

}  // namespace
