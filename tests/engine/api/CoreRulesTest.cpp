// The translation rules over the core data: an engine started on a data
// folder of the core dictionaries and option files, the built inflection
// tables and the rule files of data/rules, one sentence at a time through
// the engine's sentence translation, against the golden tables of
// data/rules/golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/SentenceText.h"
#include "tests/engine/api/TinyDataTree.h"

#ifndef KESTRELON_CORE_DIR
#error "KESTRELON_CORE_DIR names the built core data folder"
#endif
#ifndef KESTRELON_RULES_SOURCE_DIR
#error "KESTRELON_RULES_SOURCE_DIR names data/rules"
#endif

namespace {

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
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class CoreRulesTest : public TinyDataTree {
protected:
  void SetUp() override {
    TinyDataTree::SetUp();
    // The tiny folder gives way to the core data, the tables and the rules.
    std::filesystem::remove_all(Data(""));
    std::filesystem::create_directories(Data(""));
    // The built data folder first, then the core's dictionaries over the
    // ones the open data grows: the tables check the core data alone.
    for (const char* folder : {KESTRELON_DATA_DIR, KESTRELON_CORE_DIR})
      std::filesystem::copy(folder, Data(""),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    m_engine = NewObject<CMTEngine>();
    m_engine->Init(CWideString());
    ASSERT_EQ(m_engine->GetDirectionCount(), 2);
  }
  void TearDown() override {
    DeleteObject(m_engine);
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    SetSentenceTextMaker(nullptr);
    TinyDataTree::TearDown();
  }

  // The sentence through the engine (TranslateSentenceText: the words the
  // assembly gives, unknown words bare).
  std::string Translate(int32_t direction, const std::string& sentence) {
    const int32_t session = m_engine->OpenSession();
    m_engine->SelectDirection(session, direction);
    const CWideString answer =
        m_engine->TranslateSentenceText(session, CWideString(Wide(sentence).c_str()));
    EXPECT_EQ(m_engine->GetSessionStatus(session), 0) << sentence;
    m_engine->CloseSession(session);
    return Utf8(std::u16string(answer.GetText(), static_cast<size_t>(answer.GetLength())));
  }

  // The golden table of a direction: "source<TAB>expected" lines.
  static std::vector<std::pair<std::string, std::string>> Golden(const char* name) {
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

  void ExpectGolden(int32_t direction, const char* name) {
    const auto pairs = Golden(name);
    ASSERT_GT(pairs.size(), 100u) << name;
    for (const auto& [source, expected] : pairs)
      EXPECT_EQ(Translate(direction, source), expected) << source;
  }

  CMTEngine* m_engine = nullptr;
};

TEST_F(CoreRulesTest, EnglishToSpanishGoldenSentences) {
  ExpectGolden(0, "englspan.tsv");
}

TEST_F(CoreRulesTest, SpanishToEnglishGoldenSentences) {
  ExpectGolden(1, "spanengl.tsv");
}

// The Spanish grammar splits enclitic pronouns off an order and marks the
// split (the lexicon's clitic part of speech 14, as for every language
// with enclitic pronouns); the sentence look-up reads every split-off word
// as a personal pronoun.
TEST_F(CoreRulesTest, SpanishEncliticPronounsAreMarkedAndReadAsPersonalPronouns) {
  const int32_t session = m_engine->OpenSession();
  m_engine->SelectDirection(session, 1);
  CLexiconRef* source = m_engine->GetSession(session)->m_binding.GetSourceLexicon();
  ASSERT_NE(source, nullptr);
  struct Case {
    const char* word;
    std::vector<uint8_t> partsOfSpeech;
  };
  for (const Case& c : {Case{"d\xE1melo", {3, 14, 14}}, Case{"c\xF3mpralo", {3, 14}}}) {
    const CGrowArray<CWordRef> words = source->LookupText(CPoolString(c.word), true);
    std::vector<uint8_t> found;
    for (uint32_t i = 0; i < words.GetCount(); ++i)
      found.push_back(words.At(i).GetLexRecord(CNodePath()).GetPartOfSpeech());
    EXPECT_EQ(found, c.partsOfSpeech) << c.word;
    // The look-up of the word itself leaves the mark of its split.
    (void)source->LookupWord(CPoolString(c.word), false);
    EXPECT_EQ(source->GetLexicon()->GetCliticPartOfSpeech(), 14) << c.word;
  }
  // A word that splits nothing leaves no mark.
  (void)source->LookupWord(CPoolString("casa"), false);
  EXPECT_EQ(source->GetLexicon()->GetCliticPartOfSpeech(), 0);
  m_engine->CloseSession(session);
}

}  // namespace
