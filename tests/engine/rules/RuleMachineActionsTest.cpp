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

// A node that keeps a full table of synthesized values (read on any path),
// answers part-of-speech and word-text tests, gives rule keys and logs
// every value set on it with the path's selector and side.
class CProbe : public CTreeNode {
public:
  CProbe(const char* name, int32_t type, int32_t pos) : m_name(name), m_type(type), m_pos(pos) {
    if (m_type == kNodeWord) {
      m_values[0] = CRuleValue::FromString(CPoolString(name));
      m_values[61] = CRuleValue::FromString(CPoolString(name));
    }
  }

  int32_t GetType() const override { return m_type; }
  CPoolString GetText() override { return CPoolString(m_name.c_str()); }
  bool HasAttr(const CNodePath&, const CAttrArg& attr) override {
    if (attr.GetTestKind() == kTextTest)
      return m_values[0].ToString().Compare(attr.GetOperand().ToString()) == kCompareEqual;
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
    text = "G" + std::to_string(node.GetType());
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
                                      CLexiconRef(NewObject<CRecordingLexicon>(kLanguageSpanish)),
                                      &context, &cache, &keyed);
    if (lookups != nullptr)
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
  CLookupList* lookups = nullptr;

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
