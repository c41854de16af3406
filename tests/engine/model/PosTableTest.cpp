#include "engine/model/PosTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

TEST(PosTable, RowsHoldCodesAndCatalogIds) {
  for (uint32_t code = 0; code < kPosCodeCount; ++code)
    EXPECT_EQ(GetPosRow(code).code, code);
  EXPECT_EQ(GetPosRow(22).code, kPosPrefix);
  EXPECT_EQ(GetPosRow(23).code, kPosPhrase);
  EXPECT_EQ(GetPosRow(0).displayNameId, 166);
  EXPECT_EQ(GetPosRow(14).fullNameId, 218);
  EXPECT_EQ(GetPosRow(21).shortNameId, 210);
  EXPECT_EQ(GetPosRow(23).displayNameId, 238);
}

TEST(PosTable, AbbreviationsAndOutOfRangeCodes) {
  struct Case {
    int code;
    const char* abbreviation;
  };
  for (auto [code, abbreviation] : {Case{0, "Unk."},
                                    {1, "Noun"},
                                    {11, "Slot"},
                                    {14, "PPro"},
                                    {21, "Note"},
                                    {22, "Mis2"},
                                    {23, "Phr."},
                                    {24, "Unk."},
                                    {200, "Unk."},
                                    {256 + 3, "Verb"},
                                    {-1, "Unk."}})
    EXPECT_EQ(Text(PosAbbreviation(code)), abbreviation) << code;
}

TEST(PosTable, CodeFromAbbrevUpperCasesAndTrimsTheCallersText) {
  struct Case {
    const char* text;
    uint8_t code;
    const char* after;
  };
  for (const Case& c : {Case{"Slot", 11, "SLOT"},
                        {"phr.", 11, "PHR."},
                        {"mis2", 15, "MIS2"},
                        {"  noun  ", 1, "NOUN"},
                        {"unk.", 0, "UNK."},
                        {"xyz", 0, "XYZ"},
                        {"", 0, ""}}) {
    CPoolString text(c.text);
    EXPECT_EQ(PosCodeFromAbbrev(text), c.code) << c.text;
    EXPECT_EQ(Text(text), c.after) << c.text;
  }
}
