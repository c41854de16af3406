#include "engine/lexicon/DirectionLexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/lexicon/TranslationTextScanner.h"
#include "engine/model/CompoundReading.h"
#include "engine/model/Reading.h"
#include "platform/Heap.h"
#include "tests/engine/lexicon/LexiconTestSupport.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

constexpr uint32_t kCapitalized = 10;
constexpr uint32_t kAllCaps = 11;
constexpr uint32_t kUnknownWord = 60;
constexpr uint32_t kLiteralWord = 61;
constexpr uint32_t kIsFromCompound = 64;

// The written English test dictionary: headword, part of speech, class,
// translation and, for phrase entries, the phrase text.
constexpr char kEnglish[] =
    "the\tArticle\t0\tel\n"
    "a\tArticle\t0\tun\n"
    "color\tNoun\t1\tcolor\n"
    "colorize\tVerb\t1\tcolorear\n"
    "house\tNoun\t1\tcasa\n"
    "be\tVerb\t1\tser\n"
    "go\tVerb\t1\tir\n"
    "went\tVerb\t1\t@go\n"
    "gonna\tVerb\t1\t@Go\n"
    "gonna\tVerb\t1\tvoy a\n"
    "ran\tVerb\t1\t@run\n"
    "run\tVerb\t1\tcorrer\n"
    "Monday\tNoun\t1\tlunes\n"
    "polish\tVerb\t1\tpulir\n"
    "Polish\tAdjective\t1\tpolaco\n"
    "resume\tVerb\t1\treanudar\n"
    "r\xC3\xA9sum\xC3\xA9\tNoun\t1\tcurr\xC3\xAD"
    "culum\n"
    "\xC3\xA9lan\tNoun\t1\tbr\xC3\xADo\n"
    "bucket\tNoun\t1\tcubo\n"
    "bucket\tNoun\t1\testirar la pata\t0\t\t\tkick the ~\n"
    "ado\tNoun\t1\tjaleo\t0\t\t\tmuch ~\n"
    "fare\tNote\t0\tsee fair\n"
    "fare\tNoun\t1\ttarifa\n"
    "well\tAdverb\t0\tbien\n"
    "known\tAdjective\t1\tconocido*\n";

bool IsTrue(const CWordRef& word, uint32_t slot) {
  return word.GetSynthAttr(CNodePath(), slot).ToInt() == kRuleTrue;
}

std::string TextOf(const CWordRef& word, uint32_t slot) {
  return word.GetSynthAttr(CNodePath(), slot).ToString().GetText();
}

class DirectionLexiconTest : public LexiconFixture {
protected:
  CDirectionLexicon* English() {
    AddDictionary("ENGEN", kEnglish);
    return MakeLexicon();
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the grammar factory

TEST_F(DirectionLexiconTest, CreationMakesTheGrammarThroughTheFactory) {
  CDirectionLexicon* lexicon = English();
  ASSERT_NE(lexicon, nullptr);
  EXPECT_EQ(m_lexicon.GetError(), 0);
  EXPECT_EQ(lexicon->GetError(), 0);
  EXPECT_EQ(m_factory.made, 1);
  EXPECT_FALSE(lexicon->GetGrammar().IsEmpty());
  EXPECT_EQ(lexicon->m_refCount, 1);
}

TEST_F(DirectionLexiconTest, GermanGetsNoGrammarAndError3000) {
  AddDictionary("DEGEN", "Haus\tNoun\t1\thouse\n", kLanguageGerman, kLanguageEnglish);
  CDirectionLexicon* lexicon = MakeLexicon(kLanguageGerman, kLanguageEnglish);
  ASSERT_NE(lexicon, nullptr);
  EXPECT_TRUE(lexicon->GetGrammar().IsEmpty());
  EXPECT_EQ(lexicon->GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(m_factory.made, 0);
  // Without grammar no word form is confirmed: the handle clears the error
  // and finds nothing.
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("Haus")));
  EXPECT_EQ(lexicon->GetError(), 0);
}

TEST(CDirectionLexiconCreate, WithoutMemoryTheHandleHolds3000) {
  CLexiconRef handle;
  {
    CAllocationFailureScope refuse;
    CDirectionLexicon::Create(handle, nullptr, kLanguageEnglish, kLanguageSpanish, nullptr);
  }
  EXPECT_TRUE(handle.IsEmpty());
  EXPECT_EQ(handle.GetError(), kerr::kOutOfMemory);
  CDirectionLexicon::Create(handle, nullptr, kLanguageEnglish, kLanguageSpanish, nullptr);
  EXPECT_FALSE(handle.IsEmpty());
  EXPECT_EQ(handle.GetError(), 0);
  EXPECT_FALSE(handle.FindEntries(CPoolString("cat")));
}

TEST(CDirectionLexiconCreate, WithoutAFactoryTheBaseGrammarIsMade) {
  CGrammarFactoryScope none(nullptr);
  CLexiconRef handle;
  CDirectionLexicon::Create(handle, nullptr, kLanguageSpanish, kLanguageEnglish, nullptr);
  ASSERT_FALSE(handle.GetGrammar().IsEmpty());
  EXPECT_FALSE(handle.GetGrammar().GetGrammar()->HasMorphology());
  CPoolString verb("lavarse");
  EXPECT_TRUE(handle.StripReflexive(verb));
  EXPECT_STREQ(verb.GetText(), "lavar");
}

// ---------------------------------------------------------------------------
// LookupWord: how a word is written

TEST_F(DirectionLexiconTest, UnknownWordsGetLiteralReadingsByHowTheyAreWritten) {
  English();
  struct Case {
    const char* word;
    bool atStart;
    bool proper;
    bool capitalized;
    bool allCaps;
  };
  for (const Case& c : {
           Case{"xyzzy", false, false, false, false},
           Case{"Xyzzy", false, true, true, false},
           Case{"XYZZY", false, true, true, true},
           Case{"x", false, true, false, false},
           Case{"1998", false, false, false, true},
           Case{"", false, true, true, true},
           Case{"xy.zzy", false, true, false, false},
       }) {
    const CWordRef word = m_lexicon.LookupWord(CPoolString(c.word), c.atStart);
    ASSERT_FALSE(word.IsEmpty()) << c.word;
    EXPECT_TRUE(IsTrue(word, kUnknownWord)) << c.word;
    EXPECT_EQ(TextOf(word, kLiteralWord), c.word);
    EXPECT_EQ(IsTrue(word, kCapitalized), c.capitalized) << c.word;
    EXPECT_EQ(IsTrue(word, kAllCaps), c.allCaps) << c.word;
    CLiteralEntryRef source = word.GetLexRecord(CNodePath());
    EXPECT_EQ(source.GetPartOfSpeech(), 1) << c.word;
    EXPECT_EQ((source.GetAttributes().GetMask() & 0x100000) != 0, c.proper) << c.word;
  }
}

TEST_F(DirectionLexiconTest, SentenceInitialWordsKnownInLowerCaseAreNotCapitalised) {
  English();
  struct Case {
    const char* word;
    bool atStart;
    bool capitalized;
    bool allCaps;
  };
  for (const Case& c : {Case{"The", true, false, false}, Case{"The", false, true, false},
                        Case{"A", true, false, false}, Case{"A", false, true, true},
                        Case{"THE", true, false, true}}) {
    const CWordRef word = m_lexicon.LookupWord(CPoolString(c.word), c.atStart);
    ASSERT_FALSE(word.IsEmpty()) << c.word;
    EXPECT_FALSE(IsTrue(word, kUnknownWord)) << c.word;
    EXPECT_EQ(TextOf(word, kLiteralWord), c.word);
    EXPECT_EQ(IsTrue(word, kCapitalized), c.capitalized) << c.word << c.atStart;
    EXPECT_EQ(IsTrue(word, kAllCaps), c.allCaps) << c.word << c.atStart;
  }
}

TEST_F(DirectionLexiconTest, TheTwoSentencePositionsAreCachedApart) {
  CDirectionLexicon* lexicon = English();
  CWordLookupCache& cache = lexicon->GetCache();
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("house"), true));
  EXPECT_EQ(cache.GetUsedCount(), 1u);
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("house"), false));
  EXPECT_EQ(cache.GetUsedCount(), 2u);
  CWordEntryListRef probe;
  EXPECT_TRUE(cache.Find(CPoolString("house"), true, false, probe));
  EXPECT_STREQ(CWordLookupCache::MakeKey(CPoolString("house"), true, false).GetText(), "house01");
  EXPECT_STREQ(CWordLookupCache::MakeKey(CPoolString("house"), false, false).GetText(), "house11");
  // Nothing found is not cached.
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("xyzzy")));
  EXPECT_EQ(cache.GetUsedCount(), 2u);
}

TEST_F(DirectionLexiconTest, APartOfSpeechFilterAppliesToACachedList) {
  CDirectionLexicon* lexicon = English();
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("house")));
  EXPECT_EQ(lexicon->GetCache().GetUsedCount(), 1u);
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("house"), false, 3));
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("house"), false, 1));
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("go"), false, 3));
  // A filtered look-up adds nothing.
  EXPECT_EQ(lexicon->GetCache().GetUsedCount(), 1u);
}

TEST_F(DirectionLexiconTest, TheCacheEmptiesWhenTheListChanges) {
  CDirectionLexicon* lexicon = English();
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("house")));
  EXPECT_EQ(lexicon->GetCache().GetUsedCount(), 1u);
  CDictionaryStateArray order;
  order.Append(CDictionaryState{0, 0});
  ASSERT_TRUE(m_list->SetOrder(order));
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("house")));
  EXPECT_EQ(lexicon->GetCache().GetUsedCount(), 0u);
}

// ---------------------------------------------------------------------------
// Word look-up: variants, case and accents, references, forms

TEST_F(DirectionLexiconTest, BritishSpellingsReachTheirKeys) {
  CDirectionLexicon* lexicon = English();
  for (const char* word : {"COLOUR", "colour", "COLOURISE"}) {
    ASSERT_TRUE(m_lexicon.FindEntries(CPoolString(word))) << word;
    CWordEntryListRef& entries = lexicon->GetEntries();
    EXPECT_STREQ(entries.GetKeyText().GetText(), word);
    EXPECT_TRUE(entries.GetSecondKeyText().IsEmpty());
  }
  EXPECT_EQ(Headwords(lexicon->GetEntries()), std::vector<std::string>{"colorize"});
}

TEST_F(DirectionLexiconTest, CaseAndAccentsSelectTheEntries) {
  CDirectionLexicon* lexicon = English();
  struct Case {
    const char* word;
    bool atStart;
    std::vector<std::string> headwords;
  };
  for (const Case& c : {
           Case{"Polish", false, {"Polish"}},
           Case{"Polish", true, {"Polish", "polish"}},
           Case{"polish", false, {"polish"}},
           Case{"monday", false, {}},
           Case{"Monday", false, {"Monday"}},
           Case{"resume", false, {"resume"}},
           Case{"Resume", true, {"resume"}},
           Case{"r\xE9sum\xE9", false, {"r\xE9sum\xE9"}},
           Case{"r\xE9sume", false, {"r\xE9sum\xE9"}},
           Case{"Elan", false, {"\xE9lan"}},
           Case{"elan", false, {"\xE9lan"}},
       }) {
    const bool found = m_lexicon.FindEntries(CPoolString(c.word), c.atStart);
    EXPECT_EQ(found, !c.headwords.empty()) << c.word;
    if (found) {
      EXPECT_EQ(Headwords(lexicon->GetEntries()), c.headwords) << c.word << c.atStart;
    }
  }
}

TEST_F(DirectionLexiconTest, ReferencesAreResolvedConfirmedOrDropped) {
  m_morphology.confirmed = {{"WENT", "GO", 3, 1}};
  // The analysis also reads went as a form of go: that entry repeats the
  // resolved one and goes.
  m_morphology.inflected["WENT"] = {{"GO", 3, 1, "went"}};
  CDirectionLexicon* lexicon = English();
  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("went")));
  CWordEntryListRef& entries = lexicon->GetEntries();
  ASSERT_EQ(Headwords(entries), std::vector<std::string>{"go"});
  EXPECT_STREQ(entries.GetEntry(0).GetAltText().GetText(), "went");
  EXPECT_STREQ(entries.GetEntry(0).GetBaseText().GetText(), "ir");
  EXPECT_STREQ(entries.GetEntry(0).GetFirstText().GetText(), "went");
  // gonna -> Go is confirmed, but no entry is written Go: the reference
  // goes and the entries after it are still resolved.
  m_morphology.confirmed.push_back({"GONNA", "GO", 1, 1});
  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("gonna")));
  EXPECT_EQ(Translations(entries), std::vector<std::string>{"voy a"});
  // ran -> run is not confirmed by the morphology: the reference goes and
  // nothing is left.
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("ran")));
  EXPECT_EQ(lexicon->GetError(), 0);
}

TEST_F(DirectionLexiconTest, RegularInflectedFormsSurviveWithTheirFormFlags) {
  m_morphology.inflected["HOUSES"] = {{"HOUSE", 2, 2}};
  m_morphology.inflected["IS"] = {{"BE", 2, 3}};
  m_morphology.inflected["MONDAYS"] = {{"MONDAY", 2, 2}};
  m_morphology.generated["house"] = {{2, 2, "houses"}};
  CDirectionLexicon* lexicon = English();
  struct Case {
    const char* word;
    const char* headword;
    uint8_t form;
    uint8_t mask;
  };
  for (const Case& c :
       {Case{"houses", "house", 2, 2}, Case{"is", "be", 2, 4}, Case{"Houses", "house", 2, 2}}) {
    ASSERT_TRUE(m_lexicon.FindEntries(CPoolString(c.word), true)) << c.word;
    CWordEntryListRef& entries = lexicon->GetEntries();
    ASSERT_EQ(Headwords(entries), std::vector<std::string>{c.headword}) << c.word;
    EXPECT_EQ(entries.GetEntry(0).GetFeatureSetC().Get(c.form), c.mask) << c.word;
  }
  // The case filter holds for forms: no capitalised-only Monday.
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("mondays")));
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("Mondays")));
}

TEST_F(DirectionLexiconTest, HeadwordLookupWithoutFormsKeepsTheExactSpelling) {
  CDirectionLexicon* lexicon = English();
  CWordEntryListRef entries(kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(CLexicon::LookupHeadword(m_lexicon, CPoolString("Polish"), entries, false));
  EXPECT_EQ(Headwords(entries), std::vector<std::string>{"Polish"});
  EXPECT_FALSE(CLexicon::LookupHeadword(m_lexicon, CPoolString("POLISH"), entries, false));
  EXPECT_TRUE(CLexicon::LookupHeadword(m_lexicon, CPoolString("colour"), entries, true));
  EXPECT_EQ(Headwords(entries), std::vector<std::string>{"color"});
  (void)lexicon;
}

TEST_F(DirectionLexiconTest, ContentEntriesAndHyphenPieces) {
  CDirectionLexicon* lexicon = English();
  CLangString word(kLanguageEnglish);
  word.SetText(CPoolString("well-known"));
  CWordEntryListRef entries(kLanguageEnglish, kLanguageSpanish);
  uint32_t length = 9;
  EXPECT_TRUE(lexicon->MakeHyphenPartEntry(word, word, length, entries));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(Headwords(entries), std::vector<std::string>{"well"});
  EXPECT_EQ(Translations(entries), std::vector<std::string>{"well"});
  CLangString part(kLanguageEnglish);
  part.SetText(CPoolString("knownwell!"));
  EXPECT_FALSE(lexicon->MakeHyphenPartEntry(word, part, length, entries));
  EXPECT_EQ(length, 0u);

  CWordEntryListRef list(kLanguageEnglish, kLanguageSpanish);
  list.AddEntry(MakeTestEntry("pre", 15));
  list.AddEntry(MakeTestEntry("ful", 16));
  EXPECT_TRUE(lexicon->SelectContentEntry(list, true, true));
  EXPECT_STREQ(list.GetWordRecord().GetSecondText().GetText(), "ful");
  EXPECT_TRUE(lexicon->SelectContentEntry(list, false, false));
  EXPECT_STREQ(list.GetWordRecord().GetSecondText().GetText(), "pre");
  CWordEntryListRef prefixOnly(kLanguageEnglish, kLanguageSpanish);
  prefixOnly.AddEntry(MakeTestEntry("pre", 15));
  EXPECT_FALSE(lexicon->SelectContentEntry(prefixOnly, true, true));
}

TEST_F(DirectionLexiconTest, BracketedAndStarredTextsAreNotLookedUp) {
  English();
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("[house]")));
  EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("the house*")));
}

// ---------------------------------------------------------------------------
// Readings

TEST_F(DirectionLexiconTest, PhraseEntriesBecomeDefinitionsNotReadings) {
  English();
  CDefEntryListRef definitions;
  const CWordRef bucket = m_lexicon.LookupWord(CPoolString("bucket"), false, &definitions);
  ASSERT_FALSE(bucket.IsEmpty());
  EXPECT_EQ(bucket.GetWord()->GetReadingCount(), 1u);
  ASSERT_EQ(definitions.GetCount(), 1u);
  EXPECT_EQ(definitions.At(0).GetSourceCount(), 3);
  EXPECT_EQ(definitions.At(0).GetHeadwordIndex(), 2);
  EXPECT_STREQ(definitions.At(0).GetText().GetText(), "kick the ~:estirar la pata;");
  // The definition carries the phrase's word: one reading of the entry
  // under the joined phrase, for the phrase stage to put in its place.
  const CWordRef phrase = definitions.At(0).GetWord();
  ASSERT_FALSE(phrase.IsEmpty());
  ASSERT_EQ(phrase.GetWord()->GetReadingCount(), 1u);
  EXPECT_STREQ(phrase.GetLexRecord(CNodePath()).GetFirstText().GetText(), "kick the bucket");
  // The phrase's word is made from a copy of the entry: the lexicon's list
  // and the cached one keep the entry as the dictionary gave it.
  auto* lexicon = static_cast<CDirectionLexicon*>(m_lexicon.GetLexicon());
  EXPECT_STREQ(lexicon->GetEntries().GetEntry(1).GetFirstText().GetText(), "bucket");
  CWordEntryListRef cached;
  ASSERT_TRUE(lexicon->GetCache().Find(CPoolString("bucket"), false, false, cached));
  EXPECT_STREQ(cached.GetEntry(1).GetFirstText().GetText(), "bucket");
  // The entry's scan is kept: the word met again shares it.
  CDefEntryListRef again;
  m_lexicon.LookupWord(CPoolString("bucket"), false, &again);
  ASSERT_EQ(again.GetCount(), 1u);
  EXPECT_EQ(again.At(0).GetScan(), definitions.At(0).GetScan());
  EXPECT_STREQ(again.At(0).GetWord().GetLexRecord(CNodePath()).GetFirstText().GetText(),
               "kick the bucket");

  // Only phrase entries: the literal reading of the key text.
  CDefEntryListRef more;
  const CWordRef ado = m_lexicon.LookupWord(CPoolString("ado"), false, &more);
  ASSERT_EQ(ado.GetWord()->GetReadingCount(), 1u);
  EXPECT_STREQ(ado.Describe(false).GetText(), "Word(Unknown((ado, ado), 0))");
  EXPECT_EQ(more.GetCount(), 1u);
  EXPECT_FALSE(IsTrue(ado, kUnknownWord));
}

TEST_F(DirectionLexiconTest, NoteAndHiddenEntriesGiveNoReadings) {
  CDirectionLexicon* lexicon = English();
  const CWordRef fare = m_lexicon.LookupWord(CPoolString("fare"));
  ASSERT_EQ(fare.GetWord()->GetReadingCount(), 1u);
  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("run")));
  lexicon->GetEntries().SetEntryMark(0, 1);
  const CWordRef hidden = lexicon->BuildWordReadings(nullptr);
  EXPECT_STREQ(hidden.Describe(false).GetText(), "Word(Unknown((run, run), 0))");
}

TEST_F(DirectionLexiconTest, BothBuildersOnAHyphenatedCompound) {
  CDirectionLexicon* lexicon = English();
  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("well-known")));
  CWordEntryListRef& entries = lexicon->GetEntries();
  ASSERT_EQ(entries.GetPositionCount(), 2u);
  EXPECT_EQ(lexicon->GetSplitLength(), 0u);
  EXPECT_EQ(Headwords(entries), (std::vector<std::string>{"well", "known"}));

  // The compound entry joins the translations; a part's final '*' goes.
  CWordEntryListRef split(kLanguageEnglish, kLanguageSpanish);
  CLangString whole(kLanguageEnglish);
  whole.SetText(CPoolString("well-known"));
  ASSERT_TRUE(SplitCompoundWord(*lexicon, whole, split));
  EXPECT_STREQ(split.GetEntry(0).GetBaseText().GetText(), "bien-conocido*");
  EXPECT_EQ(split.GetEntry(0).GetPartOfSpeech(), 4);

  const CWordRef one = lexicon->BuildWordReadings(nullptr);
  ASSERT_EQ(one.GetWord()->GetReadingCount(), 1u);
  EXPECT_TRUE(one.QueryFirstReading());
  EXPECT_EQ(one.GetWord()->GetReading(0).GetPartCount(), 2);

  const CGrowArray<CWordRef> parts =
      lexicon->BuildPhraseReadings(CPoolString("well-known"), false, nullptr);
  ASSERT_EQ(parts.GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_TRUE(IsTrue(parts.At(i), kIsFromCompound)) << i;

  const CWordRef word = m_lexicon.LookupWord(CPoolString("well-known"));
  EXPECT_EQ(TextOf(word, kSlotWord), "well-known");
}

// ---------------------------------------------------------------------------
// Sentence look-up

TEST_F(DirectionLexiconTest, AKnownPieceGivesOneWordWithItsLiteralText) {
  English();
  const CGrowArray<CWordRef> words = m_lexicon.LookupText(CPoolString("House"), true);
  ASSERT_EQ(words.GetCount(), 1u);
  EXPECT_EQ(TextOf(words.At(0), kLiteralWord), "House");
  EXPECT_FALSE(IsTrue(words.At(0), kCapitalized));
  const CGrowArray<CWordRef> unknown = m_lexicon.LookupText(CPoolString("Zork"), false);
  ASSERT_EQ(unknown.GetCount(), 1u);
  EXPECT_TRUE(IsTrue(unknown.At(0), kUnknownWord));
  EXPECT_TRUE(IsTrue(unknown.At(0), kCapitalized));
  const CGrowArray<CWordRef> empty = m_lexicon.LookupText(CPoolString(""), false);
  ASSERT_EQ(empty.GetCount(), 1u);
  EXPECT_TRUE(IsTrue(empty.At(0), kAllCaps));
}

class SpanishLexiconTest : public LexiconFixture {
protected:
  void SetUp() override {
    LexiconFixture::SetUp();
    AddDictionary("SPGEN",
                  "de\tPreposition\t0\tof\n"
                  "el\tArticle\t0\tthe\n"
                  "\xC3\xA9l\tPronoun\t0\the\n"
                  "da\tVerb\t1\tgive\n"
                  "me\tPPro\t0\tme\n"
                  "lo\tPPro\t0\tit\n"
                  "lo\tArticle\t0\tthe\n"
                  "casa\tNoun\t4\thouse\n",
                  kLanguageSpanish, kLanguageEnglish);
    m_morphology.contractions["del"] = {{"de", "el", ""}, {0, 9, 0}};
    m_morphology.contractions["Del"] = {{"De", "el", ""}, {0, 9, 0}};
    m_morphology.contractions["dal"] = {{"de", "xyz", ""}, {0, 0, 0}};
    m_morphology.clitics["d\xE1melo"] = {"da", "me lo"};
    m_morphology.inflected["CASAS"] = {{"CASA", 1, 4}};
    m_morphology.generated["casa"] = {{1, 4, "casas"}};
    m_lexiconBody = MakeLexicon(kLanguageSpanish, kLanguageEnglish);
  }
  CDirectionLexicon* m_lexiconBody = nullptr;
};

TEST_F(SpanishLexiconTest, AContractionGivesOneWordPerPart) {
  // At the start of a sentence De would lose Capitalized to the
  // lower-case de; elsewhere only the second part goes without it.
  const CGrowArray<CWordRef> words = m_lexicon.LookupText(CPoolString("Del"), false);
  ASSERT_EQ(words.GetCount(), 2u);
  EXPECT_EQ(TextOf(words.At(0), kLiteralWord), "De");
  EXPECT_TRUE(IsTrue(words.At(0), kCapitalized));
  EXPECT_EQ(TextOf(words.At(1), kLiteralWord), "el");
  EXPECT_FALSE(IsTrue(words.At(1), kCapitalized));
  EXPECT_EQ(words.At(1).GetWord()->GetReadingCount(), 1u);
  EXPECT_EQ(words.At(1).GetLexRecord(CNodePath()).GetPartOfSpeech(), 9);

  const CGrowArray<CWordRef> unknown = m_lexicon.LookupText(CPoolString("dal"), false);
  ASSERT_EQ(unknown.GetCount(), 2u);
  EXPECT_TRUE(IsTrue(unknown.At(1), kUnknownWord));
  EXPECT_EQ(unknown.At(1).GetLexRecord(CNodePath()).GetAttributes().GetMask() & 0x100000, 0u);
}

TEST_F(SpanishLexiconTest, EncliticPronounsBecomeWordsOfTheirOwn) {
  for (int pass = 0; pass < 2; ++pass) {  // the second from the cache
    const CGrowArray<CWordRef> words = m_lexicon.LookupText(CPoolString("d\xE1melo"), false);
    ASSERT_EQ(words.GetCount(), 3u) << pass;
    for (uint32_t i = 1; i < 3; ++i) {
      CWordAlternatives* word = words.At(i).GetWord();
      uint32_t open = 0;
      for (uint32_t r = 0; r < word->GetReadingCount(); ++r)
        if (!word->IsExcluded(r)) {
          ++open;
          EXPECT_EQ(word->GetReading(r).GetPartOfSpeech(CNodePath()), 14) << pass << i;
        }
      EXPECT_EQ(open, 1u) << pass << i;
    }
    ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("d\xE1melo")));
    EXPECT_EQ(m_lexiconBody->GetCliticPartOfSpeech(), 14) << pass;
    EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("me")));
    EXPECT_EQ(m_lexiconBody->GetCliticPartOfSpeech(), 0) << pass;
  }
}

TEST_F(SpanishLexiconTest, CasasSurvivesAsAFormOfCasa) {
  ASSERT_TRUE(m_lexicon.FindEntries(CPoolString("casas")));
  CWordEntryListRef& entries = m_lexiconBody->GetEntries();
  ASSERT_EQ(Headwords(entries), std::vector<std::string>{"casa"});
  EXPECT_EQ(entries.GetEntry(0).GetFeatureSetC().Get(1), 8);
  EXPECT_STREQ(entries.GetEntry(0).GetFirstText().GetText(), "casas");
}

// ---------------------------------------------------------------------------
// German: the phrase builder and compounds

class GermanLexiconTest : public LexiconFixture {
protected:
  void SetUp() override {
    LexiconFixture::SetUp();
    AddDictionary("DEGEN",
                  "Haus\tNoun\t1\thouse\n"
                  "Hausbo\tNoun\t1\tnothing\n"
                  "Boot\tNoun\t1\tboat\n"
                  "Arbeit\tNoun\t1\twork\n"
                  "Zimmer\tNoun\t1\troom\n"
                  "s\tNoun\t1\ts\n"
                  "frei\tAdjective\t1\tfree\n"
                  "heit\tSuffix\t0\tdom\t0\t+Noun-Feminine\n"
                  "schnell\tAdjective\t1\tfast\n",
                  kLanguageGerman, kLanguageEnglish);
    m_body = MakeLexicon(kLanguageGerman, kLanguageEnglish);
    CLanguageGrammarRef grammar(NewObject<CTestGrammar>(kLanguageGerman, m_list, &m_morphology));
    m_body->SetGrammar(grammar);
  }

  std::vector<std::string> Parts(const char* word) {
    std::vector<std::string> parts;
    if (!m_lexicon.FindEntries(CPoolString(word)))
      return parts;
    CWordEntryListRef& entries = m_body->GetEntries();
    for (uint32_t p = 0; p < entries.GetPositionCount(); ++p) {
      const CEntryPosition position = entries.GetPosition(p);
      CPoolString piece;
      CPoolString(word).Mid(piece, static_cast<uint32_t>(position.words[0]),
                            static_cast<uint32_t>(position.words[1]));
      parts.push_back(piece.GetText());
    }
    return parts;
  }

  CDirectionLexicon* m_body = nullptr;
};

TEST_F(GermanLexiconTest, CompoundsSplitIntoKnownParts) {
  struct Case {
    const char* word;
    std::vector<std::string> parts;
  };
  for (const Case& c : {
           Case{"Hausboot", {"Haus", "boot"}},           // after a shorter retry
           Case{"Arbeitszimmer", {"Arbeit", "zimmer"}},  // a linking s
           Case{"Freiheit", {"Frei", "heit"}},           // a suffix last part
           Case{"Hausen", {}},                           // E and two letters
           Case{"Hausbrt", {}},                          // no vowel in a short rest
           Case{"Haus", {"Haus"}},                       // no compound: found whole
       }) {
    const std::vector<std::string> parts = Parts(c.word);
    if (c.parts.size() == 1) {
      EXPECT_TRUE(parts.empty()) << c.word;
    } else {
      EXPECT_EQ(parts, c.parts) << c.word;
    }
  }
}

TEST_F(GermanLexiconTest, ALeadingNumberIsOnePart) {
  CWordEntryListRef entries(kLanguageGerman, kLanguageEnglish);
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString("3,5-Zimmer"));
  m_body->ClearError();
  m_body->SetSplitLength(10);
  ASSERT_TRUE(SplitCompoundWord(*m_body, word, entries));
  EXPECT_STREQ(entries.GetEntry(0).GetBaseText().GetText(), "3,5-room*");
  ASSERT_EQ(entries.GetPositionCount(), 2u);
  EXPECT_EQ(entries.GetPosition(0).words[1], 3);
  EXPECT_EQ(entries.GetPosition(1).words[0], 4);
  EXPECT_EQ(entries.GetPosition(1).words[1], 6);
}

TEST_F(GermanLexiconTest, ACompoundEntryJoinsThePartsTranslations) {
  CWordEntryListRef entries(kLanguageGerman, kLanguageEnglish);
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString("Freiheit"));
  m_body->ClearError();
  m_body->SetSplitLength(8);
  ASSERT_TRUE(SplitCompoundWord(*m_body, word, entries));
  EXPECT_STREQ(entries.GetEntry(0).GetBaseText().GetText(), "free-dom*");
  EXPECT_EQ(entries.GetEntry(0).GetPartOfSpeech(), 1);
  EXPECT_EQ(entries.GetEntry(0).GetAttributes().GetMask(), 0x1000u);
  EXPECT_EQ(m_body->GetSplitLength(), 4u);
  const CEntryPosition second = entries.GetPosition(1);
  EXPECT_EQ(second.words[0], 4);
  EXPECT_EQ(second.words[2], 5);
  EXPECT_EQ(second.words[3], 3);
  EXPECT_STREQ(entries.GetEntry(static_cast<uint32_t>(second.words[4])).GetSecondText().GetText(),
               "heit");
}

TEST_F(GermanLexiconTest, AnUnknownLowerCasePieceIsAnAdjectiveUnderOrva) {
  const CGrowArray<CWordRef> plain = m_lexicon.LookupText(CPoolString("blau"), false);
  ASSERT_EQ(plain.GetCount(), 1u);
  EXPECT_EQ(plain.At(0).GetLexRecord(CNodePath()).GetPartOfSpeech(), 1);
  ASSERT_TRUE(m_files.SetDirectionFlag(kLanguageGerman, kLanguageEnglish, 1));
  const CGrowArray<CWordRef> orva = m_lexicon.LookupText(CPoolString("blau"), false);
  ASSERT_EQ(orva.GetCount(), 1u);
  EXPECT_EQ(orva.At(0).GetLexRecord(CNodePath()).GetPartOfSpeech(), 4);
  EXPECT_TRUE(IsTrue(orva.At(0), kUnknownWord));
  // A noun compound under ORVA: one word per part.
  const CGrowArray<CWordRef> compound = m_lexicon.LookupText(CPoolString("Hausboot"), false);
  EXPECT_EQ(compound.GetCount(), 2u);
}

namespace {

// Records the texts of the longest-prefix probes it is asked.
class CProbeRecorder : public CPureDictionary {
public:
  CProbeRecorder() : CPureDictionary({"Q"}, kLanguageGerman) {}
  bool FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) override {
    probes.push_back(text.GetText());
    return CPureDictionary::FindLongestPrefix(text, length, entries);
  }
  std::vector<std::string> probes;
};

}  // namespace

TEST(CDirectionLexiconSplit, FirstPartsAreTriedShorterEachTime) {
  STestMorphology morphology;
  CDictionaryList list(kLanguageGerman, kLanguageEnglish);
  CProbeRecorder* recorder = NewObject<CProbeRecorder>();
  ASSERT_TRUE(list.AddMember(recorder, CPoolString("REC"), kAddAsFurther));
  CLexiconRef handle;
  CDirectionLexicon::Create(handle, nullptr, kLanguageGerman, kLanguageEnglish, &list);
  auto* lexicon = static_cast<CDirectionLexicon*>(handle.GetLexicon());
  lexicon->SetGrammar(
      CLanguageGrammarRef(NewObject<CTestGrammar>(kLanguageGerman, &list, &morphology)));
  EXPECT_FALSE(
      handle.FindEntries(CPoolString("Xyz\xE4"
                                     "bc")));
  // Folded, the word has 7 characters; nothing is split with fewer than 3.
  EXPECT_EQ(recorder->probes,
            (std::vector<std::string>{"XYZAEBC", "XYZAEB", "XYZAE", "XYZA", "XYZ"}));
  recorder->probes.clear();
  EXPECT_FALSE(handle.FindEntries(CPoolString("xy")));
  EXPECT_TRUE(recorder->probes.empty());
}

TEST_F(DirectionLexiconTest, AnswersWithoutTheWordFollowAChangeOfTheDictionaries) {
  CDirectionLexicon* lexicon = English();
  CWordEntryListRef entries;
  // Asked twice: the second answers come from the caches.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(m_lexicon.FindEntries(CPoolString("kiwi")));
    EXPECT_FALSE(lexicon->LookupHeadword(CPoolString("kiwi"), entries, false));
    EXPECT_TRUE(lexicon->LookupHeadword(CPoolString("house"), entries, false));
  }
  AddDictionary("ENFRUIT", "kiwi\tNoun\t1\tkiwi\nhouse\tNoun\t1\thogar\n");
  EXPECT_TRUE(m_lexicon.FindEntries(CPoolString("kiwi")));
  ASSERT_TRUE(lexicon->LookupHeadword(CPoolString("kiwi"), entries, false));
  EXPECT_EQ(Translations(entries), std::vector<std::string>{"kiwi"});
  ASSERT_TRUE(lexicon->LookupHeadword(CPoolString("house"), entries, false));
  EXPECT_EQ(Translations(entries), (std::vector<std::string>{"casa", "hogar"}));
}
