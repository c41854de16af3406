#include "engine/model/LanguageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

std::u16string Wide(const CWideString& text) {
  return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

TEST(LanguageTable, RowsAndDefaults) {
  EXPECT_EQ(GetLanguageTableSize(), 2u);
  EXPECT_EQ(GetLanguageIdAt(0), 1000);
  EXPECT_EQ(GetLanguageIdAt(1), 1001);
  EXPECT_EQ(GetLanguageIdAt(2), 999);
  EXPECT_EQ(GetBuiltinPairCount(), 1u);
  EXPECT_EQ(GetBuiltinPair(0).source, 1000);
  EXPECT_EQ(GetBuiltinPair(0).target, 1001);
  EXPECT_EQ(GetBuiltinPair(1).source, 999);
  EXPECT_EQ(GetBuiltinPair(1).target, 999);
  EXPECT_EQ(GetDefaultLanguage(), 1000);
  EXPECT_EQ(GetDefaultTargetLanguage(), 1001);
  EXPECT_EQ(GetDefaultUiLangId(), 9);
  EXPECT_EQ(GetLanguageRecord(1).index, 1);
}

TEST(LanguageTable, LettersAndIds) {
  EXPECT_EQ(GetLanguageLetter(1000), 'E');
  EXPECT_EQ(GetLanguageLetter(1001), 'S');
  EXPECT_EQ(GetLanguageLetter(999), ' ');
  EXPECT_EQ(GetLanguageLetter(1002), ' ');
  EXPECT_EQ(LanguageIdToLangId(1000), 9);
  EXPECT_EQ(LanguageIdToLangId(1001), 10);
  EXPECT_EQ(LanguageIdToLangId(1002), 0);
  EXPECT_EQ(GetLanguageLangId(1001), 10);
  EXPECT_EQ(LangIdToLanguageId(0x0409), 1000);
  EXPECT_EQ(LangIdToLanguageId(0x0C0A), 1001);
  EXPECT_EQ(LangIdToLanguageId(0x0407), 999);
  EXPECT_EQ(GetLanguageIndexByLangId(0x080A), 1);
  EXPECT_EQ(GetLanguageIndexByLangId(7), 0);
  EXPECT_EQ(LanguageIdByLetter('s'), 1001);
  EXPECT_EQ(LanguageIdByLetter('E'), 1000);
  EXPECT_EQ(LanguageIdByLetter('G'), 999);
  EXPECT_EQ(LangIdByLetter('e'), 9);
  EXPECT_EQ(LangIdByLetter('x'), 0);
}

TEST(LanguageTable, TextsAndCaseInsensitiveLookups) {
  EXPECT_EQ(Text(GetLanguageName(1001)), "Spanish");
  EXPECT_EQ(Text(GetLanguageFileBase(1000)), "English");
  EXPECT_EQ(Text(GetLanguageCode(1000)), "engl");
  EXPECT_EQ(Text(GetLanguageCode(999)), "");
  EXPECT_EQ(Text(GetLanguageName(999)), "");
  EXPECT_EQ(LanguageIdByCode(CPoolString("SPAN")), 1001);
  EXPECT_EQ(LanguageIdByName(CPoolString("english")), 1000);
  EXPECT_EQ(LanguageIdByFileBase(CPoolString("SPANISH")), 1001);
  EXPECT_EQ(LanguageIdByName(CPoolString("German")), 999);
  EXPECT_EQ(LangIdByCode(CPoolString("Engl")), 9);
  EXPECT_EQ(LangIdByName(CPoolString("")), 0);
  EXPECT_EQ(LangIdByFileBase(CPoolString("spanish")), 10);
  EXPECT_EQ(Text(GetLanguageCodeByLetter('s')), "span");
  EXPECT_EQ(Text(GetLanguageCodeByLetter('E')), "engl");
  EXPECT_EQ(Text(GetLanguageCodeByLetter('G')), "span");
}

TEST(LanguageTable, FoldMapIsTheGroupsOfVariants) {
  const CPoolString map = GetLanguageFoldMap(1001);
  ASSERT_EQ(map.GetLength(), 109u);
  const std::string text = Text(map);
  EXPECT_EQ(text.substr(0, 11),
            "a\xE1\xE0\xE2\xE3\xE4\xE6\xE5"
            "ae\xE9");
  EXPECT_EQ(text.substr(102), "\"\x93\x94\xAB\xBB\x84\"");
  EXPECT_EQ(Text(GetLanguageFoldMap(1000)), text);
  EXPECT_EQ(Text(GetLanguageFoldMap(999)), "");
}

TEST(LanguageTable, LanguageGates) {
  EXPECT_TRUE(IsGermanNounCode(1002, 1));
  EXPECT_FALSE(IsGermanNounCode(1002, 3));
  EXPECT_FALSE(IsGermanNounCode(1000, 1));
  EXPECT_TRUE(IsFeminineEnding(1001, CPoolString("ciudad")));
  EXPECT_TRUE(IsFeminineEnding(1001, CPoolString("canci\xF3n")));
  EXPECT_FALSE(IsFeminineEnding(1001, CPoolString("libro")));
  EXPECT_FALSE(IsFeminineEnding(1001, CPoolString("CIUDAD")));
  EXPECT_FALSE(IsFeminineEnding(1001, CPoolString()));
  EXPECT_FALSE(IsFeminineEnding(1000, CPoolString("ciudad")));
}

TEST(LanguageTable, InformationTexts) {
  EXPECT_EQ(Wide(GetEngineName()), u"Kestrelon");
  EXPECT_GT(GetEngineLegalNotice().GetLength(), 0);
  EXPECT_EQ(Wide(GetLanguageDisplayName(0x0C0A, 0x0410)), u"spagnolo");
  EXPECT_EQ(Wide(GetLanguageDisplayName(0x0409, 0x0419)), u"English");
  EXPECT_EQ(Wide(GetLanguageDisplayName(0x0409, 0x0C0A)), u"ingl\u00E9s");
  EXPECT_EQ(Wide(GetLanguageDisplayName(10, 22)), u"espanhol");
  EXPECT_EQ(Wide(GetLanguageDisplayName(0x0407, 0x0409)), u"");
  EXPECT_EQ(Wide(GetDirectionClassId(9, 10)), u"{096146a8-a2a7-11cf-a0a7-00aa006db52a}");
  EXPECT_EQ(Wide(GetDirectionClassId(10, 9)), u"{096146a9-a2a7-11cf-a0a7-00aa006db52a}");
  EXPECT_EQ(Wide(GetDirectionClassId(0x0409, 0x040A)), u"");
  CGrowArray<CPoolString> kinds;
  GetLexiconKindNames(kinds);
  ASSERT_EQ(kinds.GetCount(), 5u);
  EXPECT_EQ(Text(kinds.At(0)), "SPANISH Lexicon");
  EXPECT_EQ(Text(kinds.At(4)), "PORTUGUESE Lexicon");
}
