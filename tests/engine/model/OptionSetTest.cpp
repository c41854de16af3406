#include "engine/model/OptionSet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/model/OptionFileText.h"

namespace {

using namespace optiontext;

class OptionSetTest : public OptionFileTree {
protected:
  // Two options named in both languages, one in English only, and one
  // whose default lies beyond its values.
  COptionFileRef Bilingual() {
    COptionFileRef file = Load(File(
        {Option(Block({{"Unfound Word Marker", "1000"}, {"Marca de desconocidas", "1001"}}),
                {Block({{"None", "1000"}, {"Ninguna", "1001"}}), English("*"), English("[]")}, "0"),
         Option(Block({{"Address", "1000"}, {"Tratamiento", "1001"}}),
                {Block({{"Formal", "1000"}, {"Usted", "1001"}}),
                 Block({{"Familiar", "1000"}, {"T\xFA", "1001"}}),
                 Block({{"Formal Plural", "1000"}, {"Ustedes", "1001"}})},
                "2"),
         Option(English("Audience"), {English("Direct Audience"), English("Indirect")}, "1"),
         Option(English("Author Gender"), {English("Masculine"), English("Feminine")}, "7")}));
    EXPECT_EQ(file.GetError(), 0);
    return file;
  }
};

TEST_F(OptionSetTest, ANewSetTakesTheDefaults) {
  COptionFileRef file =
      Load(File({Option(English("A"), {English("x")}, "0"), Option(English("B"), {}, "2")}));
  COptionSet set(file, 1000);
  EXPECT_EQ(set.GetCurrentIndex(0), 0);
  EXPECT_EQ(set.GetCurrentIndex(1), 2);
  EXPECT_EQ(set.GetCurrentIndex(-1), -1);
  EXPECT_EQ(set.GetCurrentIndex(2), -1);
  EXPECT_EQ(set.GetCurrentIndexByName("B"), 2);
  EXPECT_EQ(set.GetCurrentIndexByName("b"), -1);
  EXPECT_EQ(set.GetError(), 0);

  COptionSet empty;
  EXPECT_EQ(empty.GetUiLanguage(), 1000);
  EXPECT_EQ(empty.GetCurrentIndex(0), -1);
  EXPECT_EQ(Text(empty.GetValueText("Unfound Word Marker")), "");
}

TEST_F(OptionSetTest, GetValueTextAnswersInEnglishWhateverTheInterfaceLanguage) {
  COptionFileRef file = Bilingual();
  for (int32_t language : {1000, 1001}) {
    COptionSet set(file, language);
    EXPECT_EQ(Text(set.GetValueText("Unfound Word Marker")), "None") << language;
    EXPECT_EQ(Text(set.GetValueText("Address")), "Formal Plural") << language;
    EXPECT_EQ(Text(set.GetValueText("Tratamiento")), "") << language;
    EXPECT_EQ(Text(set.GetValueText("Author Gender")), "") << "default beyond the values";
    set.SetValueByIndex(0, 2);
    EXPECT_EQ(Text(set.GetValueText("Unfound Word Marker")), "[]") << language;
  }
  COptionSet spanish(file, 1001);
  EXPECT_EQ(Text(spanish.GetValueTextByIndex(0)), "Ninguna");
  EXPECT_EQ(Text(spanish.GetUiValueText("Tratamiento")), "Ustedes");
  EXPECT_EQ(Text(spanish.GetUiValueText("Address")), "");
  EXPECT_EQ(Text(spanish.GetUiValueText("Audience")), "Indirect") << "English for Spanish";
  EXPECT_EQ(Text(spanish.GetValueTextByIndex(4)), "");
  EXPECT_EQ(Text(spanish.GetValueTextByIndex(-1)), "");
  spanish.SetUiLanguage(1000);
  EXPECT_EQ(Text(spanish.GetValueTextByIndex(0)), "None");
  EXPECT_EQ(Text(spanish.GetUiValueText("Address")), "Formal Plural");
}

TEST_F(OptionSetTest, SettingValuesByText) {
  COptionFileRef english = Load(kMinimal, "english.bop");
  struct Case {
    int32_t language;
    const char* option;
    const char* value;
    int32_t expected;
  };
  const Case englishOnly[] = {
      {1001, "Unfound Word Marker", "*", 1},  // English names fall back
      {1000, "Unfound Word Marker", "*", 1},
      {1000, "Unfound Word Marker", "none", 0},  // case matters
      {1000, "unfound word marker", "*", 0},
      {1000, "Unfound Word Marker", "[]", 0},  // no such value
  };
  for (const Case& c : englishOnly) {
    COptionSet set(english, c.language);
    set.SetValueByText(c.option, c.value);
    EXPECT_EQ(set.GetCurrentIndex(0), c.expected)
        << c.language << " " << c.option << " " << c.value;
  }

  COptionFileRef file = Bilingual();
  const Case bilingual[] = {
      {1001, "Tratamiento", "T\xFA", 1},
      {1001, "Address", "Familiar", 2},  // the Spanish names hide the English
      {1001, "Tratamiento", "Familiar", 2},
      {1000, "Address", "Familiar", 1},
      {1000, "Address", "familiar", 2},
  };
  for (const Case& c : bilingual) {
    COptionSet set(file, c.language);
    set.SetValueByText(c.option, c.value);
    EXPECT_EQ(set.GetCurrentIndex(1), c.expected)
        << c.language << " " << c.option << " " << c.value;
  }
}

TEST_F(OptionSetTest, SettingValuesByIndexStopsAtTheValueCount) {
  COptionFileRef file = Bilingual();
  for (int32_t language : {1000, 1001}) {
    COptionSet set(file, language);
    set.SetValueByIndex(0, 3);
    EXPECT_EQ(set.GetCurrentIndex(0), 0) << language;
    set.SetValueByIndex(0, 2);
    EXPECT_EQ(set.GetCurrentIndex(0), 2) << language;
    set.SetValueByIndex(0, -1);
    EXPECT_EQ(set.GetCurrentIndex(0), 2) << language;
    set.SetValueByIndex(4, 0);
    set.SetValueByIndex(-1, 0);
    EXPECT_EQ(set.GetCurrentValues().GetCount(), 4u);
    set.ResetToDefaults();
    EXPECT_EQ(set.GetCurrentIndex(0), 0) << language;
    EXPECT_EQ(set.GetCurrentIndex(3), 7) << language;
  }
}

TEST_F(OptionSetTest, SetsOfOneFileKeepTheirOwnValues) {
  COptionFileRef file = Bilingual();
  COptionSet first(file, 1000);
  COptionSet second(file, 1001);
  first.SetValueByText("Unfound Word Marker", "*");
  second.SetValueByText("Tratamiento", "Usted");
  EXPECT_EQ(Text(first.GetValueText("Unfound Word Marker")), "*");
  EXPECT_EQ(Text(second.GetValueText("Unfound Word Marker")), "None");
  EXPECT_EQ(Text(first.GetValueText("Address")), "Formal Plural");
  EXPECT_EQ(Text(second.GetValueText("Address")), "Formal");
  EXPECT_EQ(file.GetDefaultIndexes().At(0), 0) << "the file never changes";

  COptionSet copy = first;
  copy.SetValueByIndex(0, 2);
  EXPECT_EQ(first.GetCurrentIndex(0), 1);
  second = copy;
  EXPECT_EQ(second.GetUiLanguage(), 1000);
  EXPECT_EQ(second.GetCurrentIndex(0), 2);
  EXPECT_EQ(second.GetOptionFile().GetOptionCount(), 4u);
}

}  // namespace
