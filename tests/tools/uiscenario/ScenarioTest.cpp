#include "tools/uiscenario/Scenario.h"

#include <gtest/gtest.h>

namespace {

TEST(ScenarioTest, EveryCommandReadsItsArguments) {
  const std::string script =
      "# a comment\n"
      "start \"sample 12\"\n"
      "\n"
      "key hello {ENTER}\n"
      "tap \"Main window\" 10 20\n"
      "hold #100 5 6 250\n"
      "wait 7000\n"
      "post KvSample WM_USER+70 1 0x10\n"
      "text #3\n"
      "shot out.png\r\n"
      "tree\n";
  std::vector<SScenarioStep> steps;
  int bad = 0;
  std::string why;
  ASSERT_TRUE(ReadScenario(script, steps, bad, why)) << bad << why;
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].command, ECommand::Start);
  EXPECT_EQ(steps[0].argument, "sample 12");
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].argument, "hello {ENTER}");
  EXPECT_EQ(steps[2].window.kind, SWindowSpec::EKind::Title);
  EXPECT_EQ(steps[2].window.text, "Main window");
  EXPECT_EQ(steps[2].y, 20);
  EXPECT_EQ(steps[3].window.kind, SWindowSpec::EKind::Id);
  EXPECT_EQ(steps[3].window.id, 100);
  EXPECT_EQ(steps[3].milliseconds, 250);
  EXPECT_EQ(steps[4].milliseconds, 7000);
  EXPECT_EQ(steps[5].message, 0x400u + 70);
  EXPECT_EQ(steps[5].lParam, 16);
  EXPECT_EQ(steps[6].window.id, 3);
  EXPECT_EQ(steps[7].argument, "out.png");
  EXPECT_EQ(steps[8].command, ECommand::Tree);
}

TEST(ScenarioTest, ALineThatCannotBeReadNamesItsNumber) {
  struct Case {
    const char* script;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"tree\njump 3\n", 2, "unknown command: jump"},
      {"wait ten\n", 1, "not a number: ten"},
      {"wait -5\n", 1, "not a time: -5"},
      {"tap Main 1\n", 1, "missing y"},
      {"post Main WM_NOPE 0 0\n", 1, "not a message: WM_NOPE"},
      {"start \"unclosed\n", 1, "missing command line"},
      {"tree now\n", 1, "more than the command takes: now"},
      {"text #x\n", 1, "not a window: #x"},
      {"key\n", 1, "missing text"},
  };
  for (const Case& c : cases) {
    std::vector<SScenarioStep> steps;
    int bad = 0;
    std::string why;
    EXPECT_FALSE(ReadScenario(c.script, steps, bad, why)) << c.script;
    EXPECT_EQ(bad, c.line) << c.script;
    EXPECT_EQ(why, c.why) << c.script;
  }
}

}  // namespace
