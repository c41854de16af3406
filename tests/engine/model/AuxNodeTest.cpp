#include "engine/model/AuxNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model/AntecedentTable.h"
#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

const CRuleValue kTrue = CRuleValue::FromInt(1008);

// A verb of the sentence and an auxiliary node in the tree that stands for
// it through the root's rack.
class CAuxNodeTest : public ::testing::Test {
protected:
  CAuxNodeTest() {
    m_root.AppendChild(m_verb);
    m_verb.SetSynthAttr(m_target, 20, CRuleValue::FromString(CPoolString("has")));
    m_verb.SetSynthAttr(m_target, 21, CRuleValue::FromString(CPoolString("been")));
    m_verb.SetSynthAttr(m_target, 22, CRuleValue::FromInt(5));
  }
  CNodeRef InTree(int32_t kind) {
    CNodeRef aux = NewAuxNode(m_root, m_verb, kind);
    m_root.AppendChild(aux);
    return aux;
  }

  const CNodePath m_target = CNodePath::OnSide(kSideTarget);
  CNodeRef m_root = NewRootNode();
  CNodeRef m_verb = NewStringNode(CPoolString("ha sido"));
};

}  // namespace

TEST_F(CAuxNodeTest, SpellsTheAuxiliaryOfItsRackNode) {
  CNodeRef aux = InTree(kAuxAuxiliary);
  EXPECT_EQ(aux.GetType(), kNodeAux);
  EXPECT_TRUE(aux.GetAuxTarget().IsSameNode(m_verb));
  EXPECT_EQ(Str(aux.GetText()), "has");
  EXPECT_EQ(Str(aux.Describe(false)), "Auxiliary(\"has\")");
  EXPECT_EQ(Str(InTree(kAuxAuxiliary2).GetText()), "been");
  EXPECT_EQ(Str(InTree(kAuxAuxiliary3).GetText()), "");
  EXPECT_EQ(Str(InTree(9).Describe(false)), "(\"has\")");
}

TEST_F(CAuxNodeTest, HasNoTargetOutsideATreeWithARoot) {
  CNodeRef loose = NewAuxNode(m_root, m_verb, kAuxAuxiliary);
  EXPECT_TRUE(loose.GetAuxTarget().IsEmpty());
  EXPECT_EQ(Str(loose.GetText()), "");
  CNodeRef phrase = NewGroupNode(107, CNodeRef());
  phrase.AppendChild(loose);
  EXPECT_TRUE(loose.GetAuxTarget().IsEmpty());
  CNodeRef rootless = NewAuxNode(CNodeRef(), m_verb, kAuxAuxiliary);
  m_root.AppendChild(rootless);
  EXPECT_TRUE(rootless.GetAuxTarget().IsEmpty());
}

TEST_F(CAuxNodeTest, SubjectPronounComesFromTheAntecedentValues) {
  m_verb.SetSynthAttr(m_target, 47, CRuleValue::FromInt(kThirdPerson));
  m_verb.SetSynthAttr(m_target, 48, CRuleValue::FromInt(kNumSingular));
  m_verb.SetSynthAttr(m_target, 49, CRuleValue::FromInt(kGenFeminine));
  m_verb.SetSynthAttr(m_target, 50, CRuleValue::FromInt(kHuman));
  // The person flags are not consulted when the antecedent gives a form.
  m_verb.SetSynthAttr(CNodePath(), 34, kTrue);
  EXPECT_EQ(Str(InTree(kAuxSubjectPPro).GetText()), "she");
}

TEST_F(CAuxNodeTest, SubjectPronounWithoutAntecedentListsThePersonsOfTheVerbForm) {
  CNodeRef aux = InTree(kAuxSubjectPPro);
  EXPECT_EQ(Str(aux.GetText()), "");
  m_verb.SetSynthAttr(CNodePath(), 34, kTrue);
  m_verb.SetSynthAttr(CNodePath(), 38, kTrue);
  EXPECT_EQ(Str(aux.GetText()), "I/you/he/she");
  EXPECT_EQ(Str(aux.Describe(false)), "SubjectPPro(\"I/you/he/she\")");
  m_verb.SetSynthAttr(CNodePath(), 34, CRuleValue::FromInt(1009));
  m_verb.SetSynthAttr(CNodePath(), 35, kTrue);
  m_verb.SetSynthAttr(CNodePath(), 39, kTrue);
  EXPECT_EQ(Str(aux.GetText()), "you/he/she/we/they");
}
