#include "engine/compiler/EnumNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

TEST(EnumNames, NodeTypeNames) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  for (auto [code, name] : {Case{50, "WordNode"},
                            {55, "Root"},
                            {141, "Particle"},
                            {100, "NounPhrase"},
                            {153, "IntensifierBar"},
                            {56, "Unknown"},
                            {57, "Unknown"},
                            {143, "Unknown"},
                            {0, "Unknown"},
                            {1000, "Unknown"},
                            {0xFFFFFFFF, "Unknown"}})
    EXPECT_EQ(Text(NodeTypeName(code)), name) << code;
}

TEST(EnumNames, AttributeNames) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  for (auto [code, name] : {Case{0, "Word"},
                            {19, "Particle"},
                            {46, "Human"},
                            {24, "Gender"},
                            {28, "VerbSubject"},
                            {66, "IsFromPhrase"},
                            {25, ""},
                            {26, ""},
                            {27, ""},
                            {67, ""},
                            {0xFFFFFFFF, ""}})
    EXPECT_EQ(Text(AttributeName(code)), name) << code;
  EXPECT_FALSE(IsNodeRefAttribute(27));
  EXPECT_TRUE(IsNodeRefAttribute(28));
  EXPECT_TRUE(IsNodeRefAttribute(31));
  EXPECT_FALSE(IsNodeRefAttribute(32));
  EXPECT_FALSE(IsNodeRefAttribute(0xFFFFFFFF));
}

TEST(EnumNames, AttributeValueAndProcedureNames) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  for (auto [code, name] : {Case{0, "None"},
                            {1006, "Imperative"},
                            {1008, "True"},
                            {1057, "SX_Instument"},
                            {1099, "TNS_AdjFromPastPart"},
                            {1005, ""},
                            {1061, ""},
                            {1, ""},
                            {1100, ""}})
    EXPECT_EQ(Text(AttributeValueName(code)), name) << code;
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
