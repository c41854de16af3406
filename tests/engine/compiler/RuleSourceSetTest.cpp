#include "engine/compiler/RuleSourceSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/RuleCompiler.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/ProcedureCompiler.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::string Str(const CPoolString& text) { return std::string(text.GetText(), text.GetLength()); }

std::string Bytes(const CBlockDyn& block) { return std::string(block.GetData(), block.GetLength()); }

std::vector<std::string> Messages(const CRuleSourceSet& sources) {
  std::vector<std::string> messages;
  for (uint32_t i = 0; i < sources.GetMessageCount(); ++i)
    messages.push_back(Str(sources.GetMessage(i)));
  return messages;
}

constexpr char kPhrases[] =
    "\n"
    "@rule np-order DepthTraverse\n"
    "<NodeType NounPhrase> / <NodeType Determiner> {ALL} \\ ==> <1> / <1.1> {1.2} \\;\n"
    "@rule top Procedure main\n"
    "a();\n"
    "CallKeyedRules(SourceTreeStage);\n"
    "@keyed stages np-order 3\n";
constexpr char kVerbs[] = "@rule give-frame VERBFRAME\n\"give\" ==> \"dar\";";

using RuleSourceSetTest = FileTestTree;

}  // namespace

TEST(CRuleSourceSet, CutsSectionsAndKeepsTheirLines) {
  CRuleSourceSet sources;
  ASSERT_TRUE(sources.AddSource("phrases.rules", "phrases", kPhrases));
  ASSERT_TRUE(sources.AddSource("verbs.rules", "verbs", kVerbs));
  ASSERT_EQ(sources.GetSectionCount(), 3u);
  struct Case {
    const char* key;
    const char* ruleset;
    int32_t kind;
    uint32_t line;
    const char* body;
  };
  const Case cases[] = {
      {"np-order", "phrases", 12, 3,
       "<NodeType NounPhrase> / <NodeType Determiner> {ALL} \\ ==> <1> / <1.1> {1.2} \\;"},
      {"top", "main", 10, 5, "a();\nCallKeyedRules(SourceTreeStage);"},
      {"give-frame", "verbs", 15, 2, "\"give\" ==> \"dar\";"},
  };
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].key);
    const SRuleSection& section = sources.GetSection(i);
    EXPECT_EQ(Str(section.key), cases[i].key);
    EXPECT_EQ(Str(section.rulesetName), cases[i].ruleset);
    EXPECT_EQ(section.kind, cases[i].kind);
    EXPECT_EQ(section.firstBodyLine, cases[i].line);
    EXPECT_EQ(Str(section.body), cases[i].body);
  }
  EXPECT_TRUE(sources.CompileAll());
}

TEST(CRuleSourceSet, ReportsEachFaultWithItsFileAndLine) {
  CRuleSourceSet sources;
  EXPECT_FALSE(sources.AddSource("a.rules", "a",
                                 "text\n@rule r1 Sideways\n@rule r2 Procedure\nx();\n"
                                 "@rule r2 Procedure\n@keyed l r2 soon\n@frame\n"));
  EXPECT_EQ(Messages(sources),
            (std::vector<std::string>{
                "a.rules:1: text before the first section", "a.rules:2: unknown head word Sideways",
                "a.rules:5: rule r2 is given twice", "a.rules:6: the stage must be a number",
                "a.rules:7: expected @rule <key> <head word> [<ruleset>] or @keyed <list> <key> "
                "<stage>"}));

  CRuleSourceSet broken;
  ASSERT_TRUE(broken.AddSource("b.rules", "b",
                               "@rule ok Procedure\na();\n@rule bad Procedure\na();\n\nb(;\n"
                               "@keyed l nothing 1\n"));
  EXPECT_FALSE(broken.CompileAll());
  EXPECT_EQ(Messages(broken), (std::vector<std::string>{"b.rules:6: syntax error: ***",
                                                        "b.rules:7: no rule nothing"}));
}

TEST_F(RuleSourceSetTest, StoresEveryImageAsTheCompilerMakesIt) {
  StartFileSystem();
  CProcedureCompiler* previous = SetProcedureCompiler(&GetRuleCompiler());
  CRuleSourceSet sources;
  ASSERT_TRUE(sources.AddSource("phrases.rules", "phrases", kPhrases));
  ASSERT_TRUE(sources.AddSource("verbs.rules", "verbs", kVerbs));
  ASSERT_TRUE(sources.CompileAll());
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    ASSERT_EQ(sources.WriteTo(store), 0) << ::testing::PrintToString(Messages(sources));
  }
  CFileRuleStore reopened("ESGEN", 1000, 1001);
  ASSERT_TRUE(reopened.IsOpen());
  for (uint32_t i = 0; i < sources.GetSectionCount(); ++i) {
    const SRuleSection& section = sources.GetSection(i);
    SCOPED_TRACE(Str(section.key));
    CPoolString message;
    uint32_t line = 0;
    const CBlockDyn expected = CompileProcedureText(section.body, section.kind, false, message, line);
    ASSERT_FALSE(expected.IsEmpty());
    EXPECT_EQ(Bytes(reopened.GetImage(section.key)), Bytes(expected));
    EXPECT_EQ(Str(reopened.GetRuleRulesetName(section.key)), Str(section.rulesetName));
    EXPECT_EQ(reopened.GetRuleKind(section.key), section.kind);
  }
  EXPECT_EQ(reopened.GetListEntryStage("np-order", "stages"), 3u);
  EXPECT_TRUE(reopened.AllRulesCompiled());
  SetProcedureCompiler(previous);
}

TEST_F(RuleSourceSetTest, AListingRequestGeneratesWithTheListingGenerator) {
  StartFileSystem();
  CPoolString message;
  uint32_t line = 0;
  const CBlockDyn image =
      CompileProcedureText("<IsAttr Noun> ==> <1>; <IsAttr Verb> ==> <1>;", 13, true, message, line);
  EXPECT_EQ(Str(message), "");
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(static_cast<uint8_t>(image.GetData()[0]), 13);
  EXPECT_NE(Get(std::string(kDataPosix) + "debug.out").find("Finished Block from 0 to"),
            std::string::npos);
}
