// Language-definition files as small files in the data folder, read with
// and without the display-name catalogue.

#include "engine/api/LanguageDefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/compiler/SymbolTable.h"
#include "engine/model/AttrValueNames.h"
#include "engine/model/NodePath.h"
#include "engine/model/WordAlternatives.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

void PutU16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

// A catalogue whose English section names text 170 "Noun" and 176 "Verb"
// (the full names of parts of speech 1 and 3) and every other text "t".
std::string Catalogue() {
  constexpr uint32_t kCount = 180;
  std::string file(1, '\0');
  file += static_cast<char>(9);
  PutU16(file, 20);
  PutU16(file, 0);
  PutU16(file, kCount);
  PutU16(file, 0);
  file += std::string(10, '\0');
  std::string table;
  std::string body;
  for (uint32_t i = 0; i < kCount; ++i) {
    PutU16(table, static_cast<uint32_t>(body.size()));
    body += i == 170 ? "Noun" : i == 176 ? "Verb" : "t";
    body += '\0';
  }
  return file + table + body;
}

// Text files end their lines with CR LF.
std::string CrLf(const std::string& text) {
  std::string file;
  for (char c : text)
    file += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return file;
}

class LanguageDefinitionTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }
  void TearDown() override {
    CAttrValueNames::Instance().Reset();
    FileTestTree::TearDown();
  }

  // The records of a file, one text: error, then I(pos,index,name,forms),
  // F(pos,inflection,form,name), A(pos,inflection,form,code) in order.
  std::string Summary(const std::string& text) {
    Put(std::string(kDataPosix) + "English.idf", CrLf(text));
    CLanguageDefinition definition(9, 9, CPoolString("English.idf"));
    std::string summary = std::to_string(definition.GetError());
    for (uint32_t i = 0; i < definition.GetInflections().GetCount(); ++i) {
      const CInflectionDef& r = definition.GetInflections().At(i);
      summary += " I" + std::to_string(r.partOfSpeech) + "," + std::to_string(r.inflection) + "," +
                 r.name.GetText() + "," + std::to_string(r.formCount);
    }
    for (uint32_t i = 0; i < definition.GetForms().GetCount(); ++i) {
      const CFormDef& r = definition.GetForms().At(i);
      summary += " F" + std::to_string(r.partOfSpeech) + "," + std::to_string(r.inflection) + "," +
                 std::to_string(r.form) + "," + r.name.GetText();
    }
    for (uint32_t i = 0; i < definition.GetAttributes().GetCount(); ++i) {
      const CFormAttrDef& r = definition.GetAttributes().At(i);
      summary += " A" + std::to_string(r.partOfSpeech) + "," + std::to_string(r.inflection) + "," +
                 std::to_string(r.form) + "," + std::to_string(r.attribute);
    }
    return summary;
  }
};

}  // namespace

TEST_F(LanguageDefinitionTest, SmallFilesWithTheCatalogue) {
  Put(std::string(kDataPosix) + "VRWIN.MNU", Catalogue());
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  struct Case {
    const char* name;
    const char* file;
    const char* summary;
  };
  const Case cases[] = {
      {"a whole file",
       "LANGUAGE English\n// comment\n\n  POFS Noun  \nINFLECTION Regular\nFORM Singular\n"
       "ATTR Number, 1\nFORM Plural\nATTR Number , 2\nINFLECTION Odd\nPOFS Verb\n"
       "INFLECTION Weak\nFORM Past\nATTR Tense, TNS_PastTense\nEND\n",
       "0 I1,0,Regular,2 I1,1,Odd,0 I3,0,Weak,1 F1,0,0,Singular F1,0,1,Plural F3,0,0,Past "
       "A1,0,0,3 A1,0,1,3 A3,0,0,2"},
      {"pofs and Form, FORMS x",
       "pofs Noun\nInflection r\nForm a\nFORMS x\nEND\n", "0 I1,0,r,2 F1,0,0,a F1,0,1,S x"},
      {"ENDING in state 1", "POFS Noun\nINFLECTION r\nFORM a\nENDING\nPOFS Verb\nINFLECTION z\n",
       "0 I1,0,r,1 F1,0,0,a"},
      {"another language's tag between FORM and ATTR",
       "POFS Noun\nINFLECTION r\nFORM a\n[SPAN]ATTR Number, 2\n[engl]ATTR Number, 1\nEND\n",
       "0 I1,0,r,1 F1,0,0,a A1,0,0,3"},
      {"a tag before the keyword", "[ENGL] POFS Noun\nEND\n", "3001"},
      {"tags repeated, and one that the removal of another makes",
       "POFS Noun\nINFLECTION r\nFORM a\n[engl]ATTR [ENGL]Number,[EN[engl]GL] 1\nEND\n",
       "0 I1,0,r,1 F1,0,0,a A1,0,0,3"},
      {"END mid-file", "POFS Noun\nINFLECTION r\nEND\nPOFS Verb\nINFLECTION z\n", "0 I1,0,r,0"},
      {"no END keeps the last inflection and form",
       "POFS Noun\nINFLECTION r\nFORM a\nATTR Number, 1\nFORM b\n",
       "0 I1,0,r,2 F1,0,0,a F1,0,1,b A1,0,0,3"},
      {"ATTR after INFLECTION", "POFS Noun\nINFLECTION r\nATTR Number, 1\nEND\n", "3001 I1,0,r,0"},
      {"ATTR without a comma", "POFS Noun\nINFLECTION r\nFORM a\nATTR Number\n", "3001"},
      {"an attribute that is not synthesized", "POFS Noun\nINFLECTION r\nFORM a\nATTR Noun, 1\n",
       "3001"},
      {"an unknown part of speech", "POFS Nouns\n", "3001"},
      {"text where a keyword belongs", "hello\n", "3001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Summary(c.file), c.summary);
  }
}

TEST_F(LanguageDefinitionTest, WithoutTheCatalogueOnlyStarsSelectsPartOfSpeechZero) {
  EXPECT_EQ(Summary("POFS Noun\nEND\n"), "3001");
  EXPECT_EQ(Summary("POFS ***\nINFLECTION r\nEND\n"), "0 I0,0,r,0");
}

TEST_F(LanguageDefinitionTest, QueriesAndFormAttributes) {
  Put(std::string(kDataPosix) + "VRWIN.MNU", Catalogue());
  ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  Put(std::string(kDataPosix) + "English.idf",
      CrLf("POFS Noun\nINFLECTION Regular\nFORM Singular\nFORM Plural\nATTR Number, NUM_Singular\n"
      "ATTR Tense, Zorblax\nATTR Number, NUM_Plural\nEND\n"));
  CLanguageDefinition definition(9, 9, CPoolString("English.idf"));
  ASSERT_EQ(definition.GetError(), 0);
  EXPECT_EQ(definition.CountInflections(1), 1);
  EXPECT_EQ(definition.CountInflections(0x101), 1);  // the low byte
  EXPECT_STREQ(definition.GetInflectionName(1, 0).GetText(), "Regular");
  EXPECT_STREQ(definition.GetInflectionName(1, 1).GetText(), "");
  EXPECT_EQ(definition.CountForms(1, 0), 2);
  EXPECT_STREQ(definition.GetFormName(1, 0, 1).GetText(), "Plural");
  EXPECT_STREQ(definition.GetFormName(1, 0, 2).GetText(), "");

  // A value name that is no builtin is a text, and becomes an identifier.
  EXPECT_EQ(GetRuleSymbolTable().LookupToken(CPoolString("Zorblax")), ruletok::IDENTIFIER);

  CWordRef word;
  word.SetLiteral(CPoolString("cat"), 1, false, CPoolString("gato"), 1000, 1001);
  const CNodePath here;
  word.SetSynthAttr(here, 40, CRuleValue::FromInt(5));
  definition.GetFormAttributes(word, 1, 0, 1);
  EXPECT_EQ(word.GetSynthAttr(here, 3).GetIntegerField(), 1016);  // the later record wins
  EXPECT_STREQ(word.GetSynthAttr(here, 2).GetTextField().GetText(), "Zorblax");
  EXPECT_TRUE(word.GetSynthAttr(here, 40).IsNull());

  // A form without ATTR records leaves every attribute NULL.
  definition.GetFormAttributes(word, 1, 0, 0);
  for (uint32_t code = 0; code < 67; ++code)
    EXPECT_TRUE(word.GetSynthAttr(here, code).IsNull()) << code;
}

TEST(LanguageCodes, TheTableAndItsDefaults) {
  EXPECT_STREQ(LanguageCodeOfId(10).GetText(), "SPAN");
  EXPECT_STREQ(LanguageCodeOfId(99).GetText(), "ENGL");
  EXPECT_EQ(LanguageIdOfCode(CPoolString("GERM")), 7);
  EXPECT_EQ(LanguageIdOfCode(CPoolString("germ")), 9);
  EXPECT_EQ(LanguageIdAtIndex(4), 22);
  EXPECT_EQ(LanguageIdAtIndex(6), 9);
}
