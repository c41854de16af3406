#include "engine/model/WordNode.h"

#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/Lexicon.h"
#include "engine/model/PosTable.h"
#include "engine/model/Reading.h"

namespace {

constexpr uint32_t kSlotHidden = 7;
constexpr uint32_t kSlotCapitalized = 10;
constexpr uint32_t kSlotAllCaps = 11;
constexpr int32_t kFirstPos = kPosNoun;
constexpr int32_t kLastPos = kPosQuantifier;

bool HoldsTrue(const CRuleValue& value) {
  return value.ToInt() == kRuleTrue;
}

CAttrArg PosArg(int32_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue());
}

}  // namespace

CPoolString CWordNode::GetText() {
  const CNodePath path = CNodePath::OnSide(kSideTarget);
  CPoolString text;
  if (!HoldsTrue(m_word.GetSynthAttr(path, kSlotHidden)))
    text = m_word.GetSynthAttr(path, kSlotTargetWord).ToString();
  const CRuleValue trailing = m_word.GetSynthAttr(path, kSlotTrailingWords);
  if (trailing.GetKind() == kValueString && !trailing.GetTextField().IsEmpty()) {
    text.AppendChar(' ');
    text.Append(trailing.GetTextField());
  }
  text.TrimRight(' ');
  text.TrimLeft(' ');
  if (HoldsTrue(m_word.GetSynthAttr(path, kSlotCapitalized)) && !text.IsEmpty()) {
    // A word written with a leading grave accent is capitalized behind it.
    if (text.GetLength() >= 2 && text.CharAt(0) == '`')
      text.SetCharAt(1, ToUpperChar(text.CharAt(1)));
    text.SetCharAt(0, ToUpperChar(text.CharAt(0)));
  }
  if (HoldsTrue(m_word.GetSynthAttr(path, kSlotAllCaps)))
    text.MakeUpper();
  return text;
}

bool CWordNode::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  return m_word.IsAttr(path, attr);
}
bool CWordNode::HasAttr(const CNodePath& path, const CAttrArg& attr) {
  return m_word.HasAttr(path, attr);
}

bool CWordNode::AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) {
  if (other.IsEmpty())
    return false;
  const CNodeRef keep(other);
  return keep.GetNode()->AgreesWithWord(*this, otherCategory, ownCategory);
}

bool CWordNode::AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) {
  if (other.GetClassId() != kClassWordNode)
    return false;
  return m_word.AgreesWith(static_cast<CWordNode&>(other).m_word, ownCategory, otherCategory);
}

bool CWordNode::IsParticleOf(const CNodeRef& other, const CLexiconRef& source) {
  if (other.GetClassId() != kClassWordNode)
    return false;
  const CNodePath path;
  const CLiteralEntryRef verbRecord = other.GetLexRecord(path);
  if (verbRecord.GetPartOfSpeech() != kPosVerb)
    return false;
  const CPoolString particle = m_word.GetSynthAttr(path, kSlotWord).ToString();
  const CPoolString joined = particle + other.GetSynthAttr(path, kSlotWord).ToString();
  if (!source.FindEntries(joined))
    return false;
  CWordRef combined = source.LookupWord(joined);
  combined.SetAttr(path, PosArg(kPosVerb));
  const CPoolString expected = particle + verbRecord.GetSecondText();
  return combined.GetLexRecord(path).GetSecondText().Compare(expected) == kCompareEqual;
}

void CWordNode::ChangeWord(const CNodePath& path, const CPoolString& text,
                           const CLexiconRef& source, const CLexiconRef& target) {
  if (path.GetSide() != kSideSource) {
    SetParticle(CNodePath(), text, target);
    return;
  }
  CWordRef word = source.LookupWord(text);
  for (int32_t pos = kFirstPos; pos <= kLastPos; ++pos) {
    const CAttrArg arg = PosArg(pos);
    if (word.HasAttr(path, arg) && !m_word.HasAttr(path, arg))
      word.ExcludeAttr(path, arg);
  }
  for (int32_t side : {kSideSource, kSideTarget}) {
    const CNodePath sidePath = CNodePath::OnSide(side);
    for (uint32_t code = 0; code < kValueTableSlots; ++code)
      word.SetSynthAttr(sidePath, code, m_word.GetSynthAttr(sidePath, code));
  }
  m_word = word;
  Disambiguate(CNodePath(), target);
}

void CWordNode::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  m_word.SetAttr(path, attr);
}
void CWordNode::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  m_word.ExcludeAttr(path, attr);
}
void CWordNode::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  m_word.SubtractAttr(path, attr);
}

void CWordNode::GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) {
  m_word.GuessAttr(path, attr, score);
}

void CWordNode::Disambiguate(const CNodePath& path, const CLexiconRef& target) {
  m_word.Disambiguate(path, target);
}

CRuleValue CWordNode::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return m_word.GetSynthAttr(path, code);
}

void CWordNode::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  m_word.SetSynthAttr(path, code, value);
}

CRuleValue CWordNode::GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text) {
  return m_word.GetStringAttr(path, code, text);
}

CLiteralEntryRef CWordNode::GetLexRecord(const CNodePath& path) {
  return m_word.GetLexRecord(path);
}
CPoolString CWordNode::GetCompoundPrefix() {
  return m_word.GetCompoundPrefix();
}
CPoolString CWordNode::Describe(bool brief) {
  return m_word.Describe(brief);
}
void CWordNode::SwapSides() {
  m_word.SwapSides();
}

void CWordNode::CollectRuleKeys(const CNodePath& path, CNameList& names) {
  m_word.CollectRuleKeys(path, names);
}

void CWordNode::SetParticle(const CNodePath& path, const CPoolString& text,
                            const CLexiconRef& target) {
  m_word.SetParticle(path, text, target);
}

CNodeRef NewWordNode(const CWordRef& word) {
  CNodeRef node;
  node.Attach(NewObject<CWordNode>(word));
  return node;
}
