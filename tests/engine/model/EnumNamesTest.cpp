#include "engine/model/EnumNames.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

struct NameCase {
  uint32_t code;
  const char* name;
};

void ExpectNames(CPoolString (*nameOf)(uint32_t), std::initializer_list<NameCase> cases) {
  for (auto [code, name] : cases)
    EXPECT_EQ(Text(nameOf(code)), name) << code;
}

}  // namespace

TEST(EnumNames, NodeTypeNames) {
  ExpectNames(NodeTypeName, {{50, "WordNode"},
                             {55, "Root"},
                             {141, "Particle"},
                             {100, "NounPhrase"},
                             {153, "IntensifierBar"},
                             {56, "Unknown"},
                             {57, "Unknown"},
                             {143, "Unknown"},
                             {0, "Unknown"},
                             {1000, "Unknown"},
                             {0xFFFFFFFF, "Unknown"}});
}

TEST(EnumNames, AttributeNames) {
  ExpectNames(AttributeName, {{0, "Word"},
                              {19, "Particle"},
                              {46, "Human"},
                              {24, "Gender"},
                              {28, "VerbSubject"},
                              {66, "IsFromPhrase"},
                              {25, ""},
                              {26, ""},
                              {27, ""},
                              {67, ""},
                              {0xFFFFFFFF, ""}});
  EXPECT_FALSE(IsNodeRefAttribute(27));
  EXPECT_TRUE(IsNodeRefAttribute(28));
  EXPECT_TRUE(IsNodeRefAttribute(31));
  EXPECT_FALSE(IsNodeRefAttribute(32));
  EXPECT_FALSE(IsNodeRefAttribute(0xFFFFFFFF));
}

TEST(EnumNames, AttributeValueAndProcedureNames) {
  ExpectNames(AttributeValueName, {{0, "None"},
                                   {1006, "Imperative"},
                                   {1008, "True"},
                                   {1057, "SX_Instument"},
                                   {1099, "TNS_AdjFromPastPart"},
                                   {1005, ""},
                                   {1061, ""},
                                   {1, ""},
                                   {1100, ""}});
  EXPECT_EQ(Text(ProcedureName(300)), "InflectWord");
  for (uint32_t code : {301u, 302u, 303u, 304u, 0u})
    EXPECT_EQ(Text(ProcedureName(code)), "") << code;
}

TEST(EnumNames, ParserStateTextsComeFromTheCatalog) {
  // No catalog is loaded: a state with a message answers "***".
  for (uint32_t state : {1u, 239u, 351u, 347u})
    EXPECT_EQ(Text(ParserStateText(state)), "***") << state;
  for (uint32_t state : {0u, 348u, 349u, 350u, 352u})
    EXPECT_EQ(Text(ParserStateText(state)), "") << state;
}
