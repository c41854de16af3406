#include "engine/api/UserEntryRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = CUserEntryRecord;

std::string Field(const R& record, R::EField field) {
  return record.Get(field).GetText();
}

TEST(CUserEntryRecord, ParsesOnlyTabEndedPiecesWithExactKeys) {
  struct Case {
    const char* text;
    const char* word;
    const char* gender;
  };
  const Case cases[] = {
      {"word=casa\t", "casa", ""},
      {"word=casa", "", ""},                       // no tab: no piece
      {"Word=casa\t", "", ""},                     // keys are case-sensitive
      {"word=casa\tword=mesa\t", "mesa", ""},      // the later pair wins
      {"nonsense\tword=a=b\t", "a=b", ""},         // no '=': skipped; value after the first '='
      {"colour=red\tgender=f\tword=\t", "", "f"},  // unknown key skipped; empty value
      {"word=x\tgender=m", "x", ""},               // text after the last tab is no piece
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const R record{CPoolString(c.text)};
    EXPECT_EQ(Field(record, R::kWord), c.word) << c.text;
    EXPECT_EQ(Field(record, R::kGender), c.gender) << c.text;
  }
}

TEST(CUserEntryRecord, AssignmentFromTextEmptiesEveryField) {
  R record{CPoolString("word=casa\tcomment=old\t")};
  record = CPoolString("headword=mesa\t");
  EXPECT_EQ(Field(record, R::kWord), "");
  EXPECT_EQ(Field(record, R::kComment), "");
  EXPECT_EQ(Field(record, R::kHeadword), "mesa");
}

TEST(CUserEntryRecord, FormatsSetFieldsInKeyOrder) {
  R record;
  EXPECT_EQ(std::string(record.Format().GetText()), "");
  record.Set(R::kGender, CPoolString("f"));
  record.Set(R::kWord, CPoolString("casa"));
  EXPECT_EQ(std::string(record.Format().GetText()), "word=casa\tgender=f\t");

  record.Set(R::kComment, CPoolString("c"));
  record.Set(R::kPhrase, CPoolString("p"));
  record.Set(R::kTranslation, CPoolString("house"));
  record.Set(R::kDomain, CPoolString("2"));
  EXPECT_EQ(std::string(record.Format().GetText()),
            "word=casa\tphrase=p\ttranslation=house\tdomain=2\tcomment=c\tgender=f\t");
}

TEST(CUserEntryRecord, FormattedTextParsesBackToTheSameRecord) {
  R record;
  for (uint32_t f = 0; f < R::kFieldCount; ++f)
    record.Set(static_cast<R::EField>(f), CPoolString(R::KeyOf(static_cast<R::EField>(f))) + "!");
  const R copy{record.Format()};
  for (uint32_t f = 0; f < R::kFieldCount; ++f) {
    const auto field = static_cast<R::EField>(f);
    EXPECT_EQ(Field(copy, field), std::string(R::KeyOf(field)) + "!");
  }
}

TEST(CUserEntryRecord, CopiesShareTheFieldTexts) {
  R record{CPoolString("word=casa\t")};
  const R copy(record);
  EXPECT_EQ(copy.Get(R::kWord).GetText(), record.Get(R::kWord).GetText());
  record.Set(R::kWord, CPoolString("mesa"));
  EXPECT_EQ(Field(copy, R::kWord), "casa");
}

}  // namespace
