#include "engine/morphology/LanguageGrammars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/morphology/MorphologyErrors.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// Installs a factory for its lifetime.
class CFactoryScope {
public:
  explicit CFactoryScope(CGrammarFactory* factory) : m_previous(SetGrammarFactory(factory)) {}
  ~CFactoryScope() { SetGrammarFactory(m_previous); }
  CFactoryScope(const CFactoryScope&) = delete;
  CFactoryScope& operator=(const CFactoryScope&) = delete;

private:
  CGrammarFactory* m_previous;
};

constexpr uint32_t kLiteralWord = 61;
constexpr uint32_t kUnknownWord = 60;

class LanguageGrammarsTest : public MorphologyTree {
protected:
  void TearDown() override {
    m_lexicon.Release();
    if (m_list != nullptr)
      DeleteObject(m_list);
    MorphologyTree::TearDown();
  }

  // A writer-made main dictionary in a dictionary list, and the English
  // lexicon over it with the real grammar.
  void MakeEnglishLexicon(const std::string& source) {
    PutTables("English.VER", WriteTables(kEnglishSource));
    CCompressedDictWriter writer;
    ASSERT_TRUE(writer.AddSource(source)) << writer.GetErrorLine() << ": " << writer.GetMessage();
    std::vector<uint8_t> entries;
    std::vector<uint8_t> forms;
    ASSERT_TRUE(writer.Build(entries, forms));
    Put(std::string(kDataPosix) + "ENGEN.IDD", std::string(entries.begin(), entries.end()));
    Put(std::string(kDataPosix) + "ENGEN.IID", std::string(forms.begin(), forms.end()));
    m_list = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
    CBlockDictionary* main = NewObject<CBlockDictionary>(
        kLanguageEnglish, kLanguageSpanish, CPoolString("\\Program Files\\Kv\\DATA\\ENGEN"));
    ASSERT_EQ(main->GetError(), 0);
    ASSERT_TRUE(m_list->AddMember(main, CPoolString("ENGEN"), kAddAsMain));
    CDirectionLexicon::Create(m_lexicon, &m_files, kLanguageEnglish, kLanguageSpanish, m_list);
  }

  CDirectionLexicon* Lexicon() { return static_cast<CDirectionLexicon*>(m_lexicon.GetLexicon()); }

  CMorphologyGrammarFactory m_factory{&m_reader};
  CFactoryScope m_scope{&m_factory};
  CLexiconDataFileTable m_files;
  CDictionaryList* m_list = nullptr;
  CLexiconRef m_lexicon;
};

}  // namespace

TEST_F(LanguageGrammarsTest, TheFactoryMakesTheGrammarsOfEnglishAndSpanishOnly) {
  PutTables("English.VER", WriteTables(kEnglishSource));
  CLanguageGrammarRef english;
  english.Create(nullptr, nullptr, kLanguageEnglish);
  ASSERT_FALSE(english.IsEmpty());
  EXPECT_EQ(english.GetError(), 0);
  EXPECT_TRUE(english.GetGrammar()->GetLanguageFlag());
  EXPECT_TRUE(english.GetGrammar()->HasMorphology());
  CPoolString phrase("wash oneself");
  EXPECT_TRUE(english.StripReflexive(phrase));

  // No Spanish tables: the morphology's error reaches the handle, the
  // grammar stays attached and makes no code table.
  CLanguageGrammarRef spanish;
  spanish.Create(nullptr, nullptr, kLanguageSpanish);
  ASSERT_FALSE(spanish.IsEmpty());
  EXPECT_EQ(spanish.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_FALSE(spanish.GetGrammar()->GetLanguageFlag());
  auto* grammar = static_cast<CMorphologyGrammar*>(spanish.GetGrammar());
  EXPECT_TRUE(grammar->GetCodeTable().IsEmpty());
  CPoolString verb("lavarse");
  EXPECT_TRUE(spanish.StripReflexive(verb));

  CLanguageGrammarRef german;
  german.Create(nullptr, nullptr, kLanguageGerman);
  EXPECT_TRUE(german.IsEmpty());
  EXPECT_EQ(german.GetError(), kerr::kOutOfMemory);
}

TEST_F(LanguageGrammarsTest, TheRealMorphologyConfirmsFormsAndReferences) {
  MakeEnglishLexicon(
      "%language\t1000\n"
      "the\tArticle\t0\tlos\n"
      "house\tNoun\t1\tcasa\n"
      "go\tVerb\t41\tir\n"
      "went\tVerb\t41\t@go\n"
      "stop\tVerb\t1\tparar\n");
  ASSERT_NE(Lexicon(), nullptr);
  EXPECT_EQ(Lexicon()->GetError(), 0);

  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("houses")));
  CWordEntryListRef& entries = Lexicon()->GetEntries();
  ASSERT_EQ(entries.GetCount(), 1u);
  EXPECT_STREQ(entries.GetEntry(0).GetSecondText().GetText(), "house");
  EXPECT_EQ(entries.GetEntry(0).GetFeatureSetC().Get(1), 2);  // form 1, sub-form 2

  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("went")));
  ASSERT_EQ(entries.GetCount(), 1u);
  EXPECT_STREQ(entries.GetEntry(0).GetSecondText().GetText(), "go");
  EXPECT_STREQ(entries.GetEntry(0).GetAltText().GetText(), "went");

  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("stopped")));
  EXPECT_STREQ(entries.GetEntry(0).GetSecondText().GetText(), "stop");
  EXPECT_EQ(GuessWordClass(m_lexicon, CPoolString("stop"), 3, 0), kNoClassFound);
}

TEST_F(LanguageGrammarsTest, ASentencesPiecesBecomeWords) {
  MakeEnglishLexicon(
      "%language\t1000\n"
      "the\tArticle\t0\tlos\n"
      "house\tNoun\t1\tcasa\n"
      "stop\tVerb\t1\tparar\n");
  struct Case {
    const char* piece;
    bool atStart;
    const char* description;
    bool unknown;
  };
  for (const Case& c : {Case{"The", true, "Word(Unknown((the, los), 0))", false},
                        Case{"houses", false, "Word(Unknown((houses, casa), 0))", false},
                        Case{"stopped", false, "Word(Unknown((stopped, parar), 0))", false},
                        Case{"zorp", false, "Word(Unknown((zorp, zorp), 0))", true}}) {
    const CGrowArray<CWordRef> words = m_lexicon.LookupText(CPoolString(c.piece), c.atStart);
    ASSERT_EQ(words.GetCount(), 1u) << c.piece;
    EXPECT_STREQ(words.At(0).Describe(false).GetText(), c.description) << c.piece;
    EXPECT_STREQ(words.At(0).GetSynthAttr(CNodePath(), kLiteralWord).ToString().GetText(), c.piece);
    EXPECT_EQ(words.At(0).GetSynthAttr(CNodePath(), kUnknownWord).ToInt() == 1008, c.unknown)
        << c.piece;
  }
}
