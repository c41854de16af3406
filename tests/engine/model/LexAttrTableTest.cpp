#include "engine/model/LexAttrTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/model/PosTable.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

TEST(LexAttrTable, RowsCarryTheStoredBitsAndNames) {
  struct Case {
    uint32_t row;
    uint32_t mask;
    const char* name;
    uint8_t partOfSpeech;
    int32_t catalogId;
  };
  for (const Case& c : {Case{0, 1u << 0, "<Unused>", 0, 55},
                        {2, 1u << 26, "AspiratedH", 1, 77},
                        {22, 1u << 12, "Feminine", 1, 0},
                        {36, 1u << 0, "Plural", 14, 92},
                        {44, 1u << 31, "FollowedByGerund", 3, 107},
                        {85, 1u << 0, "Cardinal", 20, 160},
                        {112, 1u << 2, "Noun-Neuter", 16, 163},
                        {113, 0, "", 0, 0}}) {
    const SLexAttrRow& row = GetLexAttrRow(c.row);
    EXPECT_EQ(row.mask, c.mask) << c.row;
    EXPECT_EQ(Text(row.name), c.name) << c.row;
    EXPECT_EQ(row.partOfSpeech, c.partOfSpeech) << c.row;
    EXPECT_EQ(row.catalogId, c.catalogId) << c.row;
  }
  EXPECT_EQ(GetLexAttrRow(12).sourceLanguage, -1);
  EXPECT_EQ(GetLexAttrRow(48).sourceLanguage, 10);
  EXPECT_EQ(GetLexAttrRow(3).flagB, 1);
  EXPECT_EQ(GetLexAttrRow(3).flagA, 0);
}

TEST(LexAttrTable, MaskFromNameTakesTheFirstRowOfThePartOfSpeech) {
  struct Case {
    const char* name;
    int partOfSpeech;
    uint32_t mask;
  };
  for (const Case& c : {Case{"Feminine", 0, 1u << 12},
                        {"Feminine", 2, 1u << 1},
                        {"Feminine", 14, 1u << 5},
                        {"Feminine", 19, 1u << 1},
                        {"feminine", 1, 0},
                        {"Masculine", 1, 0x800},
                        {"BothGenders", 1, 0x1000000},
                        {"Proper", 1, 0x100000},
                        {"ReflexiveVerb", 3, 0x80},
                        {"SupressGE", 3, 0x100},
                        {"Animate", 3, 0},
                        {"<Unused>", 0, 0},
                        {"", 0, 0},
                        {"Feminine", 256 + 2, 1u << 1}}) {
    EXPECT_EQ(AttrMaskFromName(CPoolString(c.name), c.partOfSpeech), c.mask)
        << c.name << " " << c.partOfSpeech;
  }
}

TEST(LexAttrTable, NamesFromMaskListEveryRowInsideTheMask) {
  struct Case {
    int partOfSpeech;
    uint32_t mask;
    const char* names;
  };
  for (const Case& c :
       {Case{3, 1u << 7, "+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb+ReflexiveVerb"},
        {1, 1u << 26, "+AspiratedH+StressedA"},
        {1, 0x0003, "+Animate+Family"},
        {0, 0x0003, "+"},
        {0, 0xFFFFFFFF, "+"},
        {1, 0, ""},
        {0, 0, ""},
        {3, 1u << 5, "+ForceDative+ForceDative"},
        {14, (1u << 0) | (1u << 1), "+First+Plural"}}) {
    EXPECT_EQ(Text(AttrNamesFromMask(c.partOfSpeech, c.mask)), c.names)
        << c.partOfSpeech << " " << c.mask;
  }
}

TEST(LexAttrTable, NamesAndMasksRoundTrip) {
  // Every named row's mask gives back a text holding its name.
  for (uint32_t i = 1; i + 1 < kLexAttrRowCount; ++i) {
    const SLexAttrRow& row = GetLexAttrRow(i);
    const uint32_t mask = AttrMaskFromName(row.name, row.partOfSpeech);
    ASSERT_NE(mask, 0u) << i;
    const std::string names = Text(AttrNamesFromMask(row.partOfSpeech, mask)) + "+";
    EXPECT_NE(names.find("+" + Text(row.name) + "+"), std::string::npos) << i;
  }
}

TEST(LexAttrTable, ListPosAttributesCountsFollowTheLanguageRestrictions) {
  struct Case {
    int partOfSpeech;
    int32_t source;
    int32_t target;
    uint32_t count;
  };
  for (const Case& c : {Case{1, kLanguageEnglish, kLanguageSpanish, 16},
                        {1, kLanguageSpanish, kLanguageEnglish, 17},
                        {1, 1003, kLanguageEnglish, 16},
                        {3, kLanguageEnglish, kLanguageSpanish, 9},
                        {3, kLanguageSpanish, kLanguageEnglish, 10},
                        {3, 1002, 1003, 8},
                        {16, kLanguageEnglish, kLanguageSpanish, 0},
                        {0, kLanguageEnglish, kLanguageSpanish, 0},
                        {21, kLanguageEnglish, kLanguageSpanish, 0}}) {
    CAttrNameEntryArray list;
    list.Append(CAttrNameEntry{CPoolString("kept"), 77, 1});
    EXPECT_EQ(ListPosAttributes(c.partOfSpeech, c.source, c.target, 9, list), c.count)
        << c.partOfSpeech << " " << c.source;
    ASSERT_EQ(list.GetCount(), c.count + 1) << c.partOfSpeech;
    EXPECT_EQ(Text(list.At(0).name), "kept");
    for (uint32_t i = 1; i < list.GetCount(); ++i)
      EXPECT_EQ(Text(list.At(i).name), "***");  // no catalog loaded
  }
}

TEST(LexAttrTable, ListedEntriesCarryTheRowFlags) {
  CAttrNameEntryArray list;
  ASSERT_EQ(ListPosAttributes(1, kLanguageEnglish, kLanguageSpanish, 9, list), 16u);
  // Animate, City, Country, Day, Family, Human, Language: flag B in the
  // number field, flag A in the flags byte.
  const uint32_t flagsB[] = {0, 1, 1, 1, 1, 1, 0};
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(list.At(i).mask, flagsB[i]) << i;
    EXPECT_EQ(list.At(i).flags, 0) << i;
  }
}
