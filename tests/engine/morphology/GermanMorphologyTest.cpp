#include "engine/morphology/GermanMorphology.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/LexAttrTable.h"
#include "tests/engine/morphology/GermanFixture.h"

namespace {

std::string Text(const CPoolString& text) {
  return text.GetText();
}

CLangString German(const std::string& utf8) {
  CLangString word(kLanguageGerman);
  word.SetText(CPoolString(Ansi(utf8).c_str()));
  return word;
}

// The form of a lemma with its prefix.
struct SForm {
  std::string word;
  std::string prefix;
  bool found;
};

SForm GenerateGerman(CMorphology& morphology, const std::string& lemma, uint8_t partOfSpeech,
                     uint8_t inflectionClass, uint8_t form, uint8_t subForm,
                     uint32_t attributes = 0, const char* values = "") {
  CPlainEntryRef reading = MakeReading(partOfSpeech, inflectionClass, attributes);
  reading.EditValueList().FromText(CPoolString(values));
  CPoolString word(Ansi(lemma).c_str());
  CPoolString prefix("junk");
  bool found = false;
  morphology.GenerateForm(word, reading, form, subForm, found, prefix);
  return SForm{word.GetText(), prefix.GetText(), found};
}

}  // namespace

TEST(GermanMorphology, FactoryBuildsTheGermanClassWithItsFiveFeatureSets) {
  CMorphology* made = CreateMorphology(nullptr, nullptr, kLanguageGerman);
  ASSERT_NE(made, nullptr);
  CGermanMorphology* german = dynamic_cast<CGermanMorphology*>(made);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->GetLanguage(), kLanguageGerman);
  // set: flag bytes 1-8
  const uint8_t expected[5][9] = {
      {0, 1, 3, 3, 0, 0, 3, 0, 3},   {0, 0, 0, 0, 0, 1, 12, 0, 8}, {0, 0, 0, 0, 0, 4, 0, 4, 0},
      {0, 14, 12, 12, 15, 10, 0, 8, 4}, {0, 0, 0, 0, 0, 0, 0, 3, 0},
  };
  for (uint32_t set = 0; set < 5; ++set) {
    EXPECT_EQ(german->GetFeatureSet(set).GetCount(), 25u);
    for (uint32_t f = 0; f < 25; ++f)
      EXPECT_EQ(german->GetFeatureSet(set).Get(f), f < 9 ? expected[set][f] : 0) << set << " " << f;
  }
  DeleteObject(made);
  // The attribute bits are those the attribute table gives the names.
  EXPECT_EQ(AttrMaskFromName(CPoolString("Separable"), kPosVerb), kGermanSeparable);
  EXPECT_EQ(AttrMaskFromName(CPoolString("SupressGE"), kPosVerb), kGermanSupressGE);
  EXPECT_EQ(AttrMaskFromName(CPoolString("ForceGE"), kPosVerb), kGermanForceGE);
}

TEST(GermanMorphology, FindSeparablePrefix) {
  struct Case {
    const char* word;
    const char* previous;
    const char* prefix;
  };
  const Case cases[] = {
      {"aufeinanderfolgen", "", "aufeinander"},
      {"aufeinanderfolgen", "aufeinander", "auf"},
      {"aufeinanderfolgen", "auf", ""},      // nothing after auf begins it
      {"aufeinanderfolgen", "zurück", ""},   // not in the a list
      {"Abfahren", "", ""},                  // the comparison is exact
      {"abfahren", "", "ab"},
      {"überholen", "", "über"},             // ü takes the u list
      {"übereinanderlegen", "", "übereinander"},
      {"umfahren", "", "um"},
      {"öffnen", "", ""},
      {"3fach", "", ""},
      {"zurückgeben", "", "zurück"},
      {"mißverstehen", "", "miß"},
      {"anheimstellen", "", "anheim"},
      {"ankommen", "", "an"},
      {"an", "", "an"},
      {"a", "", ""},                         // shorter than every prefix
      {"da", "", "da"},
      {"", "", ""},
      {"xylophon", "", ""},                  // an empty list
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(FindSeparablePrefix(CPoolString(Ansi(c.word).c_str()),
                                       CPoolString(Ansi(c.previous).c_str()))),
              Ansi(c.prefix))
        << c.word << " after " << c.previous;
  }
  CGermanMorphology german;
  EXPECT_EQ(Text(german.GetSeparablePrefix(German("vorbeigehen")).GetString()), "vorbei");
  EXPECT_EQ(german.GetSeparablePrefix(German("x")).GetLanguage(), kLanguageGerman);
}

TEST(GermanMorphology, UmlautsAreFoundPutAndTakenOff) {
  struct Umlaut {
    const char* word;
    uint32_t n;
    const char* expected;
  };
  const Umlaut umlauts[] = {
      {"Haus", 0, "Häus"},       {"Mutter", 0, "Mütter"},   {"Bahnhof", 3, "Bahnhöf"},
      {"Ei", 0, "Ei"},           {"Baum", 0, "Bäum"},       {"Uhr", 0, "Ühr"},
      {"Ofen", 0, "Öfen"},       {"Haus", 1, "Haus"},       {"Bahnhof", 7, "Bähnhof"},
      {"Bahnhof", 300, "Bähnhof"}, {"", 0, ""},           {"a", 2, "ä"},
  };
  for (const Umlaut& u : umlauts) {
    CLangString word = German(u.word);
    UmlautWord(word, u.n);
    EXPECT_EQ(std::string(word.GetText()), Ansi(u.expected)) << u.word << " " << u.n;
    EXPECT_EQ(word.GetLanguage(), kLanguageGerman);
  }
  struct Position {
    const char* word;
    uint16_t position;
  };
  for (auto [word, position] : {Position{"Häuser", 1}, {"HÄUSER", 1}, {"schön", 3}, {"Noël", 2},
                                Position{"ÄÖ", 1}, {"Haus", 65535}, {"", 65535}}) {
    EXPECT_EQ(LastUmlautPosition(CPoolString(Ansi(word).c_str())), position) << word;
  }
  const std::string with = Ansi("äëïöüÄÖÜßé");
  const std::string without = Ansi("aeiouAOUßé");
  for (size_t i = 0; i < with.size(); ++i)
    EXPECT_EQ(RemoveUmlaut(with[i]), without[i]) << i;
}

TEST(GermanMorphology, VowelGroupsAndTheGePrefix) {
  CGermanMorphology german;
  struct Groups {
    const char* word;
    uint8_t count;
  };
  for (auto [word, count] : {Groups{"THEATER", 3}, {"BEERDIGEN", 4}, {"theater", 2}, {"EAEA", 1},
                             Groups{"", 0}, {"A", 0}, {"KOMMEN", 2}, {"STUDIEREN", 3}}) {
    EXPECT_EQ(german.CountVowelGroups(CPoolString(word)), count) << word;
  }
  // 300 groups count modulo 256.
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += "ab";
  EXPECT_EQ(german.CountVowelGroups(CPoolString(many.c_str())), 300 % 256);

  struct Ge {
    const char* lemma;
    const char* stem;
    bool takes;
  };
  const Ge cases[] = {
      {"studieren", "studieren", false},  // IEREN, 3 groups
      {"bekommen", "bekommen", false},    // BE, 3 groups
      {"geben", "geben", true},           // GE, but 2 groups
      {"erzählen", "erzählen", false},    // E, ERZAEHLEN has 3 groups
      {"verlieren", "verlieren", false},  // VER, 3 groups
      {"bellen", "bellen", true},         // BE, 2 groups
      {"essen", "essen", true},
      {"ankommen", "kommen", true},
      {"machen", "machen", true},
      {"", "", true},
      {"e", "e", true},
  };
  for (const Ge& c : cases)
    EXPECT_EQ(german.TakesGePrefix(German(c.lemma), German(c.stem)), c.takes) << c.lemma;
}

TEST(GermanMorphology, ReplacementGPutsGeInFront) {
  CGermanMorphology german;
  struct Case {
    const char* word;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"KOMMEN", "%", "G", "GEKOMMEN"},  // GE before a capital
      {"kommen", "%", "G", "gekommen"},
      {"kommen", "xy", "G", "gekommen"},  // an anywhere pattern that does not occur
      {"machen", "en$", "Gt", "gemacht"},
      {"machen", "ab$", "Gt", "machen"},  // a suffix pattern that does not end the word
      {"machen", "-$", "G-t", "gemachent"},  // - matches the n
      {"machen", "$", "G", "gemachen"},
      {"machen", "en$", "t", "macht"},
      {"", "-$", "G", ""},
      {"", "%", "G", "ge"},
  };
  for (const Case& c : cases) {
    CLangString pattern(kLanguageGerman);
    pattern.SetText(CPoolString(c.pattern));
    CLangString replacement(kLanguageGerman);
    replacement.SetText(CPoolString(c.replacement));
    CLangString result = german.ApplyRewrite(German(c.word), pattern, replacement);
    EXPECT_EQ(std::string(result.GetText()), c.expected) << c.word << " " << c.replacement;
  }
}

TEST(GermanMorphology, FormCountsOfGerman) {
  CGermanMorphology german;
  EXPECT_EQ(german.SubFormCount(kPosVerb, 1), 3);
  EXPECT_EQ(german.SubFormCount(kPosVerb, 2), 6);
  EXPECT_EQ(german.SubFormCount(kPosAdjective, 1), 5);
  EXPECT_EQ(german.FormCount(kPosAdjective), 24);
  EXPECT_EQ(german.FormCount(kPosVerb), 8);
  EXPECT_EQ(german.FormCount(kPosPhrase), 0);
  EXPECT_EQ(german.SubFormCount(kPosPhrase, 1), 0);
}

class GermanGeneration : public GermanTables {};

TEST_F(GermanGeneration, SeparablePrefixesGeAndUmlauts) {
  constexpr uint32_t kSep = kGermanSeparable;
  struct Case {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint8_t form;
    uint8_t subForm;
    uint32_t attributes;
    const char* values;
    SForm expected;
  };
  const Case cases[] = {
      // ankommen: participle and infinitive joined, finite forms apart.
      {"ankommen", kPosVerb, 1, 7, 1, kSep, "", {"angekommen", "", true}},
      {"ankommen", kPosVerb, 1, 2, 3, kSep, "", {"kommt", "an", true}},
      {"ankommen", kPosVerb, 1, 1, 1, kSep, "", {"ankommen", "", true}},
      {"zu ankommen", kPosVerb, 1, 1, 1, kSep, "", {"anzukommen", "", true}},
      // The zu comes back only where the infinitive is the lemma itself.
      {"zu ankommen", kPosVerb, 1, 7, 1, kSep, "", {"angekommen", "", true}},
      {"zu kommen", kPosVerb, 1, 1, 1, 0, "", {"zukommen", "", true}},
      // The named value gives the prefix; one that does not begin the
      // verb gives way to the lists.
      {"umfahren", kPosVerb, 1, 2, 3, kSep, "+Separable=um", {"fahrt", "um", true}},
      {"umfahren", kPosVerb, 1, 2, 3, kSep, "+Separable=weg", {"fahrt", "um", true}},
      {"umfahren", kPosVerb, 1, 2, 3, kSep, "+Separable=umfahrenxx", {"fahrt", "um", true}},
      // A separable verb without a listed prefix keeps its word whole.
      {"öffnen", kPosVerb, 1, 2, 3, kSep, "", {"öffnt", "", true}},
      // ge by the syllable count, SupressGE and ForceGE (ForceGE last).
      {"kommen", kPosVerb, 1, 7, 1, 0, "", {"gekommen", "", true}},
      {"bekommen", kPosVerb, 1, 7, 1, 0, "", {"bekommen", "", true}},
      {"geben", kPosVerb, 1, 7, 1, 0, "", {"gegeben", "", true}},
      {"verlieren", kPosVerb, 1, 7, 1, 0, "", {"verlieren", "", true}},
      {"machen", kPosVerb, 2, 7, 1, 0, "", {"gemacht", "", true}},
      {"studieren", kPosVerb, 2, 7, 1, 0, "", {"studiert", "", true}},
      {"erzählen", kPosVerb, 2, 7, 1, 0, "", {"erzählt", "", true}},
      {"studieren", kPosVerb, 2, 7, 1, kGermanForceGE, "", {"gestudiert", "", true}},
      {"machen", kPosVerb, 2, 7, 1, kGermanSupressGE, "", {"macht", "", true}},
      {"studieren", kPosVerb, 2, 7, 1, kGermanSupressGE | kGermanForceGE, "",
       {"gestudiert", "", true}},
      {"aufmachen", kPosVerb, 2, 7, 1, kSep, "", {"aufgemacht", "", true}},
      // Umlauts, within the last GerNounPl letters.
      {"Vater", kPosNoun, 1, 2, 1, 0, "", {"Väter", "", true}},
      {"Vater", kPosNoun, 1, 2, 3, 0, "", {"Vätern", "", true}},
      {"Vater", kPosNoun, 1, 1, 2, 0, "", {"Vaters", "", true}},
      {"Haus", kPosNoun, 2, 2, 1, 0, "", {"Häuser", "", true}},
      {"Bahnhof", kPosNoun, 3, 2, 1, 0, "+GerNounPl=3", {"Bahnhöfe", "", true}},
      {"Bahnhof", kPosNoun, 3, 2, 1, 0, "", {"Bähnhofe", "", true}},
      // Early stops: the prefix keeps what the separable step put there.
      {"ankommen", kPosVerb, 1, 25, 1, kSep, "", {"ankommen", "an", false}},
      {"zu ankommen", kPosVerb, 1, 3, 1, kSep, "", {"ankommen", "an", false}},
      {"zu kommen", kPosVerb, 255, 1, 1, 0, "", {"kommen", "", true}},
      {"kommen", kPosVerb, 1, 2, 1, 2, "", {"", "", false}},  // impersonal
      {"kommen", kPosVerb, 1, 2, 3, 2, "", {"kommt", "", true}},
  };
  for (const Case& c : cases) {
    const SForm got = GenerateGerman(German(), c.lemma, c.partOfSpeech, c.inflectionClass, c.form,
                                     c.subForm, c.attributes, c.values);
    EXPECT_EQ(got.word, Ansi(c.expected.word)) << c.lemma << " " << int(c.form);
    EXPECT_EQ(got.prefix, c.expected.prefix) << c.lemma << " " << int(c.form);
    EXPECT_EQ(got.found, c.expected.found) << c.lemma << " " << int(c.form);
  }
}

TEST_F(GermanGeneration, ListFormsJoinsThePrefixOfFiniteForms) {
  CNamedValuesList values;
  values.FromText(CPoolString("+Separable"));
  CPoolStringArray forms;
  EXPECT_TRUE(m_handle.ListForms(CPoolString("ankommen"), kPosVerb, 1, values, forms));
  std::string all;
  for (uint32_t i = 0; i < forms.GetCount(); ++i)
    all += std::string(forms.At(i).GetText()) + " ";
  EXPECT_NE(all.find("ankommt "), std::string::npos) << all;
  EXPECT_NE(all.find("angekommen "), std::string::npos) << all;
}

TEST_F(GermanGeneration, ShortAndLongWords) {
  const std::string stem(296, 'x');
  for (const std::string& lemma : {std::string("z"), std::string("zu"), std::string("zu "),
                                   std::string("a"), std::string("an"), std::string("ü"),
                                   stem + "omen", "zu " + stem + "en"}) {
    for (uint8_t form : {1, 2, 7}) {
      for (uint32_t attributes : {0u, kGermanSeparable}) {
        const SForm got =
            GenerateGerman(German(), lemma, kPosVerb, 1, form, 1, attributes, "+Separable=anx");
        EXPECT_LE(got.word.size() + got.prefix.size(), lemma.size() + 4) << lemma;
      }
    }
    CLangString word = Word(lemma);
    UmlautWord(word, 2);
    FindSeparablePrefix(CPoolString(Ansi(lemma).c_str()), CPoolString("a"));
    German().CountVowelGroups(CPoolString(Ansi(lemma).c_str()));
    German().TakesGePrefix(Word(lemma), Word(lemma));
  }
  const SForm longForm = GenerateGerman(German(), "an" + stem, kPosVerb, 1, 7, 1, kGermanSeparable);
  EXPECT_EQ(longForm.word, "ange" + stem);
  // A zu alone comes back as the infinitive of nothing.
  EXPECT_EQ(GenerateGerman(German(), "zu ", kPosVerb, 1, 1, 1).word, "zu");
}
