#include "platform/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Joined(const std::vector<const char*>& arguments) {
  SetCommandLineForTests(arguments.data(), static_cast<int>(arguments.size()));
  std::u16string text = GetCommandLineW();
  SetCommandLineForTests(nullptr, 0);
  return text;
}

TEST(ProcessTest, TheCommandLineJoinsTheArgumentsQuotedWhereNeeded) {
  struct Case {
    std::vector<const char*> arguments;
    std::u16string text;
  };
  const Case cases[] = {
      {{"\\Program Files\\Kv\\Wendrel.exe"}, u"\"\\Program Files\\Kv\\Wendrel.exe\""},
      {{"tool", "/Q", "x"}, u"tool /Q x"},
      {{"tool", ""}, u"tool \"\""},
      {{"tool", "a\tb"}, u"tool \"a\tb\""},
      {{"tool", "say \"hi\""}, u"tool \"say \\\"hi\\\"\""},
      {{"tool", "dir\\ x\\"}, u"tool \"dir\\ x\\\\\""},
      {{"tool", "caf\xC3\xA9"}, u"tool caf\u00E9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Joined(c.arguments), c.text);
}

TEST(ProcessTest, TheRealCommandLineStartsWithTheProgram) {
  const std::u16string text = GetCommandLineW();
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.find(u"platform_tests"), std::u16string::npos);
}

}  // namespace
