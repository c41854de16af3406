// Tree actions, intrinsics, keyed rules and the lexical phrase stage of the
// rule machine, run from assembled procedures over small trees.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/AuxNode.h"
#include "engine/model/GroupNode.h"
#include "engine/model/NameList.h"
#include "engine/model/RootNode.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/FrameElement.h"
#include "engine/rules/VerbFrame.h"
#include "tests/engine/rules/RuleAssembler.h"

namespace {

struct SSet {
  std::string node;
  int32_t selector;
  int32_t side;
  uint32_t code;
  std::string value;
};
std::vector<SSet> g_sets;
std::vector<std::string> g_calls;
std::vector<int32_t> g_collectSides;
bool g_plainGroups = false;  // groups shown by their type alone

// A node that keeps a full table of synthesized values (read on any path),
// answers part-of-speech and word-text tests, gives rule keys and logs
// every value set on it with the path's selector and side.
class CProbe : public CTreeNode {
public:
  CProbe(const char* name, int32_t type, int32_t pos) : m_name(name), m_type(type), m_pos(pos) {
    if (m_type == kNodeWord || m_type == kNodePunct) {
      m_values[0] = CRuleValue::FromString(CPoolString(name));
      m_values[61] = CRuleValue::FromString(CPoolString(name));
    }
  }

  int32_t GetType() const override { return m_type; }
  CPoolString GetText() override { return CPoolString(m_name.c_str()); }
  bool HasAttr(const CNodePath&, const CAttrArg& attr) override {
    if (attr.GetTestKind() == kTextTest)
      return m_values[0].ToString().Compare(attr.GetOperand().ToString()) == kCompareEqual;
    if (attr.GetTestKind() == kNamedValueTest) {
      for (const std::string& name : named)
        if (name == attr.GetOperand().ToString().GetText())
          return true;
      return false;
    }
    return attr.GetTestKind() == kPosTest && attr.GetPartOfSpeech() == m_pos;
  }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override { return HasAttr(path, attr); }
  void SetAttr(const CNodePath&, const CAttrArg& attr) override {
    attrs.push_back(attr.GetTestKind() == kTextTest ? attr.GetOperand().ToString().GetText()
                                                    : "pos" + std::to_string(attr.GetPartOfSpeech()));
  }
  CRuleValue GetSynthAttr(const CNodePath&, uint32_t code) override {
    return code < kValues ? m_values[code] : CRuleValue();
  }
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override {
    if (code < kValues)
      m_values[code] = value;
    g_sets.push_back({m_name, path.GetSelector(), path.GetSide(), code, value.ToString().GetText()});
  }
  void CollectRuleKeys(const CNodePath& path, CNameList& names) override {
    g_collectSides.push_back(path.GetSide());
    for (const std::string& key : keys)
      names.AddUnique(CPoolString(key.c_str()));
  }

  static constexpr uint32_t kValues = 67;
  std::string m_name;
  int32_t m_type;
  int32_t m_pos;
  CRuleValue m_values[kValues];
  std::vector<std::string> keys;
  std::vector<std::string> named;  // named values ("Separable")
  std::vector<std::string> attrs;
};

CNodeRef Probe(const char* name, int32_t type = kNodeWord, int32_t pos = 0) {
  CNodeRef node;
  node.Attach(NewObject<CProbe>(name, type, pos));
  return node;
}

CProbe& ProbeOf(const CNodeRef& node) {
  return *static_cast<CProbe*>(node.GetNode());
}

// The tree as text: a probe by its name, a group by "G" and its type, a
// word node "W", every other node by its text; children in parentheses.
std::string Shape(const CNodeRef& node) {
  std::string text;
  if (dynamic_cast<CProbe*>(node.GetNode()) != nullptr)
    text = ProbeOf(node).m_name;
  else if (node.GetClassId() == kClassGroupNode)
    text = (g_plainGroups ? "" : "G") + std::to_string(node.GetType());
  else if (node.GetClassId() == kClassWordNode)
    text = "W";
  else if (node.GetClassId() == kClassAuxNode)
    text = "Aux";
  else
    text = node.GetText().GetText();
  if (node.GetChildCount() == 0)
    return text;
  text += "(";
  for (CNodeRef child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling())
    text += (child.IsSameNode(node.GetFirstChild()) ? "" : " ") + Shape(child);
  return text + ")";
}

// A grammar and a lexicon that record the intrinsics' calls.
class CRecordingGrammar : public CLanguageGrammar {
public:
  CRecordingGrammar() : CLanguageGrammar(kLanguageSpanish) {}
  void BuildVerbGroup(const CNodeRef& verb, const CNodeRef& second, CLexiconRef* target,
                      CLexiconRef* source) override {
    g_calls.push_back("verb " + Shape(verb) + " " + Shape(second).substr(0, 4) + " " +
                      std::to_string(target->GetLanguage()) + " " +
                      std::to_string(source->GetLanguage()));
  }
};

class CRecordingLexicon : public CLexicon {
public:
  explicit CRecordingLexicon(int32_t language)
      : CLexicon(language, language == kLanguageSpanish ? kLanguageEnglish : kLanguageSpanish),
        m_grammar(NewObject<CRecordingGrammar>()) {}
  CWordRef LookupWord(const CPoolString& word, bool, CDefEntryListRef*) override {
    g_calls.push_back(std::string("lookup ") + word.GetText() + " " + std::to_string(m_language));
    CWordRef found;
    found.SetLiteral(word, 1, false, word, m_otherLanguage, m_language);
    return found;
  }
  void InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* target,
                   CLexiconRef* source) override {
    g_calls.push_back("inflect " + Shape(word) + " " + Shape(second).substr(0, 4) + " " +
                      std::to_string(target->GetLanguage()) + " " +
                      std::to_string(source->GetLanguage()));
  }
  const CLanguageGrammarRef& GetGrammar() const override { return m_grammar; }

private:
  CLanguageGrammarRef m_grammar;
};

// A store of images with keyed lists.
class CKeyedStore : public CMemoryRuleStore {
public:
  std::map<std::string, std::vector<CKeyedRuleEntry>> lists;
  CKeyedRuleList GetKeyedRules(const CPoolString& key) override {
    CKeyedRuleList list;
    for (const CKeyedRuleEntry& entry : lists[key.GetText()])
      (void)list.Append(entry);
    return list;
  }
};

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.push_back(text);
}

using Strings = std::vector<std::string>;

class RuleActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_sets.clear();
    g_calls.clear();
    g_collectSides.clear();
    g_messages.clear();
    m_previousHandler = SetMessageHandler(Collect);
    root = NewRootNode();
    for (const char* name : {"S", "A", "B", "E"})
      root.AppendChild(Probe(name, name[0] == 'S' ? kNodeStart : name[0] == 'E' ? kNodeEnd
                                                                               : kNodeWord));
    // A holds a1 and a2, a2 holds x.
    CNodeRef a = root.GetChild(2);
    a.AppendChild(Probe("a1"));
    a.AppendChild(Probe("a2"));
    a.GetChild(2).AppendChild(Probe("x"));
  }
  void TearDown() override { SetMessageHandler(m_previousHandler); }

  bool Run(const char* name = "main") {
    machine = CRuleMachineRef::Create(CLexiconRef(NewObject<CRecordingLexicon>(kLanguageEnglish)),
                                      CLexiconRef(NewObject<CRecordingLexicon>(targetLanguage)),
                                      &context, &cache, &keyed);
    machine->SetLookupList(lookups);
    return machine.RunRuleset(&store, CPoolString(name), root, false);
  }
  void Put(const char* name, CRuleAssembler& code, uint8_t kind = kKindProcedure) {
    ASSERT_TRUE(code.Emit(kOpReturn));
    const CBlockDyn image = code.Image(kind, name);
    ASSERT_FALSE(image.IsEmpty()) << name;
    store.Put(name, image);
  }
  int32_t Error() const { return machine->GetError(); }

  CKeyedStore store;
  CRulesetCache cache;
  CKeyedRuleCache keyed;
  CContextRef context;
  CNodeRef root;
  CRuleMachineRef machine;
  CLookupListRef lookups;
  int32_t targetLanguage = kLanguageSpanish;

private:
  MessageHandler m_previousHandler = nullptr;
};

// Emits one instruction; a failed emit is an error of the test itself.
#define EMIT(code, ...) ASSERT_TRUE((code).Emit(__VA_ARGS__))

}  // namespace

// --- Tree actions ---

TEST_F(RuleActionsTest, RulesBuildATargetTreeOfGroupsMovesWordsAndReferences) {
  // The action cursor of a plain procedure stands on the last child, E.
  CRuleAssembler main;
  EMIT(main, kOpAscendToParent);                    // on the root
  EMIT(main, kOpSetNodeRack, {P({1, 3}), B(1)});    // B out
  EMIT(main, kOpSetNodeRack, {P({1, 2}), B(0)});    // A out
  EMIT(main, kOpDescendInto);                       // on S
  EMIT(main, kOpAddGroup, {W(kPhraseNounPhrase)});  // after S
  EMIT(main, kOpDescendInto);                       // inside the new group
  EMIT(main, kOpMoveNode, {B(1)});
  EMIT(main, kOpMoveNode, {B(0)});
  EMIT(main, kOpPushConstant, {W(main.Str("casa"))});
  EMIT(main, kOpAddTargetWord, {W(1)});
  EMIT(main, kOpPushConstant, {W(main.Str("!"))});
  EMIT(main, kOpAddStringNode);
  EMIT(main, kOpAscendToParent);  // on the group
  EMIT(main, kOpSetPrimaryRef, {B(1)});
  EMIT(main, kOpAddReference, {B(0)});
  EMIT(main, kOpAddAuxNode, {B(1), B(3)});  // behind the group
  Put("main", main);

  EXPECT_FALSE(Run());
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Shape(root), "(S G100(B A(a1 a2(x)) W !) Aux E)");
  const CNodeRef group = root.GetChild(2);
  EXPECT_TRUE(group.GetPrimaryRef().IsSameNode(group.GetFirstChild()));
  // The target word was looked up in the target lexicon (Spanish).
  EXPECT_EQ(g_calls, (Strings{"lookup casa 1001"}));
  // The auxiliary node refers to rack slot 1 (B) and has kind 3.
  const CNodeRef aux = root.GetChild(3);
  EXPECT_EQ(static_cast<CAuxNode*>(aux.GetNode())->m_kind, 3);
  EXPECT_TRUE(aux.GetAuxTarget().IsSameNode(group.GetFirstChild()));
}

TEST_F(RuleActionsTest, DeleteStepsBackSoANewNodeTakesThePlaceOfTheDeletedOne) {
  CRuleAssembler main;
  EMIT(main, kOpDelete);  // E; the cursor steps back onto B
  EMIT(main, kOpAddGroup, {W(kPhraseNounPhrase)});
  EMIT(main, kOpAscendToParent);
  EMIT(main, kOpDescendInto);                  // S
  EMIT(main, kOpSetNodeRack, {P({3}), B(5)});  // B, the third from S
  EMIT(main, kOpDelete);                       // S; the cursor goes inside the root
  EMIT(main, kOpMoveNode, {B(5)});             // B becomes the first child
  Put("main", main);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Shape(root), "(B A(a1 a2(x)) G100)");
}

TEST_F(RuleActionsTest, DefAllGroupThenMoveAllGroupMovesTheNodesInTheirOrder) {
  CRuleAssembler main;
  EMIT(main, kOpAscendToParent);
  EMIT(main, kOpDefAllGroup, {P({1, 2, 1}), B(0)});  // a1, then a2
  EMIT(main, kOpDescendInto);                        // S
  EMIT(main, kOpMoveAllGroup, {B(0)});
  EMIT(main, kOpPushConstant, {W(main.Str("after"))});
  EMIT(main, kOpAddStringNode);  // behind the last one moved
  Put("main", main);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Shape(root), "(S a1 a2(x) after A B E)");
}

TEST_F(RuleActionsTest, DefAllGroupTakesAtMostThirtyTwoNodes) {
  std::string all, rest;
  for (int i = 1; i <= 40; ++i)
    (i <= 32 ? all : rest) += " w" + std::to_string(i);
  all += rest;
  struct Case {
    bool moveBack;
    std::string shape;
  };
  for (const Case& c : {Case{false, "(S" + rest + " E)"}, Case{true, "(S" + all + " E)"}}) {
    root = NewRootNode();
    root.AppendChild(Probe("S", kNodeStart));
    for (int i = 1; i <= 40; ++i)
      root.AppendChild(Probe(("w" + std::to_string(i)).c_str()));
    root.AppendChild(Probe("E", kNodeEnd));
    CRuleAssembler main;
    EMIT(main, kOpAscendToParent);
    EMIT(main, kOpDefAllGroup, {P({1, 2}), B(0)});
    EMIT(main, kOpDescendInto);
    if (c.moveBack) {
      EMIT(main, kOpMoveAllGroup, {B(0)});
    }
    Put("main", main);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Error(), 0);
    // The group list holds w1 to w32 (E stays, after w33 to w40).
    EXPECT_EQ(Shape(root), c.shape) << c.moveBack;
    machine.Release();
  }
}

TEST_F(RuleActionsTest, SetNodeRefAttrStoresTheRackNodeNumber) {
  CRuleAssembler main;
  EMIT(main, kOpSetNodeRefAttr, {B(9), W(0), W(28)});
  EMIT(main, kOpSetNodeRefAttr, {B(9), W(0), W(29)});
  Put("main", main);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Error(), 0);
  ASSERT_EQ(g_sets.size(), 2u);
  EXPECT_EQ(g_sets[0].node + g_sets[0].value + "/" + g_sets[1].value, "E1/2");
}

TEST_F(RuleActionsTest, BadOperandsStopWithTheBadOpcodeErrorAndLeaveTheTreeWhole) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, std::vector<SAsmOperand>>> code;
  };
  const Case cases[] = {
      {"MoveNode slot 32", {{kOpMoveNode, {B(32)}}}},
      {"SetNodeRack slot 40", {{kOpSetNodeRack, {P({1}), B(40)}}}},
      {"AddReference slot 200", {{kOpAddReference, {B(200)}}}},
      {"SetPrimaryRef slot 255", {{kOpSetPrimaryRef, {B(255)}}}},
      {"RemoveRef slot 32", {{kOpRemoveRef, {B(32)}}}},
      {"RemoveAllRef slot 32", {{kOpRemoveAllRef, {B(32), B(0)}}}},
      {"AddAuxNode slot 32", {{kOpAddAuxNode, {B(32), B(1)}}}},
      {"SetNodeRefAttr slot 32", {{kOpSetNodeRefAttr, {B(32), W(0), W(28)}}}},
      {"AddTargetWord without value", {{kOpAddTargetWord, {W(1)}}}},
      {"AddSourceWord without value", {{kOpAddSourceWord, {W(1)}}}},
      {"AddStringNode without value", {{kOpAddStringNode, {}}}},
      {"CD_ChangeWord without value", {{kOpCD_ChangeWord, {W(0)}}}},
      {"CD_CombineParticle without value", {{kOpCD_CombineParticle, {W(0)}}}},
      // A back in its place, then moved below its own child a1.
      {"MoveNode under itself",
       {{kOpAscendToParent, {}},
        {kOpSetNodeRack, {P({1, 2}), B(0)}},
        {kOpDescendInto, {}},
        {kOpMoveNode, {B(0)}},
        {kOpDescendInto, {}},
        {kOpMoveNode, {B(0)}}}},
      // A back in its place, then as the first child of its child a1.
      {"MoveNode into its own child",
       {{kOpAscendToParent, {}},
        {kOpSetNodeRack, {P({1, 2}), B(0)}},
        {kOpDescendInto, {}},
        {kOpMoveNode, {B(0)}},
        {kOpDescendInto, {}},
        {kOpDescendInto, {}},
        {kOpMoveNode, {B(0)}}}},
      // The group moved back, then again into E, one of its own.
      {"MoveAllGroup into a member",
       {{kOpAscendToParent, {}},
        {kOpDefAllGroup, {P({1, 2}), B(0)}},
        {kOpDescendInto, {}},
        {kOpMoveAllGroup, {B(0)}},
        {kOpDescendInto, {}},
        {kOpMoveAllGroup, {B(0)}}}},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string before = Shape(root);
    CRuleAssembler main;
    for (const auto& [opcode, operands] : c.code)
      ASSERT_TRUE(main.Emit(opcode, operands)) << c.what;
    // Must not run: marks the value of node E.
    ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Str("ran on"))}));
    ASSERT_TRUE(main.Emit(kOpSetSynthAttr, {W(0), W(1)}));
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), kerr::kBadOpcode) << c.what;
    EXPECT_EQ(Shape(root), before) << c.what;
    EXPECT_TRUE(g_sets.empty()) << c.what;
    machine.Release();
  }
}

// --- Keyed rules ---

namespace {

// A ruleset that marks the node it acts on (E for a plain procedure) with
// its own name.
void PutMark(CMemoryRuleStore& store, const char* name) {
  CRuleAssembler code;
  ASSERT_TRUE(code.Emit(kOpPushConstant, {W(code.Str(name))}));
  ASSERT_TRUE(code.Emit(kOpSetSynthAttr, {W(0), W(1)}));
  ASSERT_TRUE(code.Emit(kOpReturn));
  store.Put(name, code.Image(kKindProcedure, name));
}

Strings Marks() {
  Strings marks;
  for (const SSet& set : g_sets)
    marks.push_back(set.value);
  return marks;
}

}  // namespace

TEST_F(RuleActionsTest, KeyedRulesRunOncePerKeyInReverseOrderOfCollection) {
  ProbeOf(root.GetChild(2)).keys = {"house"};
  ProbeOf(root.GetChild(3)).keys = {"garden", "house"};
  store.lists["house"] = {{CPoolString("r1"), 2}, {CPoolString("r2"), 2}, {CPoolString("x"), 3}};
  store.lists["garden"] = {{CPoolString("r2"), 2}, {CPoolString("r3"), 2}};
  for (const char* name : {"r1", "r2", "r3", "x", "after"})
    PutMark(store, name);

  struct Case {
    int32_t stage;
    Strings marks;
    int32_t side;
  };
  const Case cases[] = {
      // Keys in tree order: house, garden; rules r1, r2, r3 (r2 once),
      // run last-built first.
      {2, {"r3", "r2", "r1", "after"}, kSideSource},
      {3, {"x", "after"}, kSideSource},
      // No word has rules for the stage: nothing runs, the caller goes on.
      {1, {"after"}, kSideSource},
      // The final stage collects the keys on the target side.
      {4, {"after"}, kSideTarget},
  };
  for (const Case& c : cases) {
    g_sets.clear();
    g_collectSides.clear();
    CRuleAssembler main;
    EMIT(main, kOpCallKeyedRules, {W(c.stage)});
    EMIT(main, kOpPushConstant, {W(main.Str("after"))});
    EMIT(main, kOpSetSynthAttr, {W(0), W(1)});
    Put("main", main);
    EXPECT_FALSE(Run()) << c.stage;
    EXPECT_EQ(Error(), 0) << c.stage;
    EXPECT_EQ(Marks(), c.marks) << c.stage;
    ASSERT_FALSE(g_collectSides.empty());
    EXPECT_EQ(g_collectSides.front(), c.side) << c.stage;
    EXPECT_STREQ(machine->GetRulesetName().GetText(), "main");
  }
}

TEST_F(RuleActionsTest, AKeyedFrameThatCannotBeBuiltEndsTheRunWithTheFirstFailure) {
  ProbeOf(root.GetChild(2)).keys = {"house"};
  PutMark(store, "r1");
  // A rule of a kind no frame serves.
  CRuleAssembler odd;
  ASSERT_TRUE(odd.Emit(kOpReturn));
  store.Put("odd", odd.Image(11, "odd"));
  struct Case {
    Strings rules;
    int32_t error;
    Strings messages;
  };
  const Case cases[] = {
      {{"r1", "missing"}, kerr::kNoRuleset, {"Ruleset not found: missing"}},
      {{"odd", "missing"}, kerr::kNoFrame, {"not supported yet!", "Ruleset not found: missing"}},
      {{"missing", "odd"}, kerr::kNoRuleset, {"Ruleset not found: missing", "not supported yet!"}},
  };
  for (const Case& c : cases) {
    g_sets.clear();
    g_messages.clear();
    store.lists["house"].clear();
    for (const std::string& rule : c.rules)
      store.lists["house"].push_back({CPoolString(rule.c_str()), 2});
    CRuleAssembler main;
    EMIT(main, kOpCallKeyedRules, {W(2)});
    EMIT(main, kOpPushConstant, {W(main.Str("after"))});
    EMIT(main, kOpSetSynthAttr, {W(0), W(1)});
    Put("main", main);
    EXPECT_FALSE(Run()) << c.rules[0];
    EXPECT_EQ(Error(), c.error) << c.rules[0];
    EXPECT_TRUE(Marks().empty()) << c.rules[0];
    EXPECT_EQ(g_messages, c.messages) << c.rules[0];
  }
}

// --- Intrinsics ---

TEST_F(RuleActionsTest, InflectionIntrinsicsApplyTheContextItemAndCallTheTargetLanguage) {
  // E's supplement id 2 names context item 1: tense 1030 and case 1041
  // marked, number 1016 not.
  CLexItemRef item;
  item.SetCode(5, 1030, true);
  item.SetCode(6, 1016, false);
  item.SetCode(8, 1041, true);
  context.SetItem(1, item);
  ProbeOf(root.GetLastChild()).m_values[45] = CRuleValue::FromInt(2);

  struct Case {
    int32_t code;
    Strings calls;
    size_t sets;
  };
  const Case cases[] = {
      {300, {"inflect E (S A 1001 1000"}, 2},
      {301, {"verb E (S A 1001 1000"}, 2},
      {299, {}, 0},
      {305, {}, 0},
  };
  for (const Case& c : cases) {
    g_sets.clear();
    g_calls.clear();
    CRuleAssembler main;
    EMIT(main, kOpCallIntrinsic, {W(c.code)});
    Put("main", main);
    EXPECT_FALSE(Run()) << c.code;
    EXPECT_EQ(Error(), 0) << c.code;
    EXPECT_EQ(g_calls, c.calls) << c.code;
    ASSERT_EQ(g_sets.size(), c.sets) << c.code;
    if (c.sets == 2) {
      // The marked codes, on the primary referent's target side.
      EXPECT_EQ(g_sets[0].code * 10000 + std::stoul(g_sets[0].value), 2u * 10000 + 1030);
      EXPECT_EQ(g_sets[1].code * 10000 + std::stoul(g_sets[1].value), 23u * 10000 + 1041);
      EXPECT_EQ(g_sets[0].selector, kSelectPrimary);
      EXPECT_EQ(g_sets[0].side, kSideTarget);
    }
  }
}

TEST_F(RuleActionsTest, AntecedentIntrinsicsRecordAndFindNounPhrases) {
  CProbe& noun = ProbeOf(root.GetLastChild());
  // Person, number, gender, humanness of the node E.
  auto setOwn = [&](int32_t person, int32_t number, int32_t gender, int32_t human) {
    noun.m_values[13] = CRuleValue::FromInt(person);
    noun.m_values[3] = CRuleValue::FromInt(number);
    noun.m_values[24] = CRuleValue::FromInt(gender);
    noun.m_values[46] = CRuleValue::FromInt(human);
  };
  auto antecedentValues = [] {
    std::string text;
    for (const SSet& set : g_sets)
      if (set.code >= 47 && set.code <= 50)
        text += (text.empty() ? "" : " ") + set.value;
    return text;
  };
  auto runIntrinsic = [&](int32_t code) {
    CRuleAssembler main;
    ASSERT_TRUE(main.Emit(kOpCallIntrinsic, {W(code)}));
    Put("main", main);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Error(), 0);
  };

  // Not a noun: the table stays empty.
  setOwn(1049, 1015, 1042, 1070);
  runIntrinsic(302);
  EXPECT_TRUE(machine->GetAntecedents().Find(CAgreementKey(1049, 1015, 1042, 1070)).IsEmpty());
  // No antecedent: the node's own values.
  g_sets.clear();
  runIntrinsic(303);
  EXPECT_EQ(antecedentValues(), "1049 1015 1042 1070");

  // A noun is recorded under its key.
  noun.m_pos = 1;
  runIntrinsic(302);
  const CNodeRef found = machine->GetAntecedents().Find(CAgreementKey(1049, 1015, 1042, 1070));
  EXPECT_TRUE(found.IsSameNode(root.GetLastChild()));
}

// --- Lexical phrase stage ---

namespace {

struct SPhrase {
  std::vector<std::string> items;  // "*word" marks the item
  uint8_t wordCount;
  uint8_t partOfSpeech = 7;
};

class CTestRecord : public CLookupRecord {
public:
  explicit CTestRecord(const SPhrase& phrase) : m_phrase(phrase) {
    m_word.SetLiteral(CPoolString("phrase"), phrase.partOfSpeech, false, CPoolString("frase"),
                      kLanguageEnglish, kLanguageSpanish);
  }
  uint8_t GetWordCount() const override { return m_phrase.wordCount; }
  void Restart() override { m_at = -1; }
  bool Next() override { return ++m_at < static_cast<int32_t>(m_phrase.items.size()); }
  CPoolString GetItem() const override {
    const std::string& item = m_phrase.items[static_cast<size_t>(m_at)];
    return CPoolString(item[0] == '*' ? item.c_str() + 1 : item.c_str());
  }
  bool IsItemMarked() const override { return m_phrase.items[static_cast<size_t>(m_at)][0] == '*'; }
  CWordRef GetWord() const override { return m_word; }

private:
  SPhrase m_phrase;
  int32_t m_at = -1;
  CWordRef m_word;
};

class CTestLookupList : public CLookupList {
public:
  explicit CTestLookupList(const std::vector<SPhrase>& phrases) {
    for (const SPhrase& phrase : phrases)
      m_records.emplace_back(phrase);
  }
  uint32_t GetCount() const override { return static_cast<uint32_t>(m_records.size()); }
  CLookupRecord* GetRecord(uint32_t i) override { return i < m_records.size() ? &m_records[i] : nullptr; }

private:
  std::vector<CTestRecord> m_records;
};

}  // namespace

TEST_F(RuleActionsTest, ThePhraseStageMergesTheLongestMatchingPhraseIntoOneWordNode) {
  struct SWord {
    const char* name;
    const char* contraction = nullptr;
    bool prevent = false;
    int32_t type = kNodeWord;
    const char* literal = nullptr;
  };
  struct Case {
    const char* what;
    std::vector<SWord> words;  // between S and E
    std::vector<SPhrase> phrases;
    std::string shape;
    std::string literal;  // LiteralWord of the new node
  };
  const Case cases[] = {
      {"three words", {{"in"}, {"front"}, {"of"}, {"me"}}, {{{"in", "front", "of"}, 3}},
       "(S W me E)", "in front of"},
      {"the longer phrase first",
       {{"in"}, {"front"}, {"of"}, {"me"}},
       {{{"in", "front"}, 2}, {{"in", "front", "of"}, 3}},
       "(S W me E)", "in front of"},
      {"a prevented word stops the longer phrase",
       {{"in"}, {"front"}, {"of", nullptr, true}, {"me"}},
       {{{"in", "front", "of"}, 3}, {{"in", "front"}, 2}},
       "(S W of me E)", "in front"},
      {"a phrase at the end needs the end node behind it",
       {{"in"}, {"front"}},
       {{{"in", "front"}, 2}},
       "(S W E)", "in front"},
      {"a record with too few items ends the stage",
       {{"in"}, {"front"}, {"of"}},
       {{{"in", "front"}, 3}, {{"in", "front"}, 2}},
       "(S in front of E)", ""},
      {"an unmarked upper-case item does not match the word text",
       {{"In"}, {"front"}},
       {{{"In", "front"}, 2}},
       "(S In front E)", ""},
      {"an upper-case item matches through the literal word",
       {{"In", nullptr, false, kNodeWord, "In"}, {"front"}},
       {{{"In", "front"}, 2}},
       "(S W E)", "In front"},
      {"a marked item matches the word text with its first letter lowered",
       {{"in"}, {"front"}},
       {{{"*In", "front"}, 2}},
       "(S W E)", "in front"},
      {"a punctuation text is an item",
       {{"etc"}, {".", nullptr, false, kNodePunct}},
       {{{"etc", "."}, 2}},
       "(S W E)", "etc ."},
      {"the nodes of one contraction are one item",
       {{"de", "del"}, {"el", "del"}, {"modo"}},
       {{{"del", "modo"}, 2}},
       "(S W E)", "de modo"},
      {"no phrase of two or more words",
       {{"in"}, {"front"}},
       {{{"in"}, 1}},
       "(S in front E)", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    root = NewRootNode();
    root.AppendChild(Probe("S", kNodeStart));
    for (const SWord& w : c.words) {
      CNodeRef node = Probe(w.name, w.type);
      CProbe& probe = ProbeOf(node);
      if (w.literal == nullptr && w.type == kNodeWord && w.name[0] >= 'A' && w.name[0] <= 'Z')
        probe.m_values[61] = CRuleValue();
      if (w.contraction != nullptr)
        probe.m_values[65] = CRuleValue::FromString(CPoolString(w.contraction));
      if (w.prevent)
        probe.m_values[51] = CRuleValue::FromInt(1008);
      root.AppendChild(node);
    }
    root.AppendChild(Probe("E", kNodeEnd));
    lookups = CLookupListRef(NewObject<CTestLookupList>(c.phrases));
    CRuleAssembler main;
    ASSERT_TRUE(main.Emit(kOpCallKeyedRules, {W(6)}));
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Shape(root), c.shape) << c.what;
    if (!c.literal.empty()) {
      CNodeRef made;
      for (CNodeRef n = root.GetFirstChild(); !n.IsEmpty(); n.MoveToNextSibling())
        if (n.GetClassId() == kClassWordNode)
          made = n;
      ASSERT_FALSE(made.IsEmpty()) << c.what;
      EXPECT_STREQ(made.GetSynthAttr(CNodePath(), 61).ToString().GetText(), c.literal.c_str())
          << c.what;
      EXPECT_EQ(made.GetSynthAttr(CNodePath(), 66).ToInt(), 1008) << c.what;
    }
    machine.Release();
    lookups.Release();
  }
}

// --- Verb frames ---

namespace {

// A group of the phrase type over the children; the first child is its
// primary reference; an object type (when not -1) is set on the group.
CNodeRef G(int32_t type, std::vector<CNodeRef> children, int32_t objectType = -1) {
  CNodeRef group = NewGroupNode(type, children.empty() ? CNodeRef() : children[0]);
  for (const CNodeRef& child : children)
    group.AppendChild(child);
  if (objectType >= 0)
    group.SetSynthAttr(CNodePath(), 32, CRuleValue::FromInt(objectType));
  return group;
}

struct SOp {
  uint8_t opcode;
  std::vector<SAsmOperand> operands;
};

}  // namespace

class VerbFrameTest : public RuleActionsTest {
protected:
  void TearDown() override {
    g_plainGroups = false;
    RuleActionsTest::TearDown();
  }
  // root: S, then the clause "he look after kids":
  //   107(110[1075](100(he)) 109(108(look) 110[0](114(150(after) 100(kids)))))
  void SetUp() override {
    RuleActionsTest::SetUp();
    g_plainGroups = true;
    he = Probe("he");
    look = Probe("look", kNodeWord, 3);
    root = NewRootNode();
    root.AppendChild(Probe("S", kNodeStart));
    // A verb bar that answers the verb's tests itself, or a group over it.
    verbBar = probeVerb ? Probe("look", kPhraseVerbBar, 3) : G(kPhraseVerbBar, {look});
    if (probeVerb)
      ProbeOf(verbBar).m_values[0] = CRuleValue::FromString(CPoolString("look"));
    root.AppendChild(G(kPhraseStatement,
                       {G(kPhraseObject, {G(kPhraseNounPhrase, {he})}, kSxSubject),
                        G(kPhraseVerbPhrase,
                          {verbBar, G(kPhraseObject,
                                      {G(kPhrasePrepositionPhrase,
                                         {G(kPhrasePrepositionBar, {Probe("after", kNodeWord, 6)}),
                                          G(kPhraseNounPhrase, {Probe("kids", kNodeWord, 1)})})},
                                      0)})}));
  }

  std::string Answers() const {
    std::string text;
    for (int32_t g = 20; !root.GetGlobal(g).IsNull(); ++g)
      text += std::to_string(root.GetGlobal(g).ToInt());
    return text;
  }

  CNodeRef he, look, verbBar;
  bool probeVerb = false;
};

TEST_F(VerbFrameTest, FrameOpcodesMatchAndRebuildTheComplements) {
  // Value operands are pool numbers of this table, the same in every
  // program (the assembler numbers values in the order it meets them).
  struct Case {
    const char* what;
    std::vector<SOp> ops;  // value operands: W(pool number) filled below
    std::string answers;
    std::string shape;
    bool passive = false;
    bool probeVerb = false;
  };
  const std::string clause = "107(110(100(he)) 109(108(look) 110(114(150(after) 100(kids)))))";
  // Pool numbers: 1 INT 1051, 2 STR after, 3 STR look, 4 STR see, 5 INT 1075,
  // 6 STR before, 7 STR x.
  const Case cases[] = {
      {"an active clause's prepositional object is no direct object",
       {{kOpObj, {W(1)}}}, "0", clause},
      {"with the particle rule it is: the verb's particle",
       {{kOpMatchParticleObject, {W(1)}}}, "1", clause},
      {"DeleteParticle turns it into a direct object over its noun phrase",
       {{kOpDeleteParticle, {}}, {kOpObj, {W(1)}}, {kOpParticle, {W(2)}}},
       "10", "107(110(100(he)) 109(108(look) 110(100(kids))))"},
      {"a preposition text finds the prepositional object; the cursor moves there",
       {{kOpObj, {W(2)}}, {kOpPushConstant, {W(7)}}, {kOpAddStringNode, {}}},
       "1", "107(110(100(he)) 109(108(look) 110(114(150(after) 100(kids))) x))"},
      {"the verb's particle by its text",
       {{kOpParticle, {W(2)}}, {kOpParticle, {W(6)}}}, "10", clause},
      {"the verb by its word", {{kOpMatchVerb, {W(3)}}, {kOpMatchVerb, {W(4)}}}, "10",
       "107(110(100(he)) 109(look 110(114(150(after) 100(kids)))))", false, true},
      {"GotoVerb moves the cursor to the verb's word",
       {{kOpGotoVerb, {}}, {kOpPushConstant, {W(7)}}, {kOpAddStringNode, {}}},
       "", "107(110(100(he)) 109(108(look x) 110(114(150(after) 100(kids)))))"},
      {"DeleteObject removes the subject",
       {{kOpDeleteObject, {W(5)}}}, "", "107(109(108(look) 110(114(150(after) 100(kids)))))"},
      {"a passive clause's direct object is its subject",
       {{kOpObj, {W(1)}}, {kOpPushConstant, {W(7)}}, {kOpAddStringNode, {}}},
       "1", "107(110(100(he)) x 109(108(look) 110(114(150(after) 100(kids)))))", true},
      {"in a passive clause the prepositional object is no particle",
       {{kOpMatchParticleObject, {W(5)}}, {kOpParticle, {W(2)}}}, "10", clause, true},
  };
  for (const Case& c : cases) {
    probeVerb = c.probeVerb;
    SetUp();
    if (c.passive)
      verbBar.SetSynthAttr(CNodePath(), 8, CRuleValue::FromInt(1011));
    CRuleAssembler main;
    ASSERT_EQ(main.Int(1051), 1);
    main.Str("after");
    main.Str("look");
    main.Str("see");
    main.Int(1075);
    main.Str("before");
    main.Str("x");
    ASSERT_TRUE(main.Emit(kOpInitFrame));
    int32_t global = 20;
    for (const SOp& op : c.ops) {
      ASSERT_TRUE(main.Emit(op.opcode, op.operands)) << c.what;
      const uint8_t o = op.opcode;
      if (o == kOpObj || o == kOpMatchParticleObject || o == kOpMatchVerb || o == kOpParticle) {
        ASSERT_TRUE(main.Emit(kOpSetGlobal, {W(global++)}));
      }
    }
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Answers(), c.answers) << c.what;
    EXPECT_EQ(Shape(root.GetLastChild()), c.shape) << c.what;
    machine.Release();
  }
}

TEST_F(VerbFrameTest, WithoutAFrameTestsPushZeroAndActionsOnlyTakeTheirValues) {
  const std::string before = Shape(root);
  CRuleAssembler main;
  const int32_t direct = main.Int(kSxDirect);
  const int32_t text = main.Str("after");
  // No InitFrame: every opcode runs without a frame.
  for (uint8_t test : {kOpObj, kOpMatchParticleObject, kOpMatchVerb, kOpParticle, kOpAdv}) {
    ASSERT_TRUE(main.Emit(test, {W(test == kOpObj || test == kOpMatchParticleObject ? direct : text)}));
    ASSERT_TRUE(main.Emit(kOpSetGlobal, {W(20 + test - kOpMake)}));
  }
  // Make, MakeAdverb take one value, AddObj two: the stack ends empty.
  for (uint8_t action : {kOpMake, kOpMakeAdverb}) {
    ASSERT_TRUE(main.Emit(kOpPushConstant, {W(text)}));
    ASSERT_TRUE(main.Emit(action, {W(direct)}));
  }
  ASSERT_TRUE(main.Emit(kOpPushConstant, {W(text)}));
  ASSERT_TRUE(main.Emit(kOpPushConstant, {W(text)}));
  ASSERT_TRUE(main.Emit(kOpAddObj, {W(direct)}));
  for (uint8_t action : {kOpChangeVerb, kOpDeleteObject, kOpAddParticle})
    ASSERT_TRUE(main.Emit(action, {W(text)}));
  ASSERT_TRUE(main.Emit(kOpDeleteParticle));
  ASSERT_TRUE(main.Emit(kOpGotoVerb));
  ASSERT_TRUE(main.Emit(kOpFinishFrameRule));
  Put("main", main);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(Shape(root), before);
  EXPECT_EQ(machine->GetTopFrame()->GetDepth(), 0u);
  for (int32_t g = 20; g < 20 + kOpAdv - kOpMake + 1; ++g)
    EXPECT_TRUE(root.GetGlobal(g).IsNull() || root.GetGlobal(g).ToInt() == 0) << g;
  EXPECT_EQ(root.GetGlobal(20 + kOpObj - kOpMake).ToInt(), 0);
  EXPECT_EQ(root.GetGlobal(20 + kOpObj - kOpMake).GetKind(), kValueInt);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(VerbFrameTest, AStatementThatCannotBeFramedGivesNoFrame) {
  struct Case {
    const char* what;
    CNodeRef statement;
  };
  const Case cases[] = {
      {"no statement", G(kPhraseNounPhrase, {Probe("n")})},
      {"no verb phrase", G(kPhraseStatement, {G(kPhraseVerbBar, {Probe("v")})})},
      {"a verb phrase inside the verb phrase",
       G(kPhraseStatement,
         {G(kPhraseVerbPhrase, {G(kPhraseVerbBar, {Probe("v")}),
                                G(kPhraseVerbPhrase, {G(kPhraseVerbBar, {Probe("w")})})})})},
  };
  CLexiconRef source(NewObject<CRecordingLexicon>(kLanguageEnglish));
  for (const Case& c : cases) {
    const CVerbFrame frame(c.statement, &source, &source);
    EXPECT_EQ(frame.GetStatus(), 1) << c.what;
  }
  const CVerbFrame framed(root.GetLastChild(), &source, &source);
  EXPECT_EQ(framed.GetStatus(), 0);
  ASSERT_EQ(framed.GetElementCount(), 2u);
  EXPECT_EQ(framed.GetElement(0).kind * 10000 + framed.GetElement(0).code, 200 * 10000 + 1075);
  EXPECT_EQ(framed.GetElement(1).kind, kElementPrepositional);
  EXPECT_STREQ(framed.GetElement(1).name.GetText(), "after");
  EXPECT_TRUE(framed.HasVerbParticle());
  EXPECT_EQ(framed.GetVerbParticle(), 1);
}

TEST_F(VerbFrameTest, AddObjPlacesNewObjectsAndPicksTheReflexive) {
  struct Case {
    const char* what;
    int32_t code;
    const char* preposition;  // "" for none
    const char* determiner;
    const char* head;
    std::string shape;
    Strings lookups;
    bool englishTarget = false;
  };
  const std::string rest = "110(114(150(after) 100(kids)))";
  const Case cases[] = {
      {"a direct object goes behind the verb", kSxDirect, "", "the", "ball",
       "107(110(100(he)) 109(108(look) 110(100(101(W) 102(W))) " + rest + "))",
       {"lookup ball 1001", "lookup the 1001"}},
      {"a subject goes before the verb phrase", kSxSubject, "", "", "ella",
       "107(110(100(he)) 110(100(102(W))) 109(108(look) " + rest + "))", {"lookup ella 1001"}},
      {"a prepositional complement of code 0 ends the verb phrase", 0, "at", "", "noon",
       "107(110(100(he)) 109(108(look) " + rest + " 110(114(150(W) 100(102(W))))))",
       {"lookup noon 1001", "lookup at 1001"}},
      {"a particle is its head word alone", kSxParticle, "", "", "up",
       "107(110(100(he)) 109(108(look) 110(W) " + rest + "))", {"lookup up 1001"}},
      {"an unknown code makes no object", 1234, "", "", "x",
       "107(110(100(he)) 109(108(look) " + rest + "))", {"lookup x 1001"}},
      {"oneself for a third-person feminine subject", kSxDirect, "", "", "oneself",
       "107(110(100(he)) 109(108(look) 110(100(102(W))) " + rest + "))",
       {"lookup herself 1000"}, true},
  };
  for (const Case& c : cases) {
    targetLanguage = c.englishTarget ? kLanguageEnglish : kLanguageSpanish;
    SetUp();
    CProbe& subject = ProbeOf(he);
    subject.m_values[13] = CRuleValue::FromInt(1049);
    subject.m_values[3] = CRuleValue::FromInt(1015);
    subject.m_values[24] = CRuleValue::FromInt(1042);
    // The operand is the code (INT) or, for code 0, the preposition (STR).
    CRuleAssembler main;
    const int32_t operand =
        c.preposition[0] != '\0' ? main.Str(c.preposition) : main.Int(c.code);
    ASSERT_TRUE(main.Emit(kOpInitFrame));
    ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Str(c.determiner))}));
    ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Str(c.head))}));
    ASSERT_TRUE(main.Emit(kOpAddObj, {W(operand)}));
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Shape(root.GetLastChild()), c.shape) << c.what;
    EXPECT_EQ(g_calls, c.lookups) << c.what;
    machine.Release();
  }
  targetLanguage = kLanguageSpanish;
}

TEST_F(VerbFrameTest, BadFrameOperandsStopWithTheBadOpcodeErrorAndLeaveTheTreeWhole) {
  struct Case {
    const char* what;
    std::vector<SOp> ops;
  };
  const Case cases[] = {
      {"Obj with a value outside the pool", {{kOpObj, {W(99)}}}},
      {"DeleteObject with a value outside the pool", {{kOpDeleteObject, {W(-1)}}}},
      {"AddParticle with a value outside the pool", {{kOpAddParticle, {W(50)}}}},
      {"Make without a value", {{kOpMake, {W(1)}}}},
      {"MakeAdverb without a value", {{kOpMakeAdverb, {W(1)}}}},
      {"AddObj with one value", {{kOpPushConstant, {W(1)}}, {kOpAddObj, {W(1)}}}},
      {"Obj on a full stack",
       {{kOpPushConstant, {W(1)}},
        {kOpPushConstant, {W(1)}},
        {kOpPushConstant, {W(1)}},
        {kOpPushConstant, {W(1)}},
        {kOpPushConstant, {W(1)}},
        {kOpObj, {W(1)}}}},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string before = Shape(root);
    CRuleAssembler main;
    ASSERT_EQ(main.Int(kSxSubject), 1);
    ASSERT_TRUE(main.Emit(kOpInitFrame));
    for (const SOp& op : c.ops)
      ASSERT_TRUE(main.Emit(op.opcode, op.operands)) << c.what;
    // Must not run: would delete the subject.
    ASSERT_TRUE(main.Emit(kOpDeleteObject, {W(1)}));
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), kerr::kBadOpcode) << c.what;
    EXPECT_EQ(Shape(root), before) << c.what;
    machine.Release();
  }
}

TEST_F(VerbFrameTest, ParticlesAndIndirectObjectsGoWhereTheVerbWantsThem) {
  CLexiconRef source(NewObject<CRecordingLexicon>(kLanguageEnglish));
  CLexiconRef target(NewObject<CRecordingLexicon>(kLanguageEnglish));
  // A verb bar that answers for itself, then a direct object.
  struct Case {
    const char* what;
    Strings named;    // the verb's named values
    int32_t objectPos;  // part of speech of the direct object's word
    std::string shape;
  };
  const Case cases[] = {
      {"not separable: right behind the verb", {}, 1, "107(109(v 110(150(W)) o))"},
      {"not separable, a pronoun object: behind the verb", {}, 14, "107(109(v 110(150(W)) o))"},
      {"separable, a noun object: before it", {"Separable"}, 1, "107(109(v 110(150(W)) o))"},
      {"separable, a pronoun object: after it", {"Separable"}, 14, "107(109(v o 110(150(W))))"},
      {"separable, a personal pronoun object: after it", {"Separable"}, 2,
       "107(109(v o 110(150(W))))"},
      {"always separated: after the object", {"Separable", "AlwaysSeparated"}, 1,
       "107(109(v o 110(150(W))))"},
  };
  for (const Case& c : cases) {
    CNodeRef verb = Probe("v", kPhraseVerbBar, 3);
    ProbeOf(verb).named = c.named;
    // The direct object answers for its word itself.
    CNodeRef object = Probe("o", kPhraseObject, c.objectPos);
    ProbeOf(object).m_values[32] = CRuleValue::FromInt(kSxDirect);
    const CNodeRef clause = G(kPhraseStatement, {G(kPhraseVerbPhrase, {verb, object})});
    CVerbFrame frame(clause, &source, &target);
    ASSERT_EQ(frame.GetStatus(), 0) << c.what;
    frame.AddParticle(CPoolString("up"));
    EXPECT_EQ(Shape(clause), c.shape) << c.what;
  }

  // An indirect object with a preposition goes behind the direct object,
  // one without before it.
  for (const bool withPreposition : {true, false}) {
    const CNodeRef clause = G(
        kPhraseStatement,
        {G(kPhraseVerbPhrase,
           {Probe("v", kPhraseVerbBar, 3), G(kPhraseObject, {Probe("o")}, kSxDirect)})});
    CVerbFrame frame(clause, &source, &target);
    frame.AddObject(kSxIndirect, CPoolString(withPreposition ? "to" : ""), CPoolString(),
                    CPoolString("her"));
    EXPECT_EQ(Shape(clause), withPreposition ? "107(109(v 110(o) 110(114(150(W) 100(102(W))))))"
                                             : "107(109(v 110(100(102(W))) 110(o)))");
  }

  // A first-person plural subject makes "oneself" "ourselves".
  g_calls.clear();
  CNodeRef we = Probe("we");
  ProbeOf(we).m_values[13] = CRuleValue::FromInt(1047);
  ProbeOf(we).m_values[3] = CRuleValue::FromInt(1016);
  const CNodeRef clause =
      G(kPhraseStatement, {G(kPhraseObject, {G(kPhraseNounPhrase, {we})}, kSxSubject),
                           G(kPhraseVerbPhrase, {Probe("v", kPhraseVerbBar, 3)})});
  CVerbFrame frame(clause, &source, &target);
  frame.AddObject(kSxDirect, CPoolString(), CPoolString(), CPoolString("oneself"));
  EXPECT_EQ(g_calls, (Strings{"lookup ourselves 1000"}));
  EXPECT_EQ(frame.GetCurrent(), 0);  // the subject match moved current
}

// --- Frame elements ---

TEST_F(VerbFrameTest, ElementsAreRecognisedByTheShapeBelowTheirNode) {
  struct Case {
    const char* what;
    CNodeRef node;
    int32_t status, code, kind;
    const char* name;
    bool relativized = false;
  };
  auto punct = [] { return Probe(",", kNodePunct); };
  const Case cases[] = {
      {"an empty node", CNodeRef(), 1, 0, 0, ""},
      {"a noun phrase object", G(kPhraseObject, {G(kPhraseNounPhrase, {Probe("n")})}, 1051), 0,
       1051, 200, ""},
      {"three preposition words",
       G(kPhraseObject,
         {G(kPhrasePrepositionPhrase,
            {G(kPhrasePrepositionBar, {Probe("in"), Probe("front"), Probe("of")}),
             G(kPhraseNounPhrase, {Probe("n")})})},
         1052),
       0, 1052, 201, "in front of"},
      {"an adjective phrase", G(kPhraseObject, {G(kPhraseAdjectivePhrase, {Probe("red")})}, 1077),
       0, 1077, 202, ""},
      {"a preposition phrase without noun phrase",
       G(kPhraseObject, {G(kPhrasePrepositionPhrase, {G(kPhrasePrepositionBar, {Probe("in")})})}),
       1, 0, 201, ""},
      {"a particle", G(kPhraseParticle, {G(kPhrasePrepositionBar, {Probe("up")})}, 1079), 0, 1079,
       203, "up"},
      {"an object of another shape", G(kPhraseObject, {Probe("w")}), 0, 0, 206, ""},
      {"another node type", G(kPhraseVerbBar, {Probe("w")}), 0, 0, 206, ""},
      {"a relativized antecedent, the code from its bar",
       G(kPhraseNounPhrase,
         {G(kPhraseNounPhrase, {Probe("man")}),
          G(kPhraseRelativeClause, {punct(), G(kPhraseRelativeBar, {Probe("who")}, 1075)}, 0)}),
       0, 1075, 204, "", true},
      {"a relativized antecedent with a preposition",
       G(kPhraseNounPhrase,
         {G(kPhraseNounPhrase, {Probe("man")}),
          G(kPhraseRelativeClause,
            {G(kPhraseRelativeBar, {G(kPhrasePrepositionBar, {Probe("with")})}, 1075)}, 1052)}),
       0, 1052, 204, "with", true},
      {"a noun phrase without relative clause",
       G(kPhraseNounPhrase, {G(kPhraseNounPhrase, {Probe("man")}), Probe("x")}), 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const CFrameElement element(c.node);
    EXPECT_EQ(element.status, c.status) << c.what;
    EXPECT_EQ(element.code, c.code) << c.what;
    EXPECT_EQ(element.kind, c.kind) << c.what;
    EXPECT_STREQ(element.name.GetText(), c.name) << c.what;
    EXPECT_EQ(element.relativized, c.relativized) << c.what;
  }
}

TEST_F(VerbFrameTest, ChangeKindRebuildsTheSubtreeAndCreationMakesNewComplements) {
  CLexiconRef source(NewObject<CRecordingLexicon>(kLanguageEnglish));
  CLexiconRef target(NewObject<CRecordingLexicon>(kLanguageSpanish));
  // 201 to 200: Object over the noun phrase, empty preposition.
  CNodeRef object = G(kPhraseObject, {G(kPhrasePrepositionPhrase,
                                        {G(kPhrasePrepositionBar, {Probe("after")}),
                                         G(kPhraseNounPhrase, {Probe("kids")})})},
                      1052);
  CFrameElement element(object);
  ASSERT_EQ(element.kind, kElementPrepositional);
  EXPECT_TRUE(element.ChangeKind(kSxDirect, kElementNounPhrase, CPoolString(), source, target));
  EXPECT_EQ(Shape(object), "110(100(kids))");
  EXPECT_EQ(object.GetSynthAttr(CNodePath(), 32).ToInt(), kSxDirect);
  EXPECT_TRUE(object.GetSynthAttr(CNodePath(), 33).ToString().IsEmpty());
  EXPECT_EQ(element.kind, kElementPrepositional);  // left to the caller

  // 200 to 201: a new preposition phrase around the noun phrase.
  object = G(kPhraseObject, {G(kPhraseNounPhrase, {Probe("kids")})}, 1051);
  CFrameElement plain(object);
  g_calls.clear();
  EXPECT_TRUE(plain.ChangeKind(1052, kElementPrepositional, CPoolString("para"), source, target));
  EXPECT_EQ(Shape(object), "110(114(150(W) 100(kids)))");
  EXPECT_EQ(g_calls, (Strings{"lookup para 1001"}));

  // 201 to 201: a bar whose first word is no preposition gets a new one.
  object = G(kPhraseObject, {G(kPhrasePrepositionPhrase,
                               {G(kPhrasePrepositionBar, {Probe("in", kNodeWord, 1), Probe("x")}),
                                G(kPhraseNounPhrase, {Probe("kids")})})});
  CFrameElement again(object);
  EXPECT_TRUE(again.ChangeKind(1052, kElementPrepositional, CPoolString("con"), source, target));
  EXPECT_EQ(Shape(object), "110(114(150(W) 100(kids)))");

  struct Create {
    const char* what;
    int32_t kind;
    const char* preposition;
    std::string shape;  // empty: no object
  };
  const Create creations[] = {
      {"a noun phrase", kElementNounPhrase, "", "110(100(102(W)))"},
      {"kind 201 without preposition: a plain noun phrase", kElementPrepositional, "",
       "110(100(102(W)))"},
      {"kind 201 with a preposition", kElementPrepositional, "a", "110(114(150(W) 100(102(W))))"},
      {"a particle", kElementParticle, "", "110(W)"},
      {"kind 206: no object", kElementOther, "", ""},
      {"a relativized kind: no object", kElementRelativized, "", ""},
  };
  for (const Create& c : creations) {
    g_messages.clear();
    const CFrameElement made(1051, c.kind, CPoolString(c.preposition), CPoolString(),
                             CPoolString("casa"), source, target);
    EXPECT_EQ(made.object.IsEmpty() ? "" : Shape(made.object), c.shape) << c.what;
    EXPECT_EQ(made.kind, 0) << c.what;
    EXPECT_EQ(g_messages.size(), c.kind == kElementRelativized ? 1u : 0u) << c.what;
  }
}

TEST_F(RuleActionsTest, AntecedentChecksTakeTheValuesOfTheAntecedentFound) {
  // B is the antecedent of a third-person singular; E (the node acted on)
  // has no values of its own.
  CProbe& antecedent = ProbeOf(root.GetChild(3));
  const int32_t values[4] = {1049, 1015, 1042, 1070};
  const uint32_t codes[4] = {13, 3, 24, 46};
  for (uint32_t i = 0; i < 4; ++i)
    antecedent.m_values[codes[i]] = CRuleValue::FromInt(values[i]);
  CAntecedentTableRef table;
  table.Set(CAgreementKey(1049, 1015, 1042, 1070), root.GetChild(3));
  context.SetAntecedents1(table);

  struct Case {
    int32_t code;
    bool thirdSingular;
    std::string values;
  };
  const Case cases[] = {
      {303, false, "1049 1015 1042 1070"},
      {303, true, "1049 1015 1042 1070 1049 1015 1042 1070"},
      {304, true, "1049 1015 1042 1070"},
      {304, false, ""},
  };
  for (const Case& c : cases) {
    g_sets.clear();
    ProbeOf(root.GetLastChild()).m_values[38] = CRuleValue::FromInt(c.thirdSingular ? 1 : 0);
    CRuleAssembler main;
    ASSERT_TRUE(main.Emit(kOpCallIntrinsic, {W(c.code)}));
    Put("main", main);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Error(), 0);
    std::string text;
    for (const SSet& set : g_sets) {
      EXPECT_EQ(set.node, "E");
      EXPECT_EQ(set.side, kSideTarget);
      text += (text.empty() ? "" : " ") + set.value;
    }
    EXPECT_EQ(text, c.values) << c.code << " " << c.thirdSingular;
    machine.Release();
  }
}

TEST_F(VerbFrameTest, AdverbsBehindTheVerbAreFoundAndRemoved) {
  struct Case {
    const char* what;
    uint8_t opcode;
    const char* text;
    std::string answers;
    std::string adverbShape;
  };
  const Case cases[] = {
      {"Adv finds an adverb; the cursor moves there", kOpAdv, "fast", "1", "149(often fast x)"},
      {"Adv of a word that is not there", kOpAdv, "slowly", "0", "149(often fast)"},
      {"DeleteObject of a text no element has removes the adverb", kOpDeleteObject, "often", "",
       "149(fast)"},
      {"DeleteObject of a preposition removes that object, not an adverb", kOpDeleteObject,
       "after", "", "149(often fast)"},
  };
  for (const Case& c : cases) {
    SetUp();
    // An adverb group right behind the verb bar.
    const CNodeRef group = G(kPhraseAdverbGroup, {Probe("often"), Probe("fast")});
    verbBar.InsertAfter(group);
    CRuleAssembler main;
    const int32_t text = main.Str(c.text);
    ASSERT_TRUE(main.Emit(kOpInitFrame));
    ASSERT_TRUE(main.Emit(c.opcode, {W(text)}));
    if (c.opcode == kOpAdv) {
      ASSERT_TRUE(main.Emit(kOpSetGlobal, {W(20)}));
      ASSERT_TRUE(main.Emit(kOpPushConstant, {W(main.Str("x"))}));
      ASSERT_TRUE(main.Emit(kOpAddStringNode));
    }
    Put("main", main);
    EXPECT_FALSE(Run()) << c.what;
    EXPECT_EQ(Error(), 0) << c.what;
    EXPECT_EQ(Answers(), c.answers) << c.what;
    EXPECT_EQ(Shape(group), c.adverbShape) << c.what;
    machine.Release();
  }
}
