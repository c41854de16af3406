#include "engine/morphology/CliticSplitter.h"

#include <gtest/gtest.h>

#include <map>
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
      entries.AddEntry(entry);
    }
    return true;
  }

  std::map<std::string, std::vector<SReading>> known;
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
    EXPECT_EQ(lexicon.GetCliticPartOfSpeech(), 0);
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

}  // namespace
