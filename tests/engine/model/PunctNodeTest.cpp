#include "engine/model/PunctNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

}  // namespace

TEST(CPunctNode, CodesOfMarksInTheirSpellings) {
  struct Case {
    const char* text;
    int32_t code;
  };
  const Case cases[] = {
      {",", 44},    {"-,", 44},  {",-", 44},    {"~,", 44},     {"...", 1},   {"-...", 1},
      {"...-", 1},  {"--", 2},   {"~--~", 2},   {"~--~~", 2},   {"~~~--", 2}, {"'-", 3},
      {"-'", 4},    {"\"-", 5},  {"-\"", 6},    {"\x96", 7},    {"-", 45},    {"~-~", 45},
      {"~~~-", 45}, {"}", 125},  {"-}", 125},   {"}-", 125},    {"~}", 125},  {"},", 0},
      {"}-,", 0},   {"~~", 126}, {"\xA6", -90}, {"~\xA6", -90}, {"~\"", 34},  {"'", 39},
      {"", 0},      {"?!", 0},   {"x", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewPunctNode(CPoolString(c.text)).GetPunctType(), c.code) << c.text;
}

TEST(CPunctNode, SpellingOfACodeIsItsBaseRow) {
  struct Case {
    int32_t code;
    const char* text;
  };
  for (auto [code, text] : {Case{44, ","},
                            {125, "}"},
                            {2, "--"},
                            {1, "..."},
                            {7, "\x96"},
                            {39, "'"},
                            {-90, "\xA6"},
                            {0, ""},
                            {200, ""}})
    EXPECT_EQ(Str(PunctSpelling(code)), text) << code;
}

TEST(CPunctNode, TextIsTheTargetWordWhenOneIsSet) {
  CNodeRef node = NewPunctNode(CPoolString("?"));
  EXPECT_EQ(node.GetType(), kNodePunct);
  EXPECT_EQ(node.GetClassId(), kClassPunctNode);
  EXPECT_EQ(Str(node.GetText()), "?");
  EXPECT_EQ(Str(node.GetSynthAttr(CNodePath::OnSide(kSideSource), 0).ToString()), "?");
  EXPECT_EQ(Str(node.GetSynthAttr(CNodePath::OnSide(kSideTarget), 0).ToString()), "?");
  node.SetSynthAttr(CNodePath::OnSide(kSideTarget), 1, CRuleValue::FromString(CPoolString("\xBF")));
  EXPECT_EQ(Str(node.GetText()), "\xBF");
  node.SetSynthAttr(CNodePath::OnSide(kSideTarget), 1, CRuleValue::FromInt(4));
  EXPECT_EQ(Str(node.GetText()), "?");
  EXPECT_EQ(Str(node.Describe(false)), "Punct \"?\"");
  EXPECT_EQ(Str(node.ToFieldText()), "~2#52");
}
