#include "engine/morphology/GermanMorphology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/morphology/GermanFixture.h"

namespace {

CEndingRule Ending(const char* key, uint8_t flags = 0, const char* pairFirst = "",
                   const char* pairSecond = "") {
  CEndingRule ending;
  ending.flags = flags;
  ending.patternNumber = 1;
  ending.text = CPoolString(key);
  ending.key = CPoolString(Ansi(key).c_str());
  ending.lastKeyChar = ending.key.IsEmpty() ? 0 : static_cast<char>(ending.key.CharFromEnd(0));
  ending.pairFirst = CPoolString(pairFirst);
  ending.pairSecond = CPoolString(pairSecond);
  return ending;
}

CLangString Written(const std::string& utf8) {
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString(Ansi(utf8).c_str()));
  return word;
}

std::string Codes(const CLexEntryRef& readings, uint32_t i) {
  std::string codes;
  const CTextItemArray& items = readings.GetEntry(i).GetTextItems();
  for (uint32_t k = 0; k < items.GetCount(); ++k)
    codes += (codes.empty() ? "" : " ") + std::to_string(items.At(k).codeA) + "/" +
             std::to_string(items.At(k).codeB);
  return codes;
}

// "lemma codes" of every unmarked reading.
std::vector<std::string> Kept(const CLexEntryRef& readings) {
  std::vector<std::string> kept;
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    if (readings.GetEntryMark(i) == 0)
      kept.push_back(std::string(readings.GetEntryText(i, false).GetText()) + " " +
                     Codes(readings, i));
  }
  return kept;
}

}  // namespace

TEST(GermanEndings, FindEndingAnswersNoneForATextThatDoesNotOccur) {
  CGermanMorphology german;
  struct Case {
    const char* word;
    const char* key;
    uint16_t start;
    uint16_t position;
  };
  const Case cases[] = {
      {"HAUSER", "\"", 0, 65535}, {"HÄUSER", "\"", 0, 1}, {"häuser", "\"", 0, 1},
      {"HAUS", "ER", 0, 65535},   // not the search start
      {"HÄUSER", "ER", 0, 4},     {"häuser", "ER", 0, 4},  // the word is compared upper-cased
      {"ANKOMMEN", "KOMM", 2, 2}, {"ANKOMMEN", "AN", 2, 65535},
      {"AN", "AN", 3, 65535},     // a start past the word
      {"", "ER", 0, 65535},       {"E", "ER", 0, 65535},
  };
  for (const Case& c : cases) {
    german.SetEndingSearchStart(c.start);
    EXPECT_EQ(german.FindEnding(Ending(c.key), Written(c.word), false), c.position)
        << c.word << " " << c.key;
  }
  german.SetEndingSearchStart(0);
  CEndingRule alternatives = Ending("E");
  alternatives.alternativesPosition = 1;
  alternatives.alternatives.Append(CPoolString("X"));
  alternatives.alternatives.Append(CPoolString("R"));
  EXPECT_EQ(german.FindEnding(alternatives, Written("häuser"), false), 4);
  EXPECT_EQ(german.FindEnding(alternatives, Written("Haus"), false), 65535);
  // The pair's first half with usePair.
  EXPECT_EQ(german.FindEnding(Ending("x", 4, "\""), Written("Mütter"), true), 1);
}

TEST(GermanEndings, ApplyEndingPair) {
  CGermanMorphology german;
  struct Case {
    const char* word;
    const char* pairFirst;
    const char* pattern;
    uint16_t start;
    bool applies;
    const char* result;
  };
  const Case cases[] = {
      {"HÄUSER", "\"", "%,$", 0, true, "HAUSER"},  // only the umlaut changes
      {"Väter", "\"", "%,$", 0, true, "Vater"},
      {"HAUSER", "\"", "%,$", 0, false, "HAUSER"},
      {"ANKOMMEN", "", "XY,$", 2, true, "ANXYKOMMEN"},  // no first half: nothing removed
      {"HAUSER", "ER", "EN$,$", 0, true, "HAUSEN"},
      {"HAUSER", "ER", "EN,$", 0, true, "HAUSEN"},
      {"HAUSER", "EL", "EN$,$", 0, false, "HAUSER"},
      {"HAUS", "*", "EN$,$", 0, true, "HAUSEN"},
      {"HAUS", "", "EN$,$", 0, false, "HAUS"},  // a suffix needs a first half
      {"R", "ER", "EN$,$", 0, false, "R"},
      {"HAUS", "ER", "EN$", 0, false, "HAUS"},  // a pattern without ','
  };
  for (const Case& c : cases) {
    german.SetEndingSearchStart(c.start);
    CLangString word = Written(c.word);
    CLangString pattern(kLanguageGerman);
    pattern.SetText(CPoolString(c.pattern));
    EXPECT_EQ(german.ApplyEndingPair(word, pattern, Ending("x", 4, c.pairFirst)), c.applies)
        << c.word << " " << c.pairFirst;
    EXPECT_EQ(std::string(word.GetText()), Ansi(c.result)) << c.word << " " << c.pairFirst;
  }
}

TEST(GermanEndings, EndingAppliesAndTheCapitalRule) {
  CGermanMorphology german;
  struct Case {
    const char* word;
    CEndingRule ending;
    bool applies;
  };
  const Case cases[] = {
      {"kommt", Ending("T"), true},
      {"Kommt", Ending("T"), false},  // a capital without flag 16
      {"Kommt", Ending("T", 16), true},
      {"Kommt", Ending("*"), true},   // '*' applies whatever
      {"3er", Ending("ER"), false},   // a character without case
      {"kommt", Ending("T "), false}, // a blank last key character
      {"Häuser", Ending("\",ER", 20, "\"", "ER"), true},
      {"Häuser", Ending("\",ER", 4, "\"", "ER"), false},
      {"häuser", Ending("\",ER", 4, "\"", "ER"), true},
      {"hauser", Ending("\",ER", 4, "\"", "ER"), false},  // no umlaut
      {"angekommen", Ending("G"), true},
      {"Angekommen", Ending("G"), false},
      {"großer", Ending("AER"), true},
      {"Großer", Ending("GAER"), false},
      {"machen", Ending("EN,T", 4, "EN", "T"), false},   // W must end with the second half
      {"machent", Ending("EN,T", 4, "EN", "T"), true},
      {"macht", Ending("EN,*", 4, "EN", "*"), false},    // the first half must occur
      {"machen", Ending("EN,*", 4, "EN", "*"), true},
      {"", Ending("T"), false},
      {"k", Ending("EN,T", 4, "EN", "T"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(german.EndingApplies(1, Written(c.word), c.ending), c.applies)
        << c.word << " " << c.ending.key.GetText() << " " << int(c.ending.flags);
}

TEST(GermanEndings, AdjectiveAndParticipleMarks) {
  CGermanMorphology german;
  struct Case {
    const char* word;
    const char* key;
    const char* stripped;
    const char* strippedKey;
    bool ge;
    uint16_t start;
  };
  const Case cases[] = {
      {"GROSSER", "A", "GROSS", "", false, 0},
      {"GROSSE", "A", "GROSS", "", false, 0},
      {"GROSSTE", "AST", "GROSST", "ST", false, 0},
      {"GROSS", "A", "GROSS", "A", false, 0},  // nothing removed: the A stays
      {"GROSSEM", "A", "GROSS", "", false, 0},
      {"GROSSET", "A", "GROSSET", "A", false, 0},
      {"großer", "A", "groß", "", false, 0},
      {"ER", "A", "", "", false, 0},
      {"R", "A", "R", "A", false, 0},
      {"", "A", "", "A", false, 0},
      {"ANGEKOMMEN", "G", "ANKOMMEN", "", true, 2},
      {"angekommen", "GT", "ankommen", "T", true, 2},
      {"KOMMEN", "G", "KOMMEN", "G", false, 0},  // no GE: as any other ending
      {"GE", "G", "", "", true, 0},
      {"G", "G", "G", "G", false, 0},
      {"GEGEBENE", "AGEN", "GEBEN", "EN", true, 0},
  };
  for (const Case& c : cases) {
    german.SetEndingSearchStart(0);
    CPoolString word(Ansi(c.word).c_str());
    CPoolString key(c.key);
    bool ge = false;
    german.StripEndingMarks(word, key, ge);
    EXPECT_EQ(std::string(word.GetText()), Ansi(c.stripped)) << c.word << " " << c.key;
    EXPECT_EQ(std::string(key.GetText()), c.strippedKey) << c.word << " " << c.key;
    EXPECT_EQ(ge, c.ge) << c.word;
    EXPECT_EQ(german.GetEndingSearchStart(), c.start) << c.word;
  }
  // A GE past position 255 keeps its place.
  CPoolString word((std::string(280, 'X') + "GEMACHT").c_str());
  CPoolString key("GT");
  bool ge = false;
  german.StripEndingMarks(word, key, ge);
  EXPECT_TRUE(ge);
  EXPECT_EQ(german.GetEndingSearchStart(), 280);
}

TEST(GermanEndings, ParticipleReadingsOnlyChooseTheirName) {
  CTextItemArray codes;
  EXPECT_EQ(CGermanMorphology::ParticipleReadingName(codes), nullptr);
  codes.Append(CTextItem{0, 7, 1, CPoolString("kommen")});
  EXPECT_STREQ(CGermanMorphology::ParticipleReadingName(codes), "+GermAdjFromPastPart");
  codes.SetAt(0, CTextItem{0, 8, 1, CPoolString("kommen")});
  EXPECT_STREQ(CGermanMorphology::ParticipleReadingName(codes), "+GermAdjFromPresPart");
  codes.SetAt(0, CTextItem{0, 2, 1, CPoolString("kommen")});
  EXPECT_EQ(CGermanMorphology::ParticipleReadingName(codes), nullptr);
}

class GermanAnalysis : public GermanTables {
protected:
  void SetUp() override {
    GermanTables::SetUp();
    m_dictionary->Add("ankommen", kPosVerb, 1, kGermanSeparable);
    m_dictionary->Add("kommen", kPosVerb, 1);
    m_dictionary->Add("lesen", kPosVerb, 1);
    m_dictionary->Add("machen", kPosVerb, 2);
    m_dictionary->Add("Vater", kPosNoun, 1);
    m_dictionary->Add("Regen", kPosNoun, 1);
    m_dictionary->Add("klein", kPosAdjective, 1);
  }
  // The readings that analysis keeps, and its answer.
  std::vector<std::string> Analyze(const std::string& utf8, bool* answer = nullptr) {
    CTranslationRef readings(1, kLanguageGerman, kLanguageEnglish);
    const bool found = German().AnalyzeWord(Word(utf8), readings);
    if (answer != nullptr)
      *answer = found;
    m_readings = readings;
    return Kept(readings);
  }
  CTranslationRef m_readings;
};

TEST_F(GermanAnalysis, WordsOfTheWrittenTables) {
  using List = std::vector<std::string>;
  // The participle ending takes GE out of the middle.
  EXPECT_EQ(Analyze("angekommen"), List{"ankommen 7/1"});
  // Capital endings: flag 16 lets a noun ending take a capitalised word;
  // a verb ending without it takes only the lower-case one.
  // Two umlaut endings give one candidate, looked up once.
  m_dictionary->lookups.clear();
  EXPECT_EQ(Analyze("Väter"), List{"Vater 2/1 2/2"});
  EXPECT_EQ(m_dictionary->lookups, List{"VATER"});
  // A pair ending rewrites only its first half: Vätern gives VATERN.
  m_dictionary->lookups.clear();
  EXPECT_EQ(Analyze("Vätern"), List{});
  EXPECT_EQ(m_dictionary->lookups, List{"VATERN"});
  EXPECT_EQ(Analyze("Vaters"), List{"Vater 1/2"});
  EXPECT_EQ(Analyze("kommt"), (List{"kommen 2/3 2/5"}));
  bool found = true;
  EXPECT_EQ(Analyze("Kommt", &found), List{});
  EXPECT_FALSE(found);
  EXPECT_EQ(Analyze("Angekommen"), List{});
  EXPECT_EQ(Analyze("gemacht"), List{"machen 7/1"});
  // An adjective ending: a final E goes first, then the rest of the key.
  m_dictionary->lookups.clear();
  EXPECT_EQ(Analyze("kleiner"), List{"klein 1/2"});
  m_dictionary->lookups.clear();
  Analyze("kleinste");
  // KLEINSTEN comes from the verb ending e, KLEINST from the adjective's e,
  // KLEIN only from the adjective ending Ast.
  EXPECT_EQ(m_dictionary->lookups, (List{"KLEINSTEN", "KLEINST", "KLEIN"}));
}

TEST_F(GermanAnalysis, TheGenitiveOfAnInfinitive) {
  bool found = false;
  EXPECT_EQ(Analyze("Lesens", &found), std::vector<std::string>{"lesen "});
  EXPECT_TRUE(found);
  ASSERT_EQ(m_readings.GetCount(), 1u);
  EXPECT_TRUE(m_readings.GetEntry(0).GetNamedValues().HasName(CPoolString("GermanInfinitiveWithS")));
  EXPECT_EQ(m_readings.GetEntryPos(0, false), kPosVerb);

  struct Case {
    const char* word;
    bool found;
    const char* shortened;
    uint32_t readings;
  };
  const Case cases[] = {
      {"LESENS", false, "LESEN", 1},
      {"lesens", false, "lesen", 1},
      {"Regens", false, "Regen", 0},  // no verb: no readings, but shortened
      {"Hauses", false, "Hauses", 0},
      {"LESENS", true, "LESENS", 0},  // found readings are never changed
      {"ENS", false, "EN", 0},
      {"NS", false, "NS", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    CTranslationRef readings(1, kLanguageGerman, kLanguageEnglish);
    CLangString word = Word(c.word);
    bool given = c.found;
    EXPECT_TRUE(German().DeriveReadings(word, readings, given));
    EXPECT_EQ(std::string(word.GetText()), c.shortened) << c.word;
    EXPECT_EQ(readings.GetCount(), c.readings) << c.word;
    EXPECT_EQ(given, c.found || c.readings != 0) << c.word;
  }
}

TEST_F(GermanAnalysis, VerbsClaimTheInfinitiveSubFormsThatGiveTheirLemma) {
  CTranslationRef readings(1, kLanguageGerman, kLanguageEnglish);
  for (uint8_t inflectionClass : {1, 3}) {
    CDictEntryRef entry;
    entry.CreateWith(CPoolString("lesen"), kPosVerb, inflectionClass, CFeatureSet(0),
                     CAttrBitSet(), CPoolString("lesen"), CPoolString(), CPoolString());
    readings.AddEntry(entry);
  }
  CDictEntryRef separable;
  separable.CreateWith(CPoolString("ankommen"), kPosVerb, 1, CFeatureSet(0),
                       CAttrBitSet(kGermanSeparable), CPoolString("ankommen"), CPoolString(),
                       CPoolString());
  readings.AddEntry(separable);
  EXPECT_TRUE(German().AttachFeatureSets(readings, -1));
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), 3);   // sub-forms 1 and 2 are the lemma
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(2), 63);  // the rest is the paradigm's
  EXPECT_EQ(readings.GetEntryFeatures(1).Get(1), 1);   // sub-form 2 is lesens
  EXPECT_EQ(readings.GetEntryFeatures(2).Get(1), 3);

  // Surface forms compare exactly, with or without the separable prefix.
  for (auto [word, mask] : {std::pair<const char*, uint8_t>{"kommt", 20}, {"ankommt", 20},
                            {"Kommt", 0}, {"kommst", 2}}) {
    uint8_t got = 0;
    German().MatchSubForms(Word(word), readings, 2, 2, got);
    EXPECT_EQ(got, mask) << word;
  }
}

TEST_F(GermanAnalysis, ShortAndLongWords) {
  const std::string stem(300, 'x');
  for (const std::string& word :
       {std::string("a"), std::string("ge"), std::string("Ä"), std::string("ens"),
        std::string("zu "), stem, stem + "ens", "an" + std::string(280, 'x') + "gekommen"}) {
    Analyze(word);
    CLangString shortened = Word(word);
    bool found = false;
    German().DeriveReadings(shortened, m_readings, found);
    // Every routine of the readings on a lemma of that length.
    CTranslationRef readings(1, kLanguageGerman, kLanguageEnglish);
    CDictEntryRef entry;
    const CPoolString lemma(Ansi(word).c_str());
    entry.CreateWith(lemma, kPosVerb, 1, CFeatureSet(0), CAttrBitSet(kGermanSeparable), lemma,
                     CPoolString(), CPoolString());
    readings.AddEntry(entry);
    EXPECT_TRUE(German().AttachFeatureSets(readings, -1));
    uint8_t mask = 0;
    German().MatchSubForms(Word(word), readings, 0, 2, mask);
    German().MatchSurfaceForm(Word(word), readings, 0);
  }
  m_dictionary->Add("an" + std::string(280, 'x') + "kommen", kPosVerb, 1, kGermanSeparable);
  EXPECT_EQ(Analyze("ange" + std::string(280, 'x') + "kommen"),
            std::vector<std::string>{"an" + std::string(280, 'x') + "kommen 7/1"});
}
