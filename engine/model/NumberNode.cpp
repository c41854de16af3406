#include "engine/model/NumberNode.h"

#include "engine/base/EngineAlloc.h"
#include "engine/model/PosTable.h"
#include "engine/model/Reading.h"
#include "engine/base/AgreementTables.h"

namespace {

constexpr uint32_t kSlotLiteralWord = 61;
constexpr uint32_t kSlotSynthOrdinal = 62;
constexpr uint32_t kSlotSynthHour = 63;
// The quantifier bit "Cardinal".
constexpr int32_t kCardinalBit = 0;
constexpr const char* kCardinalName = "Cardinal";

// Nominal and verbal feature values that agreement tries, in order.
constexpr int32_t kNominalValues[] = {1, 2};
constexpr int32_t kVerbalValues[] = {16, 19};

}  // namespace

CNumberNode::CNumberNode(const CPoolString& digits, int32_t language)
    : m_digits(digits), m_language(language) {
  uint8_t ordinal = 0;
  uint8_t further = 0;
  SetNumeralFeatures(m_numberGender, m_person, m_category, m_digits, language, ordinal, further);
  const CRuleValue text = CRuleValue::FromString(m_digits);
  m_sourceValues.Set(kSlotWord, text);
  m_targetValues.Set(kSlotWord, text);
  m_targetValues.Set(kSlotTargetWord, text);
  for (CValueTableRef* values : {&m_sourceValues, &m_targetValues}) {
    values->Set(kSlotSynthOrdinal, CRuleValue::FromInt(ordinal != 0 ? 1 : 0));
    values->Set(kSlotSynthHour, CRuleValue::FromInt(0));
  }
}

CPoolString CNumberNode::GetText() {
  return m_targetValues.Get(kSlotTargetWord).ToString();
}

bool CNumberNode::IsAttr(const CNodePath&, const CAttrArg& attr) {
  const int32_t pos = attr.GetPartOfSpeech() & 0xFF;
  const CRuleValue& operand = attr.GetOperand();
  const bool quantifier = pos == kPosQuantifier;
  switch (attr.GetTestKind()) {
    case kPosTest:
      return quantifier;
    case kAttrBitTest:
      return quantifier && operand.ToInt() == kCardinalBit;
    case kNamedValueTest:
      return quantifier && operand.ToString().Compare(kCardinalName) == kCompareEqual;
    case kTextTest:
      return quantifier && operand.ToString().Compare(m_digits) == kCompareEqual;
    case kGenMorph:
      if (pos == kPosNoun)
        return GetLangAttrFeatures(m_numberGender, operand.ToInt(), m_language);
      return GetGeneralAttrFeatures(m_person, operand.ToInt(), m_language);
    case kMorphQuery:
      return quantifier && GetAttrFeatures(m_category, kPosQuantifier, operand.ToInt(), m_language);
    default:
      return false;
  }
}

void CNumberNode::SubtractAttr(const CNodePath&, const CAttrArg& attr) {
  const int32_t pos = attr.GetPartOfSpeech() & 0xFF;
  const int32_t kind = attr.GetTestKind();
  if (kind != kGenMorph && !(kind == kMorphQuery && pos == kPosQuantifier))
    return;
  const int32_t value = attr.GetOperand().ToInt();
  RemoveAttrFeatures(m_category, pos, value, m_language);
  RemoveLangAttrFeatures(m_numberGender, value, m_language);
  RemoveGeneralAttrFeatures(m_person, value, m_language);
}

bool CNumberNode::AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) {
  CNodePath path;
  path.SetSelector(kSelectPrimary);
  if (otherCategory != kAgreeNumberGender && otherCategory != kAgreePerson) {
    path.SetTransIndex(kTransOfPos);
    path.SetPartOfSpeech(static_cast<uint8_t>(otherCategory));
  }
  if (ownCategory == kAgreePerson) {
    for (int32_t value : kVerbalValues)
      if (GetLangAttrFeatures(m_person, value, m_language) &&
          other.HasAttr(path, CAttrArg(kGenMorph, kPosVerb, CRuleValue::FromInt(value))))
        return true;
    return false;
  }
  for (int32_t value : kNominalValues)
    if (GetLangAttrFeatures(m_numberGender, value, m_language) &&
        other.HasAttr(path, CAttrArg(kGenMorph, kPosNoun, CRuleValue::FromInt(value))))
      return true;
  return false;
}

bool CNumberNode::AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) {
  return AgreesWith(CNodeRef::To(&other), ownCategory, otherCategory);
}

CRuleValue CNumberNode::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return (path.GetSide() == kSideTarget ? m_targetValues : m_sourceValues).Get(code);
}

void CNumberNode::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  (path.GetSide() == kSideTarget ? m_targetValues : m_sourceValues).Set(code, value);
}

CPoolString CNumberNode::Describe(bool) {
  return CPoolString("Number(\"") + m_digits + "\")";
}

CNodeRef NewNumberNode(const CPoolString& digits, int32_t language) {
  CNodeRef node;
  node.Attach(NewObject<CNumberNode>(digits, language));
  node.SetSynthAttr(CNodePath(), kSlotLiteralWord, CRuleValue::FromString(digits));
  return node;
}
