// The golden sentences of both directions (data/rules/golden) through
// KV_Translate of the shared library, over the full data set beside this
// program. The answer's unknown-word marks (U+2020 pairs) are dropped: the
// tables check the rules' words, not what the dictionaries lack.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(library, name));
}

int32_t NoProgress(int32_t) { return 0; }

// UTF-16 and UTF-8 of text in the first 2048 characters.
std::u16string Wide(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      out += static_cast<char16_t>(((byte & 0x1F) << 6) |
                                   (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    } else {
      out += static_cast<char16_t>(byte);
    }
  }
  return out;
}
std::string Utf8(const std::u16string& wide) {
  std::string out;
  for (char16_t c : wide) {
    if (c == 0x2020)
      continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> Golden(const char* name) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::ifstream in(std::string(KESTRELON_RULES_SOURCE_DIR) + "/golden/" + name);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos)
      continue;
    pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return pairs;
}

class GoldenTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    library = LoadLibraryW(Utf8ToUtf16(KESTRELON_LIBRARY_FILE).c_str());
    ASSERT_NE(library, nullptr) << KESTRELON_LIBRARY_FILE;
    init = Bind<KV_InitFn>(library, "KV_Init");
    setLangPair = Bind<KV_SetLangPairFn>(library, "KV_SetLangPair");
    translate = Bind<KV_TranslateFn>(library, "KV_Translate");
    release = Bind<KV_FreeFn>(library, "KV_Free");
    ASSERT_EQ(init(NoProgress), 1) << "the engine starts from the DATA beside the program";
  }

  std::string Translate(const std::string& sentence) {
    const std::u16string text = Wide(sentence);
    char16_t* result = nullptr;
    int32_t length = -1;
    const int32_t code =
        translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length);
    std::string out = code == 0 && result != nullptr && length >= 1
                          ? Utf8(std::u16string(result, static_cast<size_t>(length - 1)))
                          : "(failed)";
    release();
    return out;
  }

  void ExpectGolden(int32_t direction, const char* name) {
    ASSERT_EQ(setLangPair(direction), 0);
    const auto pairs = Golden(name);
    ASSERT_GT(pairs.size(), 100u) << name;
    for (const auto& [source, expected] : pairs)
      EXPECT_EQ(Translate(source), expected) << source;
  }

  static HMODULE library;
  static KV_InitFn init;
  static KV_SetLangPairFn setLangPair;
  static KV_TranslateFn translate;
  static KV_FreeFn release;
};
HMODULE GoldenTest::library = nullptr;
KV_InitFn GoldenTest::init = nullptr;
KV_SetLangPairFn GoldenTest::setLangPair = nullptr;
KV_TranslateFn GoldenTest::translate = nullptr;
KV_FreeFn GoldenTest::release = nullptr;

TEST_F(GoldenTest, EnglishToSpanish) { ExpectGolden(0, "englspan.tsv"); }

TEST_F(GoldenTest, SpanishToEnglish) { ExpectGolden(1, "spanengl.tsv"); }

}  // namespace
