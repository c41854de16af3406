#include "engine/model/AuxNode.h"

#include "engine/base/EngineAlloc.h"
#include "engine/model/AntecedentTable.h"
#include "engine/model/Reading.h"

namespace {

constexpr uint32_t kSlotAux = 20;
constexpr uint32_t kSlotAux2 = 21;
constexpr uint32_t kSlotAux3 = 22;
constexpr uint32_t kSlotCWFirstSingular = 34;
constexpr uint32_t kSlotCWFirstPlural = 35;
constexpr uint32_t kSlotCWSecondSingular = 36;
constexpr uint32_t kSlotCWSecondPlural = 37;
constexpr uint32_t kSlotCWThirdSingular = 38;
constexpr uint32_t kSlotCWThirdPlural = 39;
constexpr uint32_t kSlotAntecedentPerson = 47;
constexpr uint32_t kSlotAntecedentNumber = 48;
constexpr uint32_t kSlotAntecedentGender = 49;
constexpr uint32_t kSlotAntecedentHuman = 50;

}  // namespace

CAuxNode::CAuxNode(const CNodeRef& root, const CNodeRef& target, int32_t kind) : m_kind(kind) {
  if (!root.IsEmpty())
    m_rackNumber = root.AddRackNode(target);
}

CNodeRef CAuxNode::TopOfTree() {
  return CNodeRef::To(this).GetParent().GetRoot();
}

CNodeRef CAuxNode::GetAuxTarget() {
  const CNodeRef top = TopOfTree();
  if (top.GetType() != kNodeRoot)
    return CNodeRef();
  return top.GetRackNode(m_rackNumber);
}

CPoolString CAuxNode::GetText() {
  const CNodeRef target = TopOfTree().GetRackNode(m_rackNumber);
  if (m_kind == kAuxSubjectPPro)
    return PronounText(target);
  uint32_t slot = kSlotAux;
  if (m_kind == kAuxAuxiliary2)
    slot = kSlotAux2;
  else if (m_kind == kAuxAuxiliary3)
    slot = kSlotAux3;
  const CRuleValue value = target.GetSynthAttr(CNodePath::OnSide(kSideTarget), slot);
  return value.GetKind() == kValueString ? value.GetTextField() : CPoolString();
}

CPoolString CAuxNode::PronounText(const CNodeRef& target) {
  const CNodePath targetSide = CNodePath::OnSide(kSideTarget);
  const CAgreementKey key(target.GetSynthAttr(targetSide, kSlotAntecedentPerson).ToInt(),
                          target.GetSynthAttr(targetSide, kSlotAntecedentNumber).ToInt(),
                          target.GetSynthAttr(targetSide, kSlotAntecedentGender).ToInt(),
                          target.GetSynthAttr(targetSide, kSlotAntecedentHuman).ToInt());
  CPoolString text = EnglishPronounForm(key, kCaseNominative);
  if (!text.IsEmpty())
    return text;

  // Without a known antecedent, every pronoun that the verb form allows.
  CNodePath primary;
  primary.SetSelector(kSelectPrimary);
  auto isTrue = [&](uint32_t slot) {
    const CRuleValue value = target.GetSynthAttr(primary, slot);
    return value.GetKind() == kValueInt && value.GetIntegerField() == kRuleTrue;
  };
  if (isTrue(kSlotCWFirstSingular))
    text.Append(CPoolString("/I"));
  if (isTrue(kSlotCWSecondSingular) || isTrue(kSlotCWSecondPlural) ||
      isTrue(kSlotCWThirdSingular) || isTrue(kSlotCWThirdPlural))
    text.Append(CPoolString("/you"));
  if (isTrue(kSlotCWThirdSingular))
    text.Append(CPoolString("/he/she"));
  if (isTrue(kSlotCWFirstPlural))
    text.Append(CPoolString("/we"));
  if (isTrue(kSlotCWThirdPlural))
    text.Append(CPoolString("/they"));
  if (text.CharAt(0) == '/')
    text.Delete(0, 1);
  return text;
}

CPoolString CAuxNode::Describe(bool) {
  static const char* const kKindNames[] = {"", "Auxiliary", "Auxiliary2", "Auxiliary3",
                                           "SubjectPPro"};
  CPoolString text;
  if (m_kind >= kAuxAuxiliary && m_kind <= kAuxSubjectPPro)
    text = CPoolString(kKindNames[m_kind]);
  return text + "(\"" + GetText() + "\")";
}

CNodeRef NewAuxNode(const CNodeRef& root, const CNodeRef& target, int32_t kind) {
  CNodeRef node;
  node.Attach(NewObject<CAuxNode>(root, target, kind));
  return node;
}
