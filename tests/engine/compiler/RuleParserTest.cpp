#include "engine/compiler/RuleParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCompiler.h"
#include "engine/compiler/RuleParserState.h"
#include "tests/engine/compiler/CapturedMessages.h"

namespace {

std::string Str(const CPoolString& text) { return std::string(text.GetText(), text.GetLength()); }

// "1.2 IsAttr Noun", with "?" after an optionally marked tuple and "~2.1"
// for a second position other than the root.
std::string Describe(const CTuple& tuple, const COperandPool& pool) {
  std::string text = Str(tuple.GetPosition().ToText()) + " " + Str(FormatTuple(tuple, pool));
  if (tuple.GetOptionalMark() != 0)
    text += "?";
  if (tuple.GetSecondPosition().GetCount() != 1 || tuple.GetSecondPosition().GetIndex(0) != 1)
    text += " ~" + Str(tuple.GetSecondPosition().ToText());
  return text;
}

std::string Describe(const CTupleList& list, const COperandPool& pool) {
  std::string text;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    text += (i == 0 ? "" : " | ") + Describe(list.GetAt(i), pool);
  return text;
}

// Each rule as its alternatives (" || " between them), "==>" and its
// actions.
std::vector<std::string>& Rules() {
  static std::vector<std::string> rules;
  return rules;
}

void Observe(const CIntermediateRule& rule, const COperandPool& pool) {
  std::string text;
  const CTupleSetList& patterns = rule.GetPatterns();
  for (uint32_t i = 0; i < patterns.GetCount(); ++i)
    text += (i == 0 ? "" : " || ") + Describe(patterns.GetAt(i), pool);
  Rules().push_back(text + " ==> " + Describe(rule.GetActions(), pool));
}

struct SParsed {
  std::vector<std::string> rules;
  std::string message;
  uint32_t line = 0;
};

SParsed Parse(const std::string& body, int32_t kind = 12) {
  Rules().clear();
  const RuleObserver previous = SetRuleObserver(&Observe);
  SParsed parsed;
  CPoolString message;
  (void)CompileProcedureText(CPoolString(body.c_str()), kind, false, message, parsed.line);
  SetRuleObserver(previous);
  parsed.message = Str(message);
  parsed.rules = Rules();
  return parsed;
}

}  // namespace

// Each text is the body of a pattern procedure; the rules it adds, or the
// message it fails with (the state text of this parser's states is "***").
TEST(RuleParser, PatternRulesGiveTheirTuplesOrTheirMessage) {
  struct Case {
    const char* body;
    const char* message;
    std::vector<std::string> rules;
  };
  const Case cases[] = {
      {"<IsAttr Noun> / <IsAttr Verb> <HasAttr Adjective> \\ ==> <1> / <1.1> <1.2> \\;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1.2 Source.HasAttr Adj. | 1 ChildCount ==> 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 1.2 MoveNode | 2 AscendToParent"}},
      {"<IsAttr Noun> / <IsAttr Verb> <HasAttr Adjective> {ALL} \\ ==> <1> / <1.1> <1.2> {1.3} \\;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1.2 Source.HasAttr Adj. ==> 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 1.2 MoveNode | 1.3 MoveAllGroup | 2 AscendToParent"}},
      {"<IsAttr Noun> <IsAttr Verb> ==> <2> <1>;",
       "",
       {"1 Source.IsAttr Noun | 2 Source.IsAttr Verb ==> 2 MoveNode | 1 MoveNode"}},
      {"<IsAttr Noun> [IsAttr Verb] ==> <1> [2];",
       "",
       {"1 Source.IsAttr Noun | 2 Source.IsAttr Verb? ==> 1 MoveNode | 2 MoveNode | 3 EndOfOptional"}},
      {"<!(IsAttr Noun || IsAttr Verb)> ==> <1>;",
       "",
       {"1 Source.NotIsAttr Noun | 1 Source.NotIsAttr Verb ==> 1 MoveNode"}},
      {"<IsAttr Noun && IsAttr Verb || IsAttr Adjective> ==> <1>;",
       "",
       {"1 Source.IsAttr Noun | 1 Source.IsAttr Verb || 1 Source.IsAttr Noun | 1 Source.IsAttr Adj. ==> 1 MoveNode"}},
      {"<IsAttr Noun || IsAttr Verb && IsAttr Adjective> ==> <1>;",
       "",
       {"1 Source.IsAttr Noun | 1 Source.IsAttr Adj. || 1 Source.IsAttr Verb | 1 Source.IsAttr Adj. ==> 1 MoveNode"}},
      {"<Trans[First].IsAttr Noun && Trans[Verb].IsAttr Noun> ==> <1>;",
       "",
       {"1 Trans[First].Source.IsAttr Noun | 1 Trans[].Source.IsAttr Noun ==> 1 MoveNode"}},
      {"<HasAttr Noun + N_Human> ==> <1>;",
       "",
       {"1 Source.HasAttr Noun+(14) ==> 1 MoveNode"}},
      {"<IsAttr Phrasal : Plural> ==> <1>;",
       "Expected 'Verbal': ***",
       {"1 Source.IsAttr Verbal:GenMorph(1) ==> 1 MoveNode"}},
      {"<IsAttr Noun> / <IsAttr Verb> <IsAttr Adjective> \\ ==> <1.1> <1.2>;",
       "Node missing in production: 1: ***",
       {}},
      {"<IsAttr Noun> / <IsAttr Verb> <IsAttr Adjective> \\ ==> <1> / <1.2> <1.2> \\;",
       "Node appears twice in production: 1.2: ***",
       {}},
      {"[IsAttr Noun] ==> <1>;",
       "Optional node mismatch: ***",
       {}},
      {"<IsAttr Noun> ==> [1];",
       "Optional node mismatch: ***",
       {}},
      {"<IsAttr Noun> / <IsAttr Verb> <IsAttr Adjective> \\ ==> AddGroup(NounPhrase, 1.1, 1.2) / <1.1> \\ <1> / <1.2> \\;",
       "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 1 2",
       {}},
      {"<IsAttr Noun> / <IsAttr Verb> <IsAttr Adjective> \\ ==> AddGroup(NounPhrase, 1.1, 1.2) / <1.1> <1.2> \\ <1>;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1.2 Source.IsAttr Adj. | 1 ChildCount ==> 2 AddGroup NounPhrase | 1.1 SetPrimaryRef | 1.2 AddReference | 2 DescendInto | 1.1 MoveNode | 1 RemoveRef | 1.2 MoveNode | 1 RemoveRef | 2 AscendToParent | 1 MoveNode"}},
      {"<IsAttr Noun> / <IsAttr Verb> / <IsAttr Adverb> <IsAttr Adjective> \\ \\ ==> <1.1.2> <1> / <1.1> / <1.1.1> \\ \\;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1.1.1 Source.IsAttr Adv. | 1.1.2 Source.IsAttr Adj. | 1.1 ChildCount | 1 ChildCount ==> 1.1.2 MoveNode | 1.1 RemoveRef | 1 RemoveRef | 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 2 DescendInto | 1.1.1 MoveNode | 2 AscendToParent | 2 AscendToParent"}},
      // An if-else is read with every check of its parts and dropped; a
      // node it names counts as named.
      {"<IsAttr Noun> ==> if { IsAttr Noun } <1> else { AddStringNode \"y\" };",
       "",
       {"1 Source.IsAttr Noun ==> "}},
      {"<IsAttr Noun> ==> <1> if { IsAttr Noun } AddStringNode \"x\" else { AddStringNode \"y\" };",
       "",
       {"1 Source.IsAttr Noun ==> 1 MoveNode"}},
      {"<IsAttr Noun> ==> <1> if { IsAttr Noun } <2> else { AddStringNode \"y\" };",
       "Node does not appear in pattern: 2",
       {}},
      {"<IsAttr Noun> / <IsAttr Verb> \\ ==> <1> / <1.1 AddParticle> \\;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1 ChildCount ==> 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 2 Delete | 2 AscendToParent"}},
      {"<IsAttr Noun> / <IsAttr Verb> \\ ==> <1> / <1.1 Delete> \\;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1 ChildCount ==> 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 2 Delete | 2 AscendToParent"}},
      {"<IsAttr Noun> ==> AddGroup(NounPhrase, 3) / <1> \\;",
       "Node does not appear in pattern: 3",
       {}},
      {"<IsAttr Noun> ==> <1 SetPrimary(3)>;",
       "Node does not appear in pattern: 3",
       {}},
      {"<IsAttr Noun> ==> AddAuxNode Node(3) <1>;",
       "Node does not appear in pattern: 3",
       {}},
      {"<IsAttr Noun> ==> <1 Number = Node(3).Number>;",
       "Node does not appear in pattern: 3",
       {}},
      {"<IsAttr Noun> ==> <1> / AddStringNode \"x\" \\;",
       "",
       {"1 Source.IsAttr Noun ==> 1 MoveNode | 2 DescendInto | 2 PushConstant | 2 AddStringNode | 2 AscendToParent"}},
      {"<IsAttr Noun> / <IsAttr Verb> \\ ==> <1> / <1.1> \\; <IsAttr Noun> / <IsAttr Verb> \\ ==> AddStringNode \"x\" / <1.1> \\ <1>;",
       "",
       {"1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1 ChildCount ==> 1 MoveNode | 2 DescendInto | 1.1 MoveNode | 2 AscendToParent",
        "1 Source.IsAttr Noun | 1.1 Source.IsAttr Verb | 1 ChildCount ==> 2 PushConstant | 2 AddStringNode | 2 DescendInto | 1.1 MoveNode | 1 RemoveRef | 2 AscendToParent | 1 MoveNode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const SParsed parsed = Parse(c.body);
    EXPECT_EQ(parsed.message, c.message);
    EXPECT_EQ(parsed.rules, c.rules);
  }
}

namespace {

std::vector<CNodePath>& Paths() {
  static std::vector<CNodePath> paths;
  return paths;
}

void ObservePaths(const CIntermediateRule& rule, const COperandPool& pool) {
  const CTupleList tests = rule.GetPatterns().GetAt(0);
  for (uint32_t i = 0; i < tests.GetCount(); ++i) {
    const CNodePath* path = pool.PeekPath(tests.GetAt(i).GetOperand0());
    Paths().push_back(path != nullptr ? *path : CNodePath());
  }
}

}  // namespace

TEST(RuleParser, NodePathsTakeEachPartInItsField) {
  Paths().clear();
  const RuleObserver previous = SetRuleObserver(&ObservePaths);
  CPoolString message;
  uint32_t line = 0;
  (void)CompileProcedureText(
      "<Trans[First].IsAttr Noun && Trans[Verb].IsAttr Noun && CPair[Last].Target.IsAttr Noun"
      " && CurNode.2.Parent(NounPhrase).Primary.Trans[3].IsAttr Noun>  ==> <1>;",
      12, false, message, line);
  SetRuleObserver(previous);
  EXPECT_EQ(Str(message), "");
  ASSERT_EQ(Paths().size(), 4u);
  EXPECT_EQ(Paths()[0].GetTransIndex(), -1);
  EXPECT_EQ(Paths()[1].GetTransIndex(), -3);
  EXPECT_EQ(Paths()[1].GetPartOfSpeech(), 3);  // Verb
  EXPECT_EQ(Paths()[2].GetPairIndex(), -2);
  EXPECT_EQ(Paths()[2].GetSide(), 1);
  const CNodePath& steps = Paths()[3];
  EXPECT_EQ(steps.GetSelector(), kSelectPrimary);
  EXPECT_EQ(steps.GetTransIndex(), 3);
  EXPECT_EQ(Str(steps.ToText()), "CurNode.2.Parent(100).Primary.Trans[3].Source");
}

TEST(RuleParser, LimitsOfOneRuleAreRefusedWithAMessage) {
  std::string nodes;
  std::string named;
  for (int i = 1; i <= 33; ++i) {
    nodes += "<IsAttr Noun>";
    named += "<" + std::to_string(i) + ">";
  }
  EXPECT_EQ(Parse(nodes + " ==> " + named + ";").message, "Too many nodes in pattern: ***");
  // 32 nodes are taken.
  const std::string thirtyTwo = nodes.substr(0, 32 * 13);
  const std::string namedThirtyTwo = named.substr(0, named.find("<33>"));
  EXPECT_EQ(Parse(thirtyTwo + " ==> " + namedThirtyTwo + ";").message, "");

  // Every {ALL} follows a node test of its own, so the node limit comes
  // first; the {ALL} table never fills.
  std::string all;
  for (int i = 0; i < 33; ++i)
    all += " <IsAttr Noun> / {ALL} \\";
  EXPECT_EQ(Parse(all.substr(1) + " ==> <1>;").message, "Too many nodes in pattern: ***");

  std::string open;
  std::string close;
  for (int i = 0; i < 65; ++i) {
    open += "AddPunct(Comma) / ";
    close += " \\";
  }
  EXPECT_EQ(Parse("<IsAttr Noun> ==> <1> " + open + "AddPunct(Comma)" + close + ";").message,
            "Pattern too complex: ***");
  EXPECT_EQ(Parse("<IsAttr Noun> ==> <1> " + open.substr(18) + "AddPunct(Comma)" + close.substr(2) +
                  ";")
                .message,
            "");
}

TEST(RuleParser, VerbFrameRulesHaveNoPatternNodes) {
  SParsed plain = Parse("\"give\" ==> \"dar\";", 15);
  EXPECT_EQ(plain.message, "");
  EXPECT_EQ(plain.rules, std::vector<std::string>{"1 MatchVerb ==> 1 ChangeVerb"});
  // An earlier pattern procedure's nodes do not carry over.
  (void)Parse("<IsAttr Noun> ==> <1>;");
  EXPECT_EQ(Parse("\"give\" ==> \"dar\" VerbAction(SetPrimary(1));", 15).message,
            "Node does not appear in pattern: 1");
  EXPECT_EQ(Parse("\"give\" ==> \"dar\" VerbAction(Number = Node(1).Number);", 15).message,
            "Node does not appear in pattern: 1");
}

TEST(RuleParser, TracesTheNamedReductions) {
  GetRuleParserState().trace = 1;
  CCapturedMessages messages;
  (void)Parse("<IsAttr Noun> ==> <1>;");
  GetRuleParserState().trace = 0;
  std::vector<std::string> parser;
  for (const std::string& line : messages.Get()) {
    if (line.rfind("recognizing", 0) != 0)
      parser.push_back(line);
  }
  EXPECT_EQ(parser, (std::vector<std::string>{"startRule\n", "AttrParm--PofS\n", "AttrTest\n",
                                              "Test--AttrTest\n", "UnaryTestExpression\n",
                                              "NodeTest\n", "RuleProcedure\n"}));
}
