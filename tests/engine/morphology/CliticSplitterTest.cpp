#include "engine/morphology/CliticSplitter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"

namespace {

struct SReading {
  uint8_t partOfSpeech;
  std::vector<CTextItem> codes;
};

// A lexicon that answers the form look-up from a table of keys and records
// every key it was asked.
class CCliticLexicon : public CLexicon {
public:
  CCliticLexicon() : CLexicon(kLanguageSpanish, kLanguageEnglish) {}

  bool LookupWordForm(CLangString& word, CLexEntryRef& entries) override {
    const std::string key(word.GetText(), word.GetString().GetLength());
    asked.push_back(key);
    entries.Reset();
    if (key == failing) {
      m_error = 3;
      return false;
    }
    auto at = known.find(key);
    if (at == known.end())
      return false;
    for (const SReading& reading : at->second) {
      CDictEntryRef entry;
      const CPoolString text(key.c_str());
      entry.CreateWith(text, reading.partOfSpeech, 1, CFeatureSet(0), CAttrBitSet(), text,
                       CPoolString(), CPoolString());
      for (const CTextItem& code : reading.codes)
        entry.EditTextItems().Append(code);
      if (flagByte1 != 0)
        entry.EditFlagSet().Set(1, flagByte1);
      entries.AddEntry(entry);
    }
    return true;
  }

  bool ContainsWord(const CPoolString& word) override {
    return held.count(std::string(word.GetText(), word.GetLength())) != 0;
  }

  std::map<std::string, std::vector<SReading>> known;
  std::set<std::string> held;
  uint8_t flagByte1 = 0;  // byte 1 of every entry's form-flag set
  std::vector<std::string> asked;
  std::string failing;
};

std::string Text(const CLangString& text) {
  return std::string(text.GetText(), text.GetString().GetLength());
}

CTextItem Code(uint8_t form, uint8_t subForm) {
  return CTextItem{0, form, subForm, CPoolString("x")};
}

TEST(CliticSplitter, ChoosesTheRowFromTheWordsEnd) {
  const std::pair<const char*, int32_t> cases[] = {
      {"DAMELO", 14},  {"DISELAS", 25}, {"COMERLO", 26}, {"DILO", 26},      {"DALOS", 28},
      {"DALA", 27},    {"DALAS", 29},   {"DANOSLO", 6},  {"DANOSLAS", 9},   {"DADOSLO", 10},
      {"DADLES", 0},   {"DALE", 1},     {"DAME", 2},     {"DATE", 3},       {"IRSE", 4},
      {"DANOS", 5},    {"COMEDLO", 26}, {"COMPRADO", 30}, {"COMPRAD", -1},  {"DIMES", -1},
      {"TELO", 18},    {"LO", 26},      {"O", 30},        {"", -1},
  };
  for (const auto& [key, row] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ChooseSpanishCliticRow(CPoolString(key)), row);
  }
}

struct SSplitCase {
  const char* word;
  const char* verb;  // the stem the lexicon holds as a verb, "" none
  bool split;
  const char* stem;
  const char* clitic;
};

TEST(CliticSplitter, SplitsSpanishVerbsWithClitics) {
  const SSplitCase cases[] = {
      {"d\xE1melo", "DA", true, "DA", "me lo"},
      {"d\xEDselas", "DI", true, "DI", "se las"},
      {"dilo", "DI", true, "DI", "lo"},
      {"dalo", "DA", true, "DA", "lo"},
      {"dalos", "DA", true, "DA", "los"},
      {"c\xF3mpralo", "COMPRA", true, "COMPRA", "lo"},
      {"comerlo", "COMER", true, "COMER", "lo"},
      {"comerlo", "", false, "", ""},
      // The chain falls back from "me lo" to "lo" when DA is not a verb.
      {"damelo", "DAME", true, "DAME", "lo"},
      {"dadme", "DAD", true, "DAD", "me"},
      {"casa", "CA", false, "", ""},
  };
  for (const SSplitCase& c : cases) {
    SCOPED_TRACE(c.word);
    CCliticLexicon lexicon;
    lexicon.SetCliticPartOfSpeech(14);
    if (*c.verb != '\0')
      lexicon.known[c.verb] = {SReading{kPosVerb, {}}};
    CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
    CLangString word(kLanguageSpanish);
    word.SetText(CPoolString(c.word));
    CLangString clitic(kLanguageSpanish);
    EXPECT_EQ(SplitClitics(lexicon, entries, word, clitic), c.split);
    // A split of enclitic pronouns marks them; no split leaves no mark.
    EXPECT_EQ(lexicon.GetCliticPartOfSpeech(), c.split ? 14 : 0);
    if (c.split) {
      EXPECT_EQ(Text(word), c.stem);
      EXPECT_EQ(Text(clitic), c.clitic);
      EXPECT_EQ(entries.GetCount(), 1u);
    }
  }
}

TEST(CliticSplitter, KeepsOnlyVerbFormsThatTakeClitics) {
  CCliticLexicon lexicon;
  // DA as a noun, and as a verb whose readings are a present (2.3), an
  // imperative (9.2) and form 1.6.
  lexicon.known["DA"] = {SReading{kPosNoun, {}},
                         SReading{kPosVerb, {Code(2, 3), Code(9, 2), Code(1, 6)}}};
  CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
  CLangString word(kLanguageSpanish);
  word.SetText(CPoolString("d\xE1melo"));
  CLangString clitic(kLanguageSpanish);
  ASSERT_TRUE(SplitClitics(lexicon, entries, word, clitic));
  ASSERT_EQ(entries.GetCount(), 2u);
  EXPECT_EQ(entries.GetEntryMark(0), 1);  // the noun is set aside
  EXPECT_EQ(entries.GetEntryMark(1), 0);
  const CTextItemArray& codes = entries.GetEntry(1).GetTextItems();
  ASSERT_EQ(codes.GetCount(), 2u);
  EXPECT_EQ(codes.At(0).codeA, 9);
  EXPECT_EQ(codes.At(1).codeA, 1);
  EXPECT_EQ(codes.At(1).codeB, 6);

  // A verb with only finite forms is no stem.
  CCliticLexicon finite;
  finite.known["DA"] = {SReading{kPosVerb, {Code(2, 3)}}};
  word.SetText(CPoolString("dalo"));
  EXPECT_FALSE(SplitClitics(finite, entries, word, clitic));
}

TEST(CliticSplitter, ShortWordsLookUpErrorsAndOtherLanguages) {
  CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
  CLangString clitic(kLanguageSpanish);
  for (const char* text : {"l", "dlo", "le"}) {
    CCliticLexicon lexicon;
    lexicon.known["D"] = {SReading{kPosVerb, {}}};
    CLangString word(kLanguageSpanish);
    word.SetText(CPoolString(text));
    EXPECT_FALSE(SplitClitics(lexicon, entries, word, clitic)) << text;
    EXPECT_TRUE(lexicon.asked.empty()) << text;
  }

  // An error in the first look-up ends the chain: "me lo" is not followed by
  // "lo".
  CCliticLexicon failing;
  failing.failing = "DA";
  failing.known["DAME"] = {SReading{kPosVerb, {}}};
  CLangString word(kLanguageSpanish);
  word.SetText(CPoolString("damelo"));
  EXPECT_FALSE(SplitClitics(failing, entries, word, clitic));
  EXPECT_EQ(failing.asked, std::vector<std::string>{"DA"});

  // Without an error the chain goes on.
  CCliticLexicon missing;
  word.SetText(CPoolString("damelo"));
  EXPECT_FALSE(SplitClitics(missing, entries, word, clitic));
  EXPECT_EQ(missing.asked, (std::vector<std::string>{"DA", "DAME"}));

  CCliticLexicon english;
  english.m_language = kLanguageEnglish;
  CLangString englishWord(kLanguageEnglish);
  englishWord.SetText(CPoolString("givemelo"));
  EXPECT_FALSE(SplitClitics(english, entries, englishWord, clitic));
  EXPECT_TRUE(english.asked.empty());
}

TEST(CliticSplitter, LongWords) {
  CCliticLexicon lexicon;
  const std::string stem(300, 'A');
  lexicon.known[stem] = {SReading{kPosVerb, {}}};
  CTranslationRef entries(1, kLanguageSpanish, kLanguageEnglish);
  CLangString word(kLanguageSpanish);
  word.SetText(CPoolString((stem + "melo").c_str()));
  CLangString clitic(kLanguageSpanish);
  ASSERT_TRUE(SplitClitics(lexicon, entries, word, clitic));
  EXPECT_EQ(Text(word), stem);
  EXPECT_EQ(Text(clitic), "me lo");
}

struct SLanguageCase {
  int32_t language;
  const char* word;
  const char* known;  // the key the lexicon holds, "" none
  uint8_t partOfSpeech;
  bool split;
  const char* result;  // the word afterwards
  const char* clitic;
  std::vector<std::string> asked;
};

TEST(CliticSplitter, SplitsFrenchItalianPortugueseAndGermanWords) {
  const SLanguageCase cases[] = {
      {kLanguageFrench, "donne-moi", "DONNE", kPosVerb, true, "DONNE", "moi", {"DONNE"}},
      {kLanguageFrench, "a-t-il", "A", kPosVerb, true, "A", "il", {"A-T", "A"}},
      {kLanguageFrench, "donne-x", "DONNE", kPosVerb, false, "DONNE-X", "", {}},
      {kLanguageItalian, "farlo", "FARE", kPosVerb, true, "FARE", "lo", {"FAR", "FARE"}},
      {kLanguageItalian, "dammi", "", kPosVerb, false, "DAMMI", "", {"DAM", "DAM'", "DA", "DA'"}},
      {kLanguageItalian, "dammi", "DA'", kPosVerb, true, "DA'", "mi", {"DAM", "DAM'", "DA", "DA'"}},
      {kLanguageItalian, "dammi", "DA", kPosNoun, false, "DAMMI", "", {"DAM", "DAM'", "DA", "DA'"}},
      {kLanguagePortuguese, "am\xE1-lo", "AMAR", kPosVerb, true, "amar", "o", {"AMAR"}},
      {kLanguagePortuguese, "FAZ\xCA-LO", "FAZER", kPosVerb, true, "FAZER", "o", {"FAZER"}},
      {kLanguagePortuguese, "FI-LO", "FIZ", kPosVerb, true, "FIZ", "o", {"FIR", "FIZ"}},
      {kLanguagePortuguese, "vende-lo", "VENDES", kPosVerb, true, "vendes", "o", {"VENDES"}},
      {kLanguagePortuguese, "dar-lhe-ia", "DARIA", kPosVerb, true, "daria", "lhe", {"DARIA"}},
      {kLanguagePortuguese, "amamo-nos", "AMAMOS", kPosVerb, true, "amamos", "nos", {"AMAMO", "AMAMOS"}},
      {kLanguagePortuguese, "amamo-xy", "AMAMOS", kPosVerb, false, "amamo-xy", "", {}},
      {kLanguagePortuguese, "amamos", "AMAMOS", kPosVerb, false, "amamos", "", {}},
      {kLanguageGerman, "H\xE4uschen", "HAUS", kPosNoun, true, "HAUS", "chen",
       {"HAEUS", "HAEUSE", "HAUS", "HAUS"}},
      {kLanguageGerman, "M\xE4" "dchens", "", kPosNoun, false, "M\xE4" "dchen", "",
       {"MAED", "MAEDE", "MAD", "MADE"}},
      {kLanguageGerman, "Haus", "HAUS", kPosNoun, false, "Haus", "", {}},
  };
  for (const SLanguageCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + c.word + " " + c.known);
    CCliticLexicon lexicon;
    lexicon.m_language = c.language;
    lexicon.SetCliticPartOfSpeech(3);
    if (*c.known != '\0') {
      lexicon.known[c.known] = {SReading{c.partOfSpeech, {}}};
      lexicon.held.insert(c.known);
    }
    CTranslationRef entries(1, c.language, kLanguageEnglish);
    CLangString word(c.language);
    word.SetText(CPoolString(c.word));
    CLangString clitic(c.language);
    EXPECT_EQ(SplitClitics(lexicon, entries, word, clitic), c.split);
    EXPECT_EQ(Text(word), c.result);
    EXPECT_EQ(lexicon.asked, c.asked);
    // Every split of enclitic pronouns marks them; a German diminutive
    // ending is no pronoun.
    EXPECT_EQ(lexicon.GetCliticPartOfSpeech(),
              c.split && c.language != kLanguageGerman ? 14 : 0);
    if (c.split) {
      EXPECT_EQ(Text(clitic), c.clitic);
    }
  }
}

TEST(CliticSplitter, AGermanGenitiveDiminutiveMarksSubFormThree) {
  CCliticLexicon lexicon;
  lexicon.m_language = kLanguageGerman;
  lexicon.known["MAD"] = {SReading{kPosNoun, {}}};
  lexicon.flagByte1 = 1;
  CTranslationRef entries(1, kLanguageGerman, kLanguageEnglish);
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString("M\xE4" "dchens"));
  CLangString clitic(kLanguageGerman);
  ASSERT_TRUE(SplitClitics(lexicon, entries, word, clitic));
  EXPECT_EQ(Text(word), "MAD");
  EXPECT_EQ(Text(clitic), "chen");
  EXPECT_EQ(lexicon.asked, (std::vector<std::string>{"MAED", "MAEDE", "MAD", "MAD"}));
  ASSERT_EQ(entries.GetCount(), 1u);
  CDictEntryRef entry = entries.GetEntry(0);
  for (uint32_t b = 1; b <= 3; ++b)
    EXPECT_EQ(entry.EditFlagSet().Get(b), 4) << b;

  // Without the genitive the flags stay.
  CCliticLexicon plain;
  plain.m_language = kLanguageGerman;
  plain.known["MAD"] = {SReading{kPosNoun, {}}};
  plain.flagByte1 = 1;
  word.SetText(CPoolString("M\xE4" "dchen"));
  ASSERT_TRUE(SplitClitics(plain, entries, word, clitic));
  CDictEntryRef unchanged = entries.GetEntry(0);
  EXPECT_EQ(unchanged.EditFlagSet().Get(1), 1);
  EXPECT_EQ(unchanged.EditFlagSet().Get(2), 0);
}

TEST(CliticSplitter, KeepVerbEntriesKeepsFormsOneAndNine) {
  CCliticLexicon lexicon;
  lexicon.m_language = kLanguageItalian;
  lexicon.known["DA"] = {SReading{kPosNoun, {}},
                         SReading{kPosVerb, {Code(2, 3), Code(9, 2), Code(1, 4)}}};
  CTranslationRef entries(1, kLanguageItalian, kLanguageEnglish);
  CLangString word(kLanguageItalian);
  word.SetText(CPoolString("DA"));
  ASSERT_TRUE(lexicon.LookupWordForm(word, entries));
  ASSERT_TRUE(KeepVerbEntries(entries));
  ASSERT_EQ(entries.GetCount(), 1u);
  const CTextItemArray& codes = entries.GetEntry(0).GetTextItems();
  ASSERT_EQ(codes.GetCount(), 2u);
  EXPECT_EQ(codes.At(0).codeA, 9);
  EXPECT_EQ(codes.At(1).codeA, 1);
  EXPECT_EQ(codes.At(1).codeB, 4);

  lexicon.known["DA"] = {SReading{kPosVerb, {Code(2, 3)}}};
  ASSERT_TRUE(lexicon.LookupWordForm(word, entries));
  EXPECT_FALSE(KeepVerbEntries(entries));
  EXPECT_EQ(entries.GetEntryMark(0), 1);

  lexicon.known["DA"] = {SReading{kPosNoun, {}}};
  ASSERT_TRUE(lexicon.LookupWordForm(word, entries));
  EXPECT_FALSE(KeepVerbEntries(entries));
  EXPECT_EQ(entries.GetCount(), 1u);
}

// Short words and long words in every language: nothing is read past a
// word's end, and a look-up error ends each section.
TEST(CliticSplitter, ShortAndLongWordsInEveryLanguage) {
  const std::string many(300, 'A');
  const std::string words[] = {"a", "-", "ab", "a-b", "-lo", many, many + "-LO", "-" + many,
                               many + "CHEN", many + "-", "A-" + many + "-IA", many + "MI"};
  const int32_t languages[] = {kLanguageFrench, kLanguageItalian, kLanguagePortuguese,
                               kLanguageGerman, kLanguageSpanish};
  for (int32_t language : languages) {
    for (const std::string& w : words) {
      SCOPED_TRACE(std::to_string(language) + " " + std::to_string(w.size()));
      CCliticLexicon lexicon;
      lexicon.m_language = language;
      CTranslationRef entries(1, language, kLanguageEnglish);
      CLangString word(language);
      word.SetText(CPoolString(w.c_str()));
      CLangString clitic(language);
      EXPECT_FALSE(SplitClitics(lexicon, entries, word, clitic));
      if (w.size() <= 3) {
        EXPECT_TRUE(lexicon.asked.empty());
      }
    }
    CCliticLexicon failing;
    failing.m_language = language;
    failing.failing =
        language == kLanguageItalian || language == kLanguageSpanish ? "XX" : "X";
    failing.known["XXX"] = {SReading{kPosVerb, {}}};
    CTranslationRef entries(1, language, kLanguageEnglish);
    CLangString word(language);
    CLangString clitic(language);
    const char* text = language == kLanguageFrench       ? "X-LE"
                       : language == kLanguageItalian    ? "XXLO"
                       : language == kLanguagePortuguese ? "X-ME"
                       : language == kLanguageGerman     ? "Xchen"
                                                         : "XXME";
    word.SetText(CPoolString(text));
    EXPECT_FALSE(SplitClitics(failing, entries, word, clitic));
    EXPECT_EQ(failing.asked.size(), 1u);
  }
}

}  // namespace
