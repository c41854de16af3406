#include "engine/markup/QsxCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"

namespace {

std::string Text(const CPoolString& s) {
  return std::string(s.GetText(), s.GetLength());
}

CQsxCode Read(const char* text, bool* ok = nullptr) {
  CQsxCode code;
  bool read = code.FromText(CPoolString(text));
  if (ok != nullptr)
    *ok = read;
  return code;
}

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.emplace_back(text);
}

TEST(CQsxCode, ReadsCodeTexts) {
  struct Case {
    const char* text;
    bool ok;
    uint16_t params;
    int32_t on;
  };
  for (auto [text, ok, params, on] : {Case{"<sa0>", true, 0, 0},
                                      {"<sa0l1>", true, 1, 0},
                                      {"<sa1n0005v-00000001>", true, 2, 1},
                                      {"<sa0n12>", false, 0, 0},
                                      {"<sa0x>", false, 0, 0},
                                      {"<sa0l1", false, 1, 0},
                                      {"<sa0>tail", true, 0, 0}}) {
    bool read = false;
    CQsxCode code = Read(text, &read);
    EXPECT_EQ(read, ok) << text;
    EXPECT_EQ(code.GetCategory(), 's') << text;
    EXPECT_EQ(code.GetLetter(), 'a') << text;
    EXPECT_EQ(code.GetSwitch(), on) << text;
    EXPECT_EQ(code.GetParamCount(), params) << text;
  }
}

TEST(CQsxCode, TextWithoutAngleLeavesTheCodeAsItWas) {
  CQsxCode code = Read("<sb1n0002>");
  EXPECT_FALSE(code.FromText(CPoolString("sa0>")));
  EXPECT_EQ(Text(code.ToText()), "<sb1n0002>");
}

TEST(CQsxCode, BuiltCodeHoldsSixPositionsButWritesOnlyItsParameters) {
  CQsxCode code("sa0", CQsxParam(kQsxLogical, 0));
  EXPECT_EQ(code.GetParamCount(), 6);
  EXPECT_EQ(Text(code.ToText()), "<sa0l0>");
  EXPECT_EQ(Read("<sa0l0>").GetParamCount(), 1);
  EXPECT_EQ(Text(CQsxCode("sa1", CQsxParam(kQsxLong, 3600), CQsxParam(kQsxLong, -1)).ToText()),
            "<sa1v+00003600v-00000001>");
}

TEST(CQsxCode, EqualityIgnoresTheSwitchAndIsOneSided) {
  EXPECT_TRUE(Read("<sa1>") == CQsxCode("sa0"));
  CQsxCode withParam("sa0", CQsxParam(kQsxLogical, 0));
  EXPECT_TRUE(Read("<sa0>") == withParam);
  EXPECT_FALSE(withParam == Read("<sa0>"));
  EXPECT_FALSE(Read("<sa0>") == Read("<sb0>"));
  EXPECT_FALSE(Read("<sa0>") == Read("<ca0>"));
  EXPECT_TRUE(CQsxCode() == CQsxCode());
  EXPECT_FALSE(CQsxCode() == Read("<sa0>"));
  EXPECT_FALSE(Read("<sa0n0001>") == Read("<sa0v+00000001>"));
}

TEST(CQsxCode, GroupComesFromCategoryAndForEFromTheLetter) {
  struct Case {
    const char* text;
    int32_t group;
  };
  for (auto [text, group] : {Case{"<ex1>", 5},
                             {"<ep0>", 3},
                             {"<zz0>", 0},
                             {"<da0>", 1},
                             {"<sa0>", 2},
                             {"<pa0>", 3},
                             {"<cz1>", 4},
                             {"<ed0>", 1}})
    EXPECT_EQ(Read(text).GetGroup(), group) << text;
  EXPECT_EQ(CQsxCode("ec1").GetGroup(), 4);
}

TEST(CQsxCode, EmptyCodeGetsTheBlankBodyOnFirstChange) {
  CQsxCode code;
  EXPECT_EQ(Text(code.ToText()), "");
  EXPECT_EQ(code.GetCategory(), 0);
  EXPECT_EQ(code.GetLetter(), 0);
  EXPECT_EQ(code.GetSwitch(), 1);
  code.SetSwitch(false);
  EXPECT_EQ(Text(code.ToText()), "< 00>");
}

TEST(CQsxCode, ChangeDoesNotShowThroughACopy) {
  CQsxCode code = Read("<sa1n0001>");
  CQsxCode copy(code);
  code.SetSwitch(false);
  code.SetParam(0, CQsxParam(kQsxNumber, 2));
  code.SetFields(4, 'b', true);
  EXPECT_EQ(Text(code.ToText()), "<sb1n0002>");
  EXPECT_EQ(Text(copy.ToText()), "<sa1n0001>");
  EXPECT_EQ(copy.GetGroup(), 2);
  EXPECT_EQ(code.GetGroup(), 4);
}

TEST(CQsxCode, SetParamPastTheCountLeavesEmptyPositions) {
  CQsxCode code = Read("<sa0n0001n0002>");
  code.SetParam(8, CQsxParam(kQsxLogical, 1));
  EXPECT_EQ(code.GetParamCount(), 9);
  for (int16_t i = 2; i < 8; ++i)
    EXPECT_TRUE(code.GetParam(i).IsEmpty()) << i;
  EXPECT_EQ(Text(code.ToText()), "<sa0n0001n0002l1>");
  code.AddParam(CQsxParam(kQsxNumber, 3));
  EXPECT_EQ(Text(code.ToText()), "<sa0n0001n0002l1n0003>");
  EXPECT_TRUE(code.GetParam(-1).IsEmpty());
  EXPECT_TRUE(code.GetParam(10).IsEmpty());
}

TEST(CQsxCode, HashAddsLettersAndParameters) {
  EXPECT_EQ(Read("<sa0n0001>").GetHash(), 's' + 'a' + 50);
  EXPECT_EQ(CQsxCode().GetHash(), 0);
}

TEST(CQsxCode, ReadingAgainKeepsLaterPositions) {
  CQsxCode code = Read("<sa0n0001n0002>");
  EXPECT_TRUE(code.FromText(CPoolString("<sb1n0009>")));
  EXPECT_EQ(Text(code.ToText()), "<sb1n0009n0002>");
}

TEST(CQsxCode, RefusedBodyIsReportedAndChangesNothing) {
  g_messages.clear();
  MessageHandler old = SetMessageHandler(Collect);
  CQsxCode code = Read("<sa0>");
  CQsxCode copy(code);
  {
    CAllocationFailureScope refuse;
    code.SetSwitch(true);
  }
  SetMessageHandler(old);
  EXPECT_EQ(code.GetSwitch(), 0);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], "Out of Memory");
}

}  // namespace
