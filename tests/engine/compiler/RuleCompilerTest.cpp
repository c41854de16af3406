#include "engine/compiler/RuleCompiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/PartOfSpeech.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/RuleProcedure.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/CapturedMessages.h"
#include "tests/engine/rules/RuleAssembler.h"

namespace {

struct SCompiled {
  std::string hex;  // the image, as "0A 00 ..."
  std::string message;
  uint32_t line = 0;
  CBlockDyn image;
};

std::string Hex(const CBlockDyn& block) {
  std::string text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.GetData());
  for (uint32_t i = 0; i < block.GetLength(); ++i) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    if (!text.empty())
      text += ' ';
    text += two;
  }
  return text;
}

SCompiled CompileSource(const CPoolString& source, int32_t kind, CPoolString message = "left over") {
  SCompiled result;
  result.line = 99;
  result.image = CompileProcedureText(source, kind, false, message, result.line);
  result.message.assign(message.GetText(), message.GetLength());
  result.hex = Hex(result.image);
  return result;
}

SCompiled Compile(const std::string& body, int32_t kind) {
  return CompileSource(CPoolString(body.c_str()), kind);
}

}  // namespace

TEST(CompileProcedureText, GivesTheImageOfEachKindByteForByte) {
  struct Case {
    const char* label;
    const char* body;
    int32_t kind;
    const char* image;
  };
  const Case cases[] = {
      {"two calls", "a(); b();", 10,
       "0A 00 00 00 0E 00 00 00 02 00 03 00 02 61 00 03 00 02 62 00 07 00 C2 01 00 C2 02 00 C1"},
      {"two calls, reduce set", "a(); b();", 16,
       "10 00 00 00 0E 00 00 00 02 00 03 00 02 61 00 03 00 02 62 00 07 00 C2 01 00 C2 02 00 C1"},
      {"keyed rules by a builtin constant", "CallKeyedRules(SourceTreeStage);", 10,
       "0A 00 00 00 04 00 00 00 00 00 04 00 D6 03 00 C1"},
      {"verb frame", "\"give\" ==> \"dar\";", 15,
       "0F 58 58 58 59 59 59 5A 5A 5A 00 00 00 13 00 00 00 02 00 06 00 02 67 69 76 65 00 05 00 02 64 "
       "61 72 00 24 00 16 00 00 00 6B 00 BE 0A 00 C1 6A 63 01 00 BF 1A 00 D3 00 00 BF 23 00 BD 1D 00 "
       "BD 23 00 67 64 02 00 68 C1 C1"},
      // A noun phrase whose determiner comes first: the two tests, the
      // {ALL} group of 1.2, the two node slots, then MoveNode, DescendInto,
      // MoveNode, MoveAllGroup and AscendToParent.
      {"noun phrase with {ALL}",
       "<NodeType NounPhrase> / <NodeType Determiner> {ALL} \\ ==> <1> / <1.1> {1.2} \\;", 12,
       "0C 58 58 58 59 59 59 5A 5A 5A 00 00 00 04 00 00 00 00 00 3C 00 D9 00 00 16 01 01 00 00 64 00 "
       "BF 21 00 16 02 01 01 00 00 65 00 BF 21 00 D3 00 00 BF 3B 00 BD 24 00 BD 3B 00 CA 02 01 02 00 "
       "C0 02 01 01 01 C0 01 01 00 B6 00 BB B6 01 C8 00 BC C3 C1"},
      {"one Return, whatever the text", "not read at all", 17,
       "11 71 71 71 00 00 00 04 00 00 00 00 00 01 00 C1"},
      {"kind 0 as a statement procedure", "a();", 0,
       "0A 00 00 00 09 00 00 00 01 00 03 00 02 61 00 04 00 C2 01 00 C1"},
      {"kind 11 as a statement procedure", "a();", 11,
       "0A 00 00 00 09 00 00 00 01 00 03 00 02 61 00 04 00 C2 01 00 C1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SCompiled compiled = Compile(c.body, c.kind);
    EXPECT_EQ(compiled.message, "");
    EXPECT_EQ(compiled.line, 0u);
    EXPECT_EQ(compiled.hex, c.image);
    CRuleProcedure reloaded;
    EXPECT_TRUE(reloaded.LoadImage(compiled.image));
    EXPECT_EQ(Hex(reloaded.SaveImage()), c.image);
  }
}

TEST(CompileProcedureText, ReportsTheMessageAndTheBodyLineOfAnError) {
  struct Case {
    const char* label;
    std::string body;
    int32_t kind;
    const char* message;
    uint32_t line;
  };
  const std::string deep = std::string(210, '(') + "IsAttr Noun" + std::string(210, ')');
  const Case cases[] = {
      {"first line", "a(;", 10, "syntax error: ***", 0},
      {"third line", "a();\nb();\nc(;\nd();", 10, "syntax error: ***", 2},
      {"a builtin name as a call", "Make();", 10, "syntax error: ***", 0},
      {"210 parentheses", "<" + deep + "> ==> <1>;", 12, "parser stack overflow: ***", 0},
      {"a check on the second line", "<IsAttr Noun> ==>\n<2>;", 12,
       "Node does not appear in pattern: 2", 1},
      {"a tilde outside a string", "~126();", 10, "syntax error: ***", 0},
      {"a name of 128 bytes", "\n" + std::string(128, 'n') + "();", 10,
       "pclex input buffer overflowed\n" /* then the name's bytes */, 1},
      {"Phrasal where Verbal belongs", "<IsAttr Phrasal : Plural> ==> <1>;", 12,
       "Expected 'Verbal': ***", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CCapturedMessages reports;
    const SCompiled compiled = Compile(c.body, c.kind);
    // A scanner failure keeps its own text: the message and the token.
    const std::string message(c.message);
    if (message.back() == '\n')
      EXPECT_EQ(compiled.message, message + std::string(128, 'n'));
    else
      EXPECT_EQ(compiled.message, message);
    EXPECT_EQ(compiled.line, c.line);
    EXPECT_TRUE(compiled.image.IsEmpty());
  }
}

// "!((A1 && B1) || (A2 && B2) || ...)" over n alternatives of two tests.
std::string NegatedDisjunction(int n) {
  std::string test = "<!(";
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      test += " || ";
    test += "(Number == " + std::to_string(i) + " && Person == " + std::to_string(i) + ")";
  }
  return test + ")> ==> <1>;";
}

TEST(CompileProcedureText, ANegatedDisjunctionPastTheLimitIsRefusedBeforeItsExpansion) {
  struct Case {
    int alternatives;
    bool compiles;
  };
  // Eight alternatives of two tests give 256 choices, the limit.
  for (const Case& c : {Case{1, true}, Case{8, true}, Case{9, false}, Case{12, false},
                        Case{100, false}, Case{1000, false}}) {
    SCOPED_TRACE(c.alternatives);
    CCapturedMessages reports;
    const SCompiled compiled = Compile(NegatedDisjunction(c.alternatives), 12);
    EXPECT_EQ(compiled.image.IsEmpty(), !c.compiles) << compiled.message;
    if (!c.compiles) {
      EXPECT_EQ(compiled.message.rfind("Negated condition too complex (more than 256 "
                                       "alternatives): ",
                                       0),
                0u)
          << compiled.message;
    }
  }
}

TEST(CompileProcedureText, StringLiteralsKeepBytesAboveAsciiAndTheTilde) {
  EXPECT_EQ(EscapeRuleText(CPoolString("caf\xE9 ~")).GetText(), std::string("caf~233 ~126"));
  EXPECT_EQ(EscapeRuleText(CPoolString()).GetLength(), 0u);
  const SCompiled compiled = Compile("\"caf\xE9~\" ==> \"x\";", 15);
  EXPECT_EQ(compiled.message, "");
  // The pool holds the STR constant "café~": its size, the kind 2, the
  // bytes and their NUL.
  EXPECT_NE(compiled.hex.find("07 00 02 63 61 66 E9 7E 00"), std::string::npos) << compiled.hex;
}

TEST(CompileProcedureText, IsWhatTheRuleStoresCompileCallReaches) {
  CProcedureCompiler* previous = SetProcedureCompiler(&GetRuleCompiler());
  CPoolString message;
  int32_t line = -1;
  const CBlockDyn image =
      ::CompileProcedureText(CPoolString("a(); b();"), 10, false, message, line);
  EXPECT_EQ(Hex(image), Compile("a(); b();", 10).hex);
  EXPECT_EQ(message.GetLength(), 0u);
  EXPECT_EQ(line, 0);
  (void)::CompileProcedureText(CPoolString("a();\n\nb(;"), 10, false, message, line);
  EXPECT_EQ(std::string(message.GetText()), "syntax error: ***");
  EXPECT_EQ(line, 2);
  SetProcedureCompiler(previous);
}

TEST(CompileProcedureText, RefusedAllocationsGiveAMessageAndNoImage) {
  const CPoolString source("<IsAttr Noun> / <IsAttr Verb> \\ ==> <1> / <1.1> \\;");
  const std::string expected = CompileSource(source, 13).hex;
  for (long skip = 0; skip < 400; ++skip) {
    SCOPED_TRACE(skip);
    SCompiled compiled;
    CPoolString message;
    {
      CAllocationFailureScope refuse(skip, 1);
      compiled = CompileSource(source, 13, message);
    }
    if (compiled.message.empty())
      EXPECT_EQ(compiled.hex, expected);
    else
      EXPECT_TRUE(compiled.image.IsEmpty());
  }
  EXPECT_EQ(Compile("a();", 10).message, "");
}

TEST(CompileProcedureText, EachPatternKindKeepsItsKindByte) {
  for (int32_t kind : {12, 13, 14, 18}) {
    SCOPED_TRACE(kind);
    const SCompiled compiled = Compile("<IsAttr Noun> ==> <1>;", kind);
    ASSERT_EQ(compiled.message, "");
    EXPECT_EQ(static_cast<uint8_t>(compiled.image.GetData()[0]), kind);
  }
}

// ---------------------------------------------------------------------------
// A compiled image, run by the rule machine over a small sentence.

namespace {

// A word of the test sentence: a part of speech that answers
// part-of-speech tests, and the values and attributes rules set on it.
class CSentenceWord : public CTreeNode {
public:
  CSentenceWord(const char* text, int32_t type, int32_t pos)
      : m_text(text), m_type(type), m_pos(pos) {}

  int32_t GetType() const override { return m_type; }
  CPoolString GetText() override { return CPoolString(m_text.c_str()); }
  bool IsAttr(const CNodePath&, const CAttrArg& attr) override {
    return attr.GetTestKind() == kPosTest && attr.GetPartOfSpeech() == m_pos;
  }
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override { return IsAttr(path, attr); }
  void SetAttr(const CNodePath&, const CAttrArg& attr) override {
    values.push_back("attr " + std::to_string(attr.GetTestKind()) + ":" +
                     std::to_string(attr.GetPartOfSpeech()) + ":" +
                     attr.GetOperand().ToString().GetText());
  }
  void SetSynthAttr(const CNodePath&, uint32_t code, const CRuleValue& value) override {
    values.push_back(std::to_string(code) + "=" + value.ToString().GetText());
  }

  std::string m_text;
  int32_t m_type;
  int32_t m_pos;
  std::vector<std::string> values;  // in the order the rules set them
};

CNodeRef SentenceWord(const char* text, int32_t pos, int32_t type = kNodeWord) {
  CNodeRef node;
  node.Attach(NewObject<CSentenceWord>(text, type, pos));
  return node;
}

// The tree as text: a word by its text and the values set on it in
// brackets, a group by its node type, the root as "", children in
// parentheses.
std::string Shape(const CNodeRef& node) {
  std::string text;
  if (auto* word = dynamic_cast<CSentenceWord*>(node.GetNode())) {
    text = word->m_text;
    for (size_t i = 0; i < word->values.size(); ++i)
      text += (i == 0 ? "[" : " ") + word->values[i];
    if (!word->values.empty())
      text += "]";
  } else if (node.GetClassId() == kClassGroupNode) {
    text = std::to_string(node.GetType());
  } else if (node.GetType() != kNodeRoot) {
    text = std::to_string(node.GetType()) + "'" + node.GetText().GetText() + "'";
  }
  if (node.GetChildCount() == 0)
    return text;
  text += "(";
  for (CNodeRef child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling())
    text += (child.IsSameNode(node.GetFirstChild()) ? "" : " ") + Shape(child);
  return text + ")";
}

}  // namespace

// Two rules of a depth-first set: an article, an adjective and a noun
// become a noun phrase in Spanish order, the noun its primary node, with
// an attribute and two values set; the phrase and a verb before the end
// become a statement, and a period follows it. The second rule asks for
// the end node so that it does not take its own statement again.
TEST(CompileProcedureText, TheRuleMachineRebuildsATreeWithACompiledImage) {
  const SCompiled compiled = Compile(
      "<IsAttr Article> <IsAttr Adjective> <IsAttr Noun> ==>\n"
      "  AddGroup(NounPhrase, 3, 1) /\n"
      "    <1 SetAttr Article + Definite> <3 Number = 2> <2 Gender = \"f\">\n"
      "  \\;\n"
      "<NodeType NounPhrase> <IsAttr Verb> <NodeType End> ==>\n"
      "  AddGroup(Statement, 2, 1) / <1> <2> \\ AddPunct(Period) <3>;",
      12);
  ASSERT_EQ(compiled.message, "");
  CMemoryRuleStore store;
  store.Put("sentence", compiled.image);

  CNodeRef root = NewRootNode();
  root.AppendChild(SentenceWord("S", 0, kNodeStart));
  root.AppendChild(SentenceWord("the", kPosArticle));
  root.AppendChild(SentenceWord("red", kPosAdjective));
  root.AppendChild(SentenceWord("house", kPosNoun));
  root.AppendChild(SentenceWord("sleeps", kPosVerb));
  root.AppendChild(SentenceWord("E", 0, kNodeEnd));
  const CNodeRef the = root.GetChild(2);
  const CNodeRef house = root.GetChild(4);
  const CNodeRef sleeps = root.GetChild(5);

  CRulesetCache cache;
  CKeyedRuleCache keyed;
  CContextRef context;
  CRuleMachineRef machine =
      CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), &context, &cache, &keyed);
  ASSERT_FALSE(machine.IsEmpty());
  CCapturedMessages reports;
  EXPECT_FALSE(machine.RunRuleset(&store, CPoolString("sentence"), root, false));
  EXPECT_EQ(machine->GetError(), 0);
  EXPECT_TRUE(reports.Get().empty());

  // Definite is bit 0 of the article's attributes; Number is value 3,
  // Gender value 24; 100 is NounPhrase, 107 Statement, 52 a punctuation
  // node.
  EXPECT_EQ(Shape(root), "(S 107(100(the[attr 145:9:0] house[3=2] red[24=f]) sleeps) 52'.' E)");
  const CNodeRef statement = root.GetChild(2);
  ASSERT_EQ(statement.GetClassId(), kClassGroupNode);
  const CNodeRefSet& statementRefs = static_cast<CGroupNode*>(statement.GetNode())->m_refs;
  ASSERT_EQ(statementRefs.GetCount(), 2u);
  EXPECT_TRUE(statementRefs.GetPrimary().IsSameNode(sleeps));
  const CNodeRef phrase = statement.GetFirstChild();
  EXPECT_TRUE(statementRefs.GetRef(1).IsSameNode(phrase));
  ASSERT_EQ(phrase.GetClassId(), kClassGroupNode);
  const CNodeRefSet& phraseRefs = static_cast<CGroupNode*>(phrase.GetNode())->m_refs;
  ASSERT_EQ(phraseRefs.GetCount(), 2u);
  EXPECT_TRUE(phraseRefs.GetPrimary().IsSameNode(house));
  EXPECT_TRUE(phraseRefs.GetRef(1).IsSameNode(the));
}
