#include "engine/lexicon/DictionaryText.h"

#include <gtest/gtest.h>

#include "tests/engine/lexicon/TestDictionary.h"

namespace {

struct CollateCase {
  const char* a;
  const char* b;
  int expected;
};

TEST(CollateDictionaryText, OrdersWrittenFormsOfOneKey) {
  for (auto [a, b, expected] : {
           CollateCase{"Ma\337e", "Masse", 0},      // sharp s counts as ss
           CollateCase{"Stra\337e", "Strasz", -1},  // ...so Strasse before Strasz
           CollateCase{"Strasz", "Stra\337e", 1},
           CollateCase{"house", "House", 0},   // case only
           CollateCase{"cafe", "caf\xE9", 0},  // accent only
           CollateCase{"r\xE9sum\xE9", "RESUME", 0},
           CollateCase{"", "", 0},
           CollateCase{"", "a", -1},
           CollateCase{"a", "", 1},
           CollateCase{"cat", "cats", -1},  // the shorter first
           CollateCase{"Zoo", "apple", 1},
           CollateCase{"\xE1rbol", "b", -1},
       })
    EXPECT_EQ(CollateDictionaryText(CPoolString(a), CPoolString(b)), expected) << a << " " << b;
}

CTranslationRef ListOf(std::initializer_list<const char*> headwords) {
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  for (const char* word : headwords)
    entries.AddEntry(MakeTestEntry(word));
  return entries;
}

TEST(VariantPickers, SkipFormsThatCollateEqualToTheWord) {
  // Written forms of one key that differ in case only collate equal, so
  // neither picker moves from one to the other.
  const CTranslationRef entries = ListOf({"Polish", "polish"});
  EXPECT_TRUE(NextVariantAfter(CPoolString("polish"), entries).IsEmpty());
  EXPECT_TRUE(PreviousVariantBefore(CPoolString("Polish"), entries).IsEmpty());
}

TEST(VariantPickers, TakeTheNearestFormAcrossKeys) {
  const CTranslationRef entries = ListOf({"zebra", "Masse", "apple", "mast", "banana"});
  EXPECT_STREQ(NextVariantAfter(CPoolString("Ma\xDF"), entries).GetText(), "Masse");
  EXPECT_STREQ(NextVariantAfter(CPoolString("Masse"), entries).GetText(), "mast");
  EXPECT_STREQ(NextVariantAfter(CPoolString("mast"), entries).GetText(), "zebra");
  EXPECT_TRUE(NextVariantAfter(CPoolString("zebra"), entries).IsEmpty());
  EXPECT_STREQ(PreviousVariantBefore(CPoolString("mast"), entries).GetText(), "Masse");
  EXPECT_STREQ(PreviousVariantBefore(CPoolString("Masse"), entries).GetText(), "banana");
  EXPECT_TRUE(PreviousVariantBefore(CPoolString("apple"), entries).IsEmpty());
}

TEST(VariantPickers, AnEmptyListGivesTheEmptyText) {
  const CTranslationRef none(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(NextVariantAfter(CPoolString("word"), none).IsEmpty());
  EXPECT_TRUE(PreviousVariantBefore(CPoolString("word"), none).IsEmpty());
  const CTranslationRef noList;
  EXPECT_TRUE(NextVariantAfter(CPoolString("word"), noList).IsEmpty());
}

TEST(MakeDictionaryKey, FoldsForTheLanguageThenUpperCases) {
  EXPECT_STREQ(MakeDictionaryKey(CPoolString("caf\xE9"), kLanguageEnglish).GetText(), "CAFE");
  EXPECT_STREQ(MakeDictionaryKey(CPoolString("M\374ller"), kLanguageGerman).GetText(), "MUELLER");
  EXPECT_STREQ(MakeDictionaryKey(CPoolString("Stra\337e"), kLanguageGerman).GetText(), "STRASSE");
}

}  // namespace
