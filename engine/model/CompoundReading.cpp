#include "engine/model/CompoundReading.h"

#include "engine/base/PartOfSpeech.h"
#include "engine/model/CheckedCopy.h"

CReading* CCompoundReading::Clone() const {
  return NewCheckedCopy(*this);
}

// ---------------------------------------------------------------------------
// Part rules

uint32_t CCompoundReading::SideHead(int32_t side) const {
  if (side == kSideSource && m_sourceParts != 0)
    return m_sourceParts - 1;
  if (side == kSideTarget && m_targetParts != 0)
    return m_targetParts - 1;
  return 0;
}

bool CCompoundReading::UsesPartRules() const {
  return HasParts() && m_kind >= kCompoundParts && m_kind <= kCompoundTarget;
}

bool CCompoundReading::IsNamedPair(int32_t c) {
  return c == kPairFirst || c == kPairDefault || c == kPairLast;
}

int32_t CCompoundReading::NamedPart(int32_t c, int32_t side) const {
  // Kind 3 takes the first part by default, the other kinds the head.
  if (c == kPairFirst || (c == kPairDefault && m_kind == kCompoundKind3))
    return 0;
  return static_cast<int32_t>(SideHead(side));
}

int32_t CCompoundReading::TestPart(const CNodePath& path) const {
  if (!UsesPartRules())
    return -1;
  const int32_t c = path.GetPairIndex();
  const int32_t side = path.GetSide();
  if (IsNamedPair(c))
    return NamedPart(c, side);
  uint32_t count;
  if (side == kSideSource)
    count = m_sourceParts;
  else if (side == kSideTarget)
    count = m_targetParts;
  else
    return -1;
  return (c >= 1 && static_cast<uint32_t>(c) <= count) ? c - 1 : 0;
}

int32_t CCompoundReading::ActionPart(const CNodePath& path) const {
  if (!UsesPartRules())
    return -1;
  const int32_t c = path.GetPairIndex();
  if (IsNamedPair(c))
    return NamedPart(c, path.GetSide());
  // Numbered parts of an action count on the source side whatever the
  // path's side.
  return (c >= 1 && static_cast<uint32_t>(c) <= m_sourceParts) ? c - 1 : -1;
}

bool CCompoundReading::HeadAnswers() const {
  const bool kind =
      m_kind == kCompoundParts || m_kind == kCompoundKind3 || m_kind == kCompoundTarget;
  return kind && m_error == 0 && HasParts();
}

// ---------------------------------------------------------------------------
// Tests and actions

bool CCompoundReading::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  const int32_t part = TestPart(path);
  if (part < 0 || static_cast<uint32_t>(part) >= m_parts.GetCount())
    return false;
  return m_parts.ElementAt(part).IsAttr(path, attr);
}

bool CCompoundReading::HasAttr(const CNodePath& path, const CAttrArg& attr) {
  const int32_t part = TestPart(path);
  if (part < 0 || static_cast<uint32_t>(part) >= m_parts.GetCount())
    return false;
  return m_parts.ElementAt(part).HasAttr(path, attr);
}

void CCompoundReading::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  const int32_t part = ActionPart(path);
  if (part >= 0 && static_cast<uint32_t>(part) < m_parts.GetCount())
    m_parts.ElementAt(part).SetAttr(path, attr);
}

void CCompoundReading::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  const int32_t part = ActionPart(path);
  if (part >= 0 && static_cast<uint32_t>(part) < m_parts.GetCount())
    m_parts.ElementAt(part).ExcludeAttr(path, attr);
}

bool CCompoundReading::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  if (HasParts())
    Head().SubtractAttr(path, attr);
  return false;
}

// ---------------------------------------------------------------------------
// Values and records

CPoolString CCompoundReading::Describe(bool verbose) {
  CPoolString text("Compound(");
  for (uint32_t i = 0; i < m_parts.GetCount(); ++i)
    text.Append(m_parts.ElementAt(i).Describe(verbose));
  text.AppendChar(')');
  return text;
}

CRuleValue CCompoundReading::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return HeadAnswers() ? Head().GetSynthAttr(path, code) : CRuleValue();
}

void CCompoundReading::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  if (HeadAnswers())
    Head().SetSynthAttr(path, code, value);
}

CLiteralEntryRef CCompoundReading::GetLexRecord(const CNodePath& path) {
  if (!HeadAnswers())
    return CLiteralEntryRef();
  const int32_t c = path.GetPairIndex();
  const uint32_t count = m_parts.GetCount();
  if (c >= 1 && static_cast<uint32_t>(c) <= count)
    return m_parts.ElementAt(c - 1).GetLexRecord(path);
  if (c == kPairFirst)
    return m_parts.ElementAt(0).GetLexRecord(path);
  return Head().GetLexRecord(path);
}

CPoolString CCompoundReading::GetCompoundPrefix() {
  CPoolString prefix;
  if (m_kind != kCompoundParts || m_error != 0 || !HasParts())
    return prefix;
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  for (uint32_t i = 0; i + 1 < m_parts.GetCount(); ++i) {
    const CLiteralEntryRef record = m_parts.ElementAt(i).GetLexRecord(target);
    const CValueTableRef values = record.GetValueTable();
    CPoolString piece;
    const CRuleValue preceding = values.Get(kSlotPrecedingWords);
    if (preceding.GetKind() == kValueString) {
      piece.Append(preceding.ToString());
      piece.AppendChar(' ');
    }
    piece.Append(record.GetSecondText());
    const CRuleValue trailing = values.Get(kSlotTrailingWords);
    if (trailing.GetKind() == kValueString) {
      piece.AppendChar(' ');
      piece.Append(trailing.ToString());
    }
    piece.TrimLeft(' ');
    piece.TrimRight(' ');
    prefix.Append(piece);
    prefix.AppendChar('-');
  }
  return prefix;
}

CRuleValue CCompoundReading::GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                                           const CPoolString& name) {
  return HasParts() ? Head().GetStringAttr(path, partOfSpeech, name) : CRuleValue();
}

void CCompoundReading::Disambiguate(const CLexiconRef& target) {
  if (m_error != 0 || !HasParts())
    return;
  for (uint32_t i = 0; i < m_parts.GetCount(); ++i)
    m_parts.ElementAt(i).Disambiguate(CNodePath::OnSide(kSideTarget), target);
}

uint8_t CCompoundReading::GetPartOfSpeech(const CNodePath& path) {
  if (!HeadAnswers())
    return kPosNoun;
  return Head().GetLexRecord(path).GetPartOfSpeech();
}

CFeatureSet CCompoundReading::GetFeatureSetA(const CNodePath& path) {
  return HasParts() ? Head().GetLexRecord(path).GetFeatureSetA() : CFeatureSet(0);
}

CFeatureSet CCompoundReading::GetFeatureSetB(const CNodePath& path) {
  return HasParts() ? Head().GetLexRecord(path).GetFeatureSetB() : CFeatureSet(0);
}

// ---------------------------------------------------------------------------
// Changes

void CCompoundReading::AppendCompound(const CWordRef& part) {
  m_parts.Append(part);
  m_kind = kCompoundParts;
  m_sourceParts = m_parts.GetCount();
  m_targetParts = m_parts.GetCount();
}

void CCompoundReading::SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                                      const CFeatureSet& setA, const CFeatureSet& setB) {
  if (HasParts())
    Head().SetFeatureSets(path, setC, setA, setB);
}

void CCompoundReading::SetTargetWord(const CPoolString& text) {
  m_kind = kCompoundTarget;
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  SetSynthAttr(target, kSlotTargetWord, CRuleValue::FromString(text));
  SetSynthAttr(target, kSlotMorphologyDone, CRuleValue::FromInt(kRuleTrue));
}

bool CCompoundReading::AgreesWith(CReadingRef& other, int32_t ownCategory, int32_t otherCategory) {
  if (!HasParts())
    return false;
  CWordRef word;
  word.AddReading(other);
  return Head().AgreesWith(word, ownCategory, otherCategory);
}

CPoolString CCompoundReading::GetFormNames(const CNodePath& path) {
  const bool kind =
      m_kind == kCompoundParts || m_kind == kCompoundKind3 || m_kind == kCompoundTarget;
  return (kind && HasParts()) ? Head().GetFormNames(path) : CPoolString();
}

bool CCompoundReading::IsKnown(const CNodePath& path) {
  if (!HasParts())
    return false;
  const int32_t c = path.GetPairIndex();
  if (c == kPairFirst)
    return m_parts.ElementAt(0).IsKnown(path);
  if (c > 0)
    return m_parts.At(static_cast<uint32_t>(c - 1)).IsKnown(path);
  return Head().IsKnown(path);
}
