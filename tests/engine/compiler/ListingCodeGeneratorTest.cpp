#include "engine/compiler/ListingCodeGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/compiler/CompilerErrors.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCodeGenerator.h"
#include "engine/model/RootNode.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleMachine.h"
#include "tests/engine/base/FileTestTree.h"
#include "tests/engine/compiler/TupleBuilders.h"
#include "tests/engine/rules/RuleAssembler.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> g_messages;

void Collect(const char* text) {
  g_messages.push_back(text);
}

CIntermediateRule Rule(const CTupleSetList& patterns, const CTupleList& actions = CTupleList()) {
  CIntermediateRule rule;
  rule.SetPatterns(patterns);
  rule.SetActions(actions);
  return rule;
}

Bytes CodeOf(const CRuleProcedure& procedure) {
  return Bytes(procedure.GetCode(), procedure.GetCode() + procedure.GetCodeLength());
}

struct SGenerated {
  Bytes code;
  Bytes image;
  int32_t error = 0;
};

class CListingCodeGeneratorTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
    g_messages.clear();
    m_previous = SetMessageHandler(Collect);
  }
  void TearDown() override {
    SetMessageHandler(m_previous);
    SetCompilationListing(false);
    FileTestTree::TearDown();
  }

  // Generates with the listing generator or the plain one, through
  // GeneratePatternCode, and saves the image.
  SGenerated Generate(CIntermediateProcedure& procedure, bool listing) {
    SetCompilationListing(listing);
    CRuleCodeGenerator* generator = GeneratePatternCode(procedure);
    SetCompilationListing(false);
    SGenerated result;
    if (generator == nullptr)
      return result;
    result.image = BytesOf(generator->SaveImage());
    result.code = CodeOf(*generator);
    result.error = generator->GetError();
    DeleteObject(generator);
    return result;
  }

  // The listing's lines (written in text mode, CR LF).
  Lines Listing() const {
    Lines lines;
    std::istringstream in(Get(std::string(kDataPosix) + "debug.out"));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // The lines that start with a prefix.
  Lines Starting(const char* prefix) const {
    Lines found;
    for (const std::string& line : Listing()) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }

  MessageHandler m_previous = nullptr;
};

// Two rules that test one node for two phrase types.
void TwoPhraseRules(CIntermediateProcedure& procedure, uint8_t kind) {
  procedure.SetKind(kind);
  procedure.SetName("Phrases");
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 100)})})));
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 101)})})));
}

}  // namespace

TEST_F(CListingCodeGeneratorTest, ProcedureWithoutRulesIsOneReturn) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.code, Bytes{0xC1});
  EXPECT_EQ(generated.error, 0);
  EXPECT_EQ(Listing(), Lines{"    Return -- Failure"});
}

// Both generators' code for the same procedure: the plain one compiles
// rule after rule, the listing one asks each test once in a tree whose
// leaves check that node 1.1 exists (GroupNode and NotGroupNode both fail
// on a missing node) and jump to the rules' productions.
TEST_F(CListingCodeGeneratorTest, DecisionTreeAndPlainCodeOfTwoRules) {
  CIntermediateProcedure plain;
  TwoPhraseRules(plain, kKindDepthTraverse);
  EXPECT_EQ(Generate(plain, false).code,
            (Bytes{0xD9, 0x00, 0x00,                                                  // rule 0
                   0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x17, 0x00,  //
                   0xD3, 0x00, 0x00, 0xBF, 0x20, 0x00, 0xBD, 0x1A, 0x00,              //
                   0xBD, 0x20, 0x00,                                                  // 23
                   0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3,                                // 26
                   0xD9, 0x01, 0x00,                                                  // 32: rule 1
                   0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x37, 0x00,  //
                   0xD3, 0x01, 0x00, 0xBF, 0x40, 0x00, 0xBD, 0x3A, 0x00,              //
                   0xBD, 0x40, 0x00,                                                  // 55
                   0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3,                                // 58
                   0xC1}));                                                           // 64

  CIntermediateProcedure listed;
  TwoPhraseRules(listed, kKindDepthTraverse);
  const SGenerated generated = Generate(listed, true);
  EXPECT_EQ(generated.error, 0);
  EXPECT_EQ(
      generated.code,
      (Bytes{0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x1B, 0x00,  // 1.1 is 100?
             0x1E, 0x02, 0x01, 0x01, 0xBF, 0x18, 0x00,                          // 11: node 1.1?
             0xD3, 0x00, 0x00, 0xBE, 0x3A, 0x00,                                // 18: rule 0
             0xBD, 0x39, 0x00,                                                  // 24: Skip_Success
             0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x36, 0x00,  // 27: 1.1 is 101?
             0x1E, 0x02, 0x01, 0x01, 0xBF, 0x33, 0x00,                          // 38: node 1.1?
             0xD3, 0x01, 0x00, 0xBE, 0x40, 0x00,                                // 45: rule 1
             0xBD, 0x39, 0x00,                                                  // 51: Skip_Success
             0xBD, 0x39, 0x00,                                                  // 54
             0xC1,                                                              // 57: BreakOut_0
             0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3,     // 58: Rule_Production_0
             0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3}));  // 64
  EXPECT_FALSE(generated.image.empty());
  EXPECT_EQ(Listing(), (Lines{"Rule #0",
                              "    Pattern #0",
                              "        1.1.GroupNode NounPhrase",
                              "Rule #1",
                              "    Pattern #0",
                              "        1.1.GroupNode Determiner",
                              "{0, 1}",
                              "    if (!1.1.GroupNode NounPhrase) then goto PatternBranch_100",
                              "PatternBranch_101:",
                              "{0}",
                              "    Existence Checks in Place.  Rule: 0",
                              "    Successful rule:0",
                              "{}",
                              "    Block Failed -- Jump to end of block",
                              "PatternBranch_100:",
                              "{1}",
                              "    if (!1.1.GroupNode Determiner) then goto PatternBranch_103",
                              "PatternBranch_104:",
                              "{1}",
                              "    Existence Checks in Place.  Rule: 1",
                              "    Successful rule:1",
                              "{}",
                              "    Block Failed -- Jump to end of block",
                              "PatternBranch_103:",
                              "    Block Failed -- Jump to end of block",
                              "Finished Block from 0 to 2",
                              "    Return -- Failure"}));
}

TEST_F(CListingCodeGeneratorTest, RightReduceJumpsStraightToTheProduction) {
  CIntermediateProcedure procedure;
  TwoPhraseRules(procedure, kKindRightReduce);
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.code,
            (Bytes{0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x18, 0x00,  //
                   0x1E, 0x02, 0x01, 0x01, 0xBF, 0x15, 0x00,  // 11: node 1.1?
                   0xBD, 0x34, 0x00,                          // 18: rule 0
                   0xBD, 0x33, 0x00,                          // 21: Skip_Success
                   0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x30, 0x00,  // 24
                   0x1E, 0x02, 0x01, 0x01, 0xBF, 0x2D, 0x00,  // 35: node 1.1?
                   0xBD, 0x3A, 0x00,                          // 42: rule 1
                   0xBD, 0x33, 0x00,                          // 45: Skip_Success
                   0xBD, 0x33, 0x00,                          // 48
                   0xC1,                                      // 51
                   0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3,        // 52
                   0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3}));     // 58
  EXPECT_EQ(Starting("    Successful rule:"),
            (Lines{"    Successful rule:0", "    Successful rule:1"}));
}

// Rule 0 tests only the top-level node 2, whose existence none of its tests
// shows: it is checked (opcode 30) before the rule is taken, as rule 1's
// node 1.1 is. When the check fails, the code goes on with the remaining
// candidates (here rule 1's test), in RightReduce procedures as in the
// others.
TEST_F(CListingCodeGeneratorTest, FailedExistenceCheckGoesOnWithTheOtherRules) {
  auto fill = [](CIntermediateProcedure& procedure) {
    procedure.SetKind(kKindRightReduce);
    procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({2}), 100)})})));
    procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 101)})})));
  };
  CIntermediateProcedure plain;
  fill(plain);
  EXPECT_EQ(Generate(plain, false).code,
            (Bytes{0xD9, 0x00, 0x00,                                                  // rule 0
                   0x16, 0x01, 0x02, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x16, 0x00,        //
                   0xD3, 0x00, 0x00, 0xBF, 0x1E, 0x00, 0xBD, 0x19, 0x00,              //
                   0xBD, 0x1E, 0x00,                                                  // 22
                   0xC0, 0x01, 0x02, 0x00, 0xC3,                                      // 25
                   0xD9, 0x01, 0x00,                                                  // 30: rule 1
                   0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x35, 0x00,  //
                   0xD3, 0x01, 0x00, 0xBF, 0x3E, 0x00, 0xBD, 0x38, 0x00,              //
                   0xBD, 0x3E, 0x00,                                                  // 53
                   0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3,                                // 56
                   0xC1}));                                                           // 62

  CIntermediateProcedure procedure;
  fill(procedure);
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(
      generated.code,
      (Bytes{0x16, 0x01, 0x02, 0x00, 0x00, 0x64, 0x00, 0xBF, 0x2E, 0x00,        // 2 is 100?
             0x1E, 0x01, 0x02, 0xBF, 0x13, 0x00,                                // 10: node 2?
             0xBD, 0x40, 0x00,                                                  // rule 0
             0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x2B, 0x00,  // 19: Skip_Success
             0x1E, 0x02, 0x01, 0x01, 0xBF, 0x28, 0x00,                          // 30: node 1.1?
             0xBD, 0x45, 0x00,                                                  // 37: rule 1
             0xBD, 0x3F, 0x00,                                                  // 40: Skip_Success
             0xBD, 0x3F, 0x00,                                                  // 43
             0x16, 0x02, 0x01, 0x01, 0x00, 0x00, 0x65, 0x00, 0xBF, 0x3C, 0x00,  // 46
             0xBD, 0x1E, 0x00,                                                  // the shared {1}
             0xBD, 0x3F, 0x00,                                                  // 60
             0xC1,                                                              // 63
             0xC0, 0x01, 0x02, 0x00, 0xC3,                                      // 64
             0xC0, 0x02, 0x01, 0x01, 0x00, 0xC3}));                             // 69
  const Lines lines = Listing();
  const Lines tail(lines.begin() + 6, lines.end());
  EXPECT_EQ(tail, (Lines{"{0, 1}",
                         "    if (!2.GroupNode NounPhrase) then goto PatternBranch_100",
                         "PatternBranch_101:",
                         "{0, 1}",
                         "    Existence Checks in Place.  Rule: 0",
                         "    Successful rule:0",
                         "{1}",
                         "    if (!1.1.GroupNode Determiner) then goto PatternBranch_103",
                         "PatternBranch_104:",
                         "{1}",
                         "    Existence Checks in Place.  Rule: 1",
                         "    Successful rule:1",
                         "{}",
                         "    Block Failed -- Jump to end of block",
                         "PatternBranch_103:",
                         "    Block Failed -- Jump to end of block",
                         "PatternBranch_100:",
                         "{1}",
                         "    if (!1.1.GroupNode Determiner) then goto PatternBranch_106",
                         "Jump to PatternBranch_104",
                         "PatternBranch_106:",
                         "    Block Failed -- Jump to end of block",
                         "Finished Block from 0 to 2",
                         "    Return -- Failure"}));
  // Equal candidate sets share one subtree: one "Jump to " line.
  EXPECT_EQ(Starting("Jump to "), Lines{"Jump to PatternBranch_104"});
}

// The nodes a rule's existence checks name: those that its HasAttr, IsAttr,
// GroupNode and PunctNode tests read, except the ones that another checked
// node (a child or a later sibling) or a ChildCount test shows to exist.
TEST_F(CListingCodeGeneratorTest, ExistenceChecksNameOnlyNodesNotShownToExist) {
  const CTuple np = At(kOpGroupNode, Path({1}), kPhraseNounPhrase);
  STupleFields agree;
  agree.opcode = kOpAgreesWith;
  agree.position = Path({1});
  agree.second = Path({2});
  struct Case {
    CTupleList tests;
    std::vector<std::string> checked;
  };
  const Case cases[] = {
      {ListOf({np}), {"1"}},
      {ListOf(
           {np, At(kOpGroupNode, Path({1, 1}), kNodeWord), At(kOpNotPunctNode, Path({1, 2}), 1)}),
       {"1.2"}},
      {ListOf({np, At(kOpGroupNode, Path({1, 1}), kNodeWord), At(kOpChildCount, Path({1}), 2)}),
       {}},
      {ListOf({At(kOpGroupNode, Path({1, 2}), kNodeWord), At(kOpChildCount, Path({1}), 3)}), {}},
      {ListOf({At(kOpGroupNode, Path({1, 4}), kNodeWord), At(kOpChildCount, Path({1}), 3)}),
       {"1.4"}},
      {ListOf({At(kOpNotGroupNode, Path({1, 2, 1}), kNodeWord),
               At(kOpGroupNode, Path({1, 3}), kNodeWord), At(kOpGroupNode, Path({2}), kNodeWord)}),
       {"1.2.1", "1.3", "2"}},
      {ListOf({np, At(kOpChildCount, Path({1, 1}), 0), MakeTuple(agree)}), {"1"}},
  };
  for (const Case& c : cases) {
    CIntermediateProcedure procedure;
    procedure.SetKind(kKindRightReduce);
    procedure.AddIntermediateRule(Rule(SetsOf({c.tests})));
    const SGenerated generated = Generate(procedure, true);
    ASSERT_EQ(generated.error, 0) << Brief(c.tests);
    std::vector<std::string> checked;
    SInstruction instruction;
    for (uint32_t at = 0; at < generated.code.size(); at += instruction.length) {
      ASSERT_EQ(DecodeInstruction(generated.code.data(),
                                  static_cast<uint32_t>(generated.code.size()), at, instruction),
                kDecodeOk);
      if (instruction.opcode == kOpHasNode)
        checked.push_back(instruction.operands[0].path.ToText().GetText());
    }
    EXPECT_EQ(checked, c.checked) << Brief(c.tests);
    EXPECT_EQ(Starting("    Existence Checks in Place.").size(), c.checked.empty() ? 0u : 1u)
        << Brief(c.tests);
  }
}

TEST_F(CListingCodeGeneratorTest, SeventyPatternsCompileInBlocksOf32) {
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  for (int16_t r = 0; r < 35; ++r)
    procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 100 + r)}),
                                               ListOf({At(kOpPunctNode, Path({1, 1}), r)})})));
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.error, 0);
  EXPECT_FALSE(generated.image.empty());
  EXPECT_EQ(Starting("Finished Block"),
            (Lines{"Finished Block from 0 to 32", "Finished Block from 32 to 64",
                   "Finished Block from 64 to 96"}));
  EXPECT_EQ(Starting("Rule #").size(), 35u);
  EXPECT_EQ(Starting("    Pattern #").size(), 70u);
}

// 32 rules of two tests each on eleven nodes, picked by a fixed-seed
// generator: their decision tree outgrows the code limit when all 32 are
// merged, while two trees of 16 fit.
TEST_F(CListingCodeGeneratorTest, OverflowingBlockRestartsWithHalfBlocks) {
  std::mt19937 pick(1100);
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  for (int r = 0; r < 32; ++r) {
    CTupleList tests;
    for (int t = 0; t < 2; ++t) {
      const uint8_t node = static_cast<uint8_t>(1 + pick() % 11);
      STupleFields f;
      f.opcode = pick() % 2 != 0 ? kOpIsAttr : kOpNotIsAttr;
      f.position = Path({1, node});
      f.op0 = 1;
      f.op1 = 149;
      tests.Append(MakeTuple(f));
    }
    procedure.AddIntermediateRule(Rule(SetsOf({tests})));
  }
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.error, 0);
  EXPECT_FALSE(generated.image.empty());
  const std::string stars(60, '*');
  EXPECT_EQ(Starting("*"), (Lines{stars, stars}));
  EXPECT_EQ(Starting("Failure!!!"), Lines{"Failure!!!   restarting"});
  EXPECT_EQ(Starting("Finished Block"),
            (Lines{"Finished Block from 0 to 16", "Finished Block from 16 to 32"}));
  EXPECT_TRUE(Starting("Failed Completely").empty());
}

TEST_F(CListingCodeGeneratorTest, RuleThatFailsAtEveryBlockSizeFailsCompletely) {
  CTupleList wide;
  for (uint8_t i = 1; i <= 33; ++i)
    wide.Append(At(kOpGroupNode, Path({1, i}), 100));
  CIntermediateProcedure procedure;
  procedure.SetKind(kKindDepthTraverse);
  procedure.AddIntermediateRule(Rule(SetsOf({ListOf({At(kOpGroupNode, Path({1, 1}), 100)})})));
  procedure.AddIntermediateRule(Rule(SetsOf({wide})));
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.error, kerr::kListTooLarge);
  EXPECT_EQ(procedure.GetError(), kerr::kListTooLarge);
  EXPECT_TRUE(generated.image.empty());
  EXPECT_EQ(Starting("Failure!!!").size(), 2u);  // blocks of 2, then of 1
  EXPECT_EQ(Listing().back(), "Failed Completely!!!");
}

TEST_F(CListingCodeGeneratorTest, SecondGenerateFindsNoListingFile) {
  CIntermediateProcedure procedure;
  TwoPhraseRules(procedure, kKindDepthTraverse);
  CListingCodeGenerator* generator = NewObject<CListingCodeGenerator>();
  ASSERT_NE(generator, nullptr);
  generator->Generate(procedure);
  EXPECT_EQ(generator->GetError(), 0);
  EXPECT_FALSE(generator->HasListingFile());
  const uint32_t length = generator->GetCodeLength();
  generator->Generate(procedure);
  EXPECT_EQ(generator->GetError(), kcomp::kNoListingFile);
  EXPECT_EQ(generator->GetCodeLength(), length);
  EXPECT_EQ(g_messages, Lines{"debug output file not found"});
  DeleteObject(generator);
}

TEST_F(CListingCodeGeneratorTest, NoDataFolderMeansNoListingAndNoCode) {
  SetDataFolder("\\Nowhere");
  CIntermediateProcedure procedure;
  TwoPhraseRules(procedure, kKindDepthTraverse);
  const SGenerated generated = Generate(procedure, true);
  EXPECT_EQ(generated.error, kcomp::kNoListingFile);
  EXPECT_EQ(procedure.GetError(), kcomp::kNoListingFile);
  EXPECT_TRUE(generated.code.empty());
  EXPECT_EQ(g_messages, (Lines{"oops", "debug output file not found"}));
}

// ---------------------------------------------------------------------------
// Listing code and plain code, run by the rule machine over small trees.

namespace {

Lines g_firings;

// A node with a node type and a part of speech that answers part-of-speech
// tests; a synthesized value set on it is logged as "name:value".
class CChoiceNode : public CTreeNode {
public:
  CChoiceNode(const char* name, int32_t type, int32_t pos)
      : m_name(name), m_type(type), m_pos(pos) {}

  int32_t GetType() const override { return m_type; }
  bool HasAttr(const CNodePath&, const CAttrArg& attr) override {
    return attr.GetTestKind() == kPosTest && attr.GetPartOfSpeech() == m_pos;
  }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override { return HasAttr(path, attr); }
  void SetSynthAttr(const CNodePath&, uint32_t, const CRuleValue& value) override {
    g_firings.push_back(m_name + ":" + value.ToString().GetText());
  }

private:
  std::string m_name;
  int32_t m_type;
  int32_t m_pos;
};

struct SNodeSpec {
  const char* name;
  int32_t type;
  int32_t pos;
  std::vector<SNodeSpec> children;
};

CNodeRef BuildNode(const SNodeSpec& shape) {
  CNodeRef node;
  node.Attach(NewObject<CChoiceNode>(shape.name, shape.type, shape.pos));
  for (const SNodeSpec& child : shape.children)
    node.AppendChild(BuildNode(child));
  return node;
}

CNodeRef BuildTree(const std::vector<SNodeSpec>& children) {
  CNodeRef root = NewRootNode();
  for (const SNodeSpec& child : children)
    root.AppendChild(BuildNode(child));
  return root;
}

// Parts of speech of the test words.
constexpr int16_t kN = 1;
constexpr int16_t kD = 2;
constexpr int16_t kV = 3;
constexpr int16_t kA = 4;

SNodeSpec Word(const char* name, int32_t pos) {
  return SNodeSpec{name, kNodeWord, pos, {}};
}
SNodeSpec Group(const char* name, int32_t type, std::vector<SNodeSpec> children = {}) {
  return SNodeSpec{name, type, 0, std::move(children)};
}

CTuple PosTest(uint8_t opcode, const CNodeIndexPath& position, int16_t pos) {
  STupleFields f;
  f.opcode = opcode;
  f.position = position;
  f.op1 = kPosTest;
  f.op3 = pos;
  return MakeTuple(f);
}

// The production of rule r: synthesized value 1 of the current node
// becomes "r<r>", which the node logs.
CTupleList MarkAction(CIntermediateProcedure& procedure, uint32_t r) {
  const std::string text = "r" + std::to_string(r);
  STupleFields push;
  push.opcode = kOpPushConstant;
  push.op2 = static_cast<uint16_t>(
      procedure.GetPool().AddValue(CRuleValue::FromString(CPoolString(text.c_str()))));
  STupleFields set;
  set.opcode = kOpSetSynthAttr;
  set.op1 = 1;
  return ListOf({MakeTuple(push), MakeTuple(set)});
}

void AddMarkedRule(CIntermediateProcedure& procedure, const CTupleSetList& patterns) {
  procedure.AddIntermediateRule(Rule(patterns, MarkAction(procedure, procedure.GetRuleCount())));
}

// Six rules that share tests, test negated forms, and (rules 2 and 3) test
// only the next sibling's type, so that the listing code checks that the
// sibling exists.
void ChoiceRules(CIntermediateProcedure& procedure, uint8_t kind) {
  procedure.SetKind(kind);
  procedure.SetName("Choice");
  const CTuple np = At(kOpGroupNode, Path({1}), kPhraseNounPhrase);
  const CTuple twoChildren = At(kOpChildCount, Path({1}), 2);
  const CTuple verb = PosTest(kOpHasAttr, Path({1}), kV);
  // 0: a noun phrase of two children, the first a noun; 1: the same, the
  // first not a noun.
  AddMarkedRule(procedure,
                SetsOf({ListOf({np, PosTest(kOpHasAttr, Path({1, 1}), kN), twoChildren})}));
  AddMarkedRule(procedure,
                SetsOf({ListOf({np, PosTest(kOpNotHasAttr, Path({1, 1}), kN), twoChildren})}));
  // 2: a verb before a noun phrase; 3: a verb before anything else.
  AddMarkedRule(procedure,
                SetsOf({ListOf({verb, At(kOpGroupNode, Path({2}), kPhraseNounPhrase)})}));
  AddMarkedRule(procedure,
                SetsOf({ListOf({verb, At(kOpNotGroupNode, Path({2}), kPhraseNounPhrase)})}));
  // 4: a determiner group or an adjective; 5: any verb.
  AddMarkedRule(procedure, SetsOf({ListOf({At(kOpGroupNode, Path({1}), kPhraseDeterminer)}),
                                   ListOf({PosTest(kOpHasAttr, Path({1}), kA)})}));
  AddMarkedRule(procedure, SetsOf({ListOf({verb})}));
}

// The machine of this build does not fill the node rack (the tree actions
// come later), and which rule is chosen does not depend on it: each
// SetNodeRack of the code becomes a jump behind itself.
Bytes WithoutRackSteps(const Bytes& image) {
  CRuleProcedureRef procedure = CRuleProcedureRef::Create();
  if (procedure.IsEmpty() || !procedure->LoadImage(Block(image)))
    return {};
  const Bytes code(procedure->GetCode(), procedure->GetCode() + procedure->GetCodeLength());
  SInstruction instruction;
  for (uint32_t at = 0; at < code.size(); at += instruction.length) {
    if (DecodeInstruction(code.data(), static_cast<uint32_t>(code.size()), at, instruction) !=
        kDecodeOk)
      return {};
    if (instruction.opcode == kOpSetNodeRack) {
      const uint32_t behind = at + instruction.length;
      procedure->SetCodeByte(at, kOpJump);
      procedure->SetCodeByte(at + 1, static_cast<uint8_t>(behind & 0xFF));
      procedure->SetCodeByte(at + 2, static_cast<uint8_t>(behind >> 8));
    }
  }
  return BytesOf(procedure->SaveImage());
}

struct SChoiceRun {
  Lines firings;
  int32_t error = 0;
};

}  // namespace

class CListingCodeRunTest : public CListingCodeGeneratorTest {
protected:
  // Generates the procedure both ways and stores the images as "plain" and
  // "listed".
  void StoreBothCodes(const std::function<void(CIntermediateProcedure&)>& fill) {
    for (const bool listing : {false, true}) {
      CIntermediateProcedure procedure;
      fill(procedure);
      const SGenerated generated = Generate(procedure, listing);
      ASSERT_EQ(generated.error, 0) << listing;
      const Bytes image = WithoutRackSteps(generated.image);
      ASSERT_FALSE(image.empty()) << listing;
      store.Put(listing ? "listed" : "plain", Block(image));
    }
  }

  SChoiceRun Run(const char* name, const CNodeRef& root, bool stopAfterRule) {
    g_firings.clear();
    CRuleMachineRef machine =
        CRuleMachineRef::Create(CLexiconRef(), CLexiconRef(), &context, &cache, &keyed);
    EXPECT_FALSE(machine.IsEmpty());
    SChoiceRun run;
    if (machine.IsEmpty())
      return run;
    (void)machine.RunRuleset(&store, CPoolString(name), root, stopAfterRule);
    run.firings = g_firings;
    run.error = machine->GetError();
    return run;
  }

  CMemoryRuleStore store;
  CRulesetCache cache;
  CKeyedRuleCache keyed;
  CContextRef context;
};

// Each tree is run by both codes of the same procedure: depth first (kind
// 12) every firing of the walk, right reduce (kind 13) the first rule that
// fires. Rules 2 and 3 need an existence check of the next sibling: on a
// last node both fail in the plain code (a negated test of a missing node
// fails too), and the listing code's check sends it on to rule 5.
TEST_F(CListingCodeRunTest, ListingAndPlainCodeChooseTheSameRules) {
  struct Case {
    const char* what;
    std::vector<SNodeSpec> tree;
    Lines depthFirst;
    Lines rightReduce;
  };
  const Case cases[] = {
      {"verb before a noun phrase of a noun",
       {Word("v", kV), Group("np", kPhraseNounPhrase, {Word("n", kN), Word("x", 0)})},
       {"v:r2", "v:r5", "np:r0"},
       {"np:r0"}},
      {"noun phrase of a determiner, then a last verb",
       {Group("np", kPhraseNounPhrase, {Word("d", kD), Word("n", kN)}), Word("v", kV)},
       {"np:r1", "v:r5"},
       {"v:r5"}},
      {"verb before an adjective, then a determiner group",
       {Word("v", kV), Word("a", kA), Group("det", kPhraseDeterminer)},
       {"v:r3", "v:r5", "a:r4", "det:r4"},
       {"det:r4"}},
      {"noun phrase of one child",
       {Group("np", kPhraseNounPhrase, {Word("n", kN)}), Word("a", kA)},
       {"a:r4"},
       {"a:r4"}},
      {"verb before a noun, which no rule takes",
       {Word("v", kV), Word("n", kN)},
       {"v:r3", "v:r5"},
       {"v:r3"}},
      {"verb before a verb phrase, inside a noun phrase",
       {Group("np", kPhraseNounPhrase,
              {Word("v1", kV), Group("np2", kPhraseNounPhrase, {Word("a", kA), Word("d", kD)})}),
        Word("v2", kV)},
       {"np:r1", "v1:r2", "v1:r5", "np2:r1", "a:r4", "v2:r5"},
       {"v2:r5"}},
      {"nothing matches", {Word("x", 0), Word("n", kN)}, {}, {}},
  };
  for (const auto& [kind, stopAfterRule] :
       {std::pair{kKindDepthTraverse, false}, std::pair{kKindRightReduce, true}}) {
    StoreBothCodes([kind = kind](CIntermediateProcedure& p) { ChoiceRules(p, kind); });
    EXPECT_EQ(Starting("    Existence Checks in Place.  Rule: 3").size(), 1u) << int{kind};
    for (const Case& c : cases) {
      const SChoiceRun plain = Run("plain", BuildTree(c.tree), stopAfterRule);
      const SChoiceRun listed = Run("listed", BuildTree(c.tree), stopAfterRule);
      EXPECT_EQ(plain.error, 0) << c.what << " kind " << int{kind};
      EXPECT_EQ(listed.error, 0) << c.what << " kind " << int{kind};
      EXPECT_EQ(listed.firings, plain.firings) << c.what << " kind " << int{kind};
      EXPECT_EQ(plain.firings, kind == kKindDepthTraverse ? c.depthFirst : c.rightReduce)
          << c.what << " kind " << int{kind};
    }
  }
}

// An action written inside a pattern is no test: the plain code leaves it
// out of the pattern, and the listing code must not ask it either (it has
// no truth value to jump on).
TEST_F(CListingCodeRunTest, ActionsInsideAPatternAreNotAskedAsTests) {
  auto fill = [](CIntermediateProcedure& procedure) {
    procedure.SetKind(kKindDepthTraverse);
    STupleFields disambiguate;
    disambiguate.opcode = kOpDisambiguate;
    disambiguate.position = Path({1});
    AddMarkedRule(
        procedure,
        SetsOf({ListOf({PosTest(kOpSetAttr, Path({1}), kN), PosTest(kOpHasAttr, Path({1}), kV)})}));
    AddMarkedRule(procedure,
                  SetsOf({ListOf({MakeTuple(disambiguate), PosTest(kOpHasAttr, Path({1}), kA)})}));
  };
  StoreBothCodes(fill);
  const std::vector<SNodeSpec> tree = {Word("v", kV), Word("a", kA), Word("n", kN)};
  const SChoiceRun plain = Run("plain", BuildTree(tree), false);
  const SChoiceRun listed = Run("listed", BuildTree(tree), false);
  EXPECT_EQ(plain.error, 0);
  EXPECT_EQ(plain.firings, (Lines{"v:r0", "a:r1"}));
  EXPECT_EQ(listed.error, 0);
  EXPECT_EQ(listed.firings, plain.firings);
  EXPECT_TRUE(Starting("    if (!1.Source.SetAttr").empty());
  EXPECT_TRUE(Starting("    if (!1.Source.Disambiguate").empty());
}

// The machine answers HasAttr, IsAttr, GroupNode and PunctNode tests, plain
// and negated, with false when their node is missing, while the decision
// tree takes the failure of a test for the success of its opposite. Before
// the listing code takes a rule, the nodes that those tests of the rule
// read must exist: children and nodes below a sibling as well as siblings,
// the current node, and the node a node path leads to; each alternative of
// a rule checks its own nodes. Tests that answer a missing node consistently
// (ChildCount counts 0 children) need no such check.
TEST_F(CListingCodeRunTest, RulesOnMissingNodesChooseTheSameRules) {
  struct Tree {
    std::vector<SNodeSpec> nodes;
    Lines depthFirst;
    Lines rightReduce;
  };
  struct Case {
    const char* what;
    std::function<void(CIntermediateProcedure&)> rules;
    std::vector<Tree> trees;
  };
  const CTuple np = At(kOpGroupNode, Path({1}), kPhraseNounPhrase);
  const CTuple verb = PosTest(kOpHasAttr, Path({1}), kV);
  const Case cases[] = {
      {"children 1.1 and 1.2",
       [&](CIntermediateProcedure& p) {
         AddMarkedRule(p, SetsOf({ListOf({np, PosTest(kOpHasAttr, Path({1, 1}), kN)})}));
         AddMarkedRule(p, SetsOf({ListOf({np, PosTest(kOpNotHasAttr, Path({1, 1}), kN)})}));
         AddMarkedRule(p, SetsOf({ListOf({At(kOpGroupNode, Path({1, 2}), kPhraseDeterminer)})}));
         AddMarkedRule(p, SetsOf({ListOf({At(kOpNotGroupNode, Path({1, 2}), kPhraseDeterminer)})}));
       },
       {{{Group("np", kPhraseNounPhrase), Word("a", kA)}, {}, {}},
        {{Group("np", kPhraseNounPhrase, {Word("n", kN), Group("det", kPhraseDeterminer)})},
         {"np:r0", "np:r2"},
         {"np:r0"}},
        {{Group("np", kPhraseNounPhrase, {Word("a", kA), Word("n", kN)})},
         {"np:r1", "np:r3"},
         {"np:r1"}}}},
      {"a child of the next sibling",
       [&](CIntermediateProcedure& p) {
         AddMarkedRule(p, SetsOf({ListOf({verb, PosTest(kOpNotHasAttr, Path({2, 1}), kN)})}));
         AddMarkedRule(p, SetsOf({ListOf({verb, PosTest(kOpHasAttr, Path({2, 1}), kN)})}));
         AddMarkedRule(p, SetsOf({ListOf({verb})}));
       },
       {{{Word("v", kV), Group("np", kPhraseNounPhrase)}, {"v:r2"}, {"v:r2"}},
        {{Word("v", kV), Group("np", kPhraseNounPhrase, {Word("n", kN)})},
         {"v:r1", "v:r2"},
         {"v:r1"}},
        {{Word("v", kV), Group("np", kPhraseNounPhrase, {Word("a", kA)})},
         {"v:r0", "v:r2"},
         {"v:r0"}}}},
      {"a child count of a missing child",
       [&](CIntermediateProcedure& p) {
         AddMarkedRule(p, SetsOf({ListOf({np, At(kOpChildCount, Path({1, 1}), 0)})}));
         AddMarkedRule(p, SetsOf({ListOf({np})}));
       },
       {{{Group("np", kPhraseNounPhrase)}, {"np:r0", "np:r1"}, {"np:r0"}},
        {{Group("np", kPhraseNounPhrase, {Group("det", kPhraseDeterminer, {Word("n", kN)})})},
         {"np:r1"},
         {"np:r1"}}}},
      {"the current node",
       [&](CIntermediateProcedure& p) {
         AddMarkedRule(p, SetsOf({ListOf({np})}));
         AddMarkedRule(p, SetsOf({ListOf({At(kOpNotGroupNode, Path({1}), kPhraseNounPhrase)})}));
       },
       {{{}, {}, {}},
        {{Group("np", kPhraseNounPhrase)}, {"np:r0"}, {"np:r0"}},
        {{Word("v", kV)}, {"v:r1"}, {"v:r1"}}}},
      {"alternatives of one rule on different nodes",
       [&](CIntermediateProcedure& p) {
         AddMarkedRule(p, SetsOf({ListOf({np, PosTest(kOpNotHasAttr, Path({1, 1}), kN)}),
                                  ListOf({verb, PosTest(kOpHasAttr, Path({2}), kN)})}));
         AddMarkedRule(p, SetsOf({ListOf({verb})}));
       },
       {{{Group("np", kPhraseNounPhrase, {Word("a", kA)})}, {"np:r0"}, {"np:r0"}},
        {{Word("v", kV), Word("n", kN)}, {"v:r0", "v:r1"}, {"v:r0"}},
        {{Word("v", kV)}, {"v:r1"}, {"v:r1"}}}},
      {"the first child reached by a node path",
       [&](CIntermediateProcedure& p) {
         CNodePath firstChild;
         firstChild.Steps().AppendStep(kStepChild, 0, 1);
         STupleFields f;
         f.opcode = kOpGroupNode;
         f.position = Path({1});
         f.op0 = static_cast<uint16_t>(p.GetPool().AddPath(firstChild));
         f.op1 = kPhraseNounPhrase;
         AddMarkedRule(p, SetsOf({ListOf({MakeTuple(f)})}));
         f.opcode = kOpNotGroupNode;
         AddMarkedRule(p, SetsOf({ListOf({MakeTuple(f)})}));
       },
       {{{Word("v", kV)}, {}, {}},
        {{Group("det", kPhraseDeterminer, {Group("np", kPhraseNounPhrase)})},
         {"det:r0"},
         {"det:r0"}},
        {{Group("det", kPhraseDeterminer, {Word("n", kN)})}, {"det:r1"}, {"det:r1"}}}},
  };
  for (const Case& c : cases) {
    for (const auto& [kind, stopAfterRule] :
         {std::pair{kKindDepthTraverse, false}, std::pair{kKindRightReduce, true}}) {
      StoreBothCodes([&, kind = kind](CIntermediateProcedure& p) {
        p.SetKind(kind);
        p.SetName("Missing");
        c.rules(p);
      });
      for (size_t t = 0; t < c.trees.size(); ++t) {
        const Tree& tree = c.trees[t];
        const SChoiceRun plain = Run("plain", BuildTree(tree.nodes), stopAfterRule);
        const SChoiceRun listed = Run("listed", BuildTree(tree.nodes), stopAfterRule);
        const std::string where = std::string(c.what) + ", tree " + std::to_string(t) + ", kind " +
                                  std::to_string(int{kind});
        EXPECT_EQ(plain.error, 0) << where;
        EXPECT_EQ(listed.error, 0) << where;
        EXPECT_EQ(listed.firings, plain.firings) << where;
        EXPECT_EQ(plain.firings, kind == kKindDepthTraverse ? tree.depthFirst : tree.rightReduce)
            << where;
      }
    }
  }
}
