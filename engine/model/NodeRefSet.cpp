#include "engine/model/NodeRefSet.h"

CNodeRefSet::CNodeRefSet(const CNodeRef& primary) {
  m_refs[0] = primary;
}

void CNodeRefSet::Add(const CNodeRef& node) {
  if (node.IsEmpty() || m_count >= kMaxRefs)
    return;
  m_refs[m_count++] = node;
}

void CNodeRefSet::Remove(const CNodeRef& node) {
  if (node.IsEmpty())
    return;
  // The node may be held only by this set: keep it while slots move.
  const CNodeRef keep(node);
  uint32_t i = 0;
  while (i < m_count) {
    if (!m_refs[i].IsSameNode(keep)) {
      ++i;
      continue;
    }
    if (i == 0) {
      m_refs[0].Release();
      ++i;
      continue;
    }
    for (uint32_t j = i; j + 1 < m_count; ++j)
      m_refs[j] = m_refs[j + 1];
    m_refs[m_count - 1].Release();
    --m_count;
  }
}

void CNodeRefSet::SetPrimary(const CNodeRef& node) {
  m_refs[0] = node;
  if (m_count == 0)
    m_count = 1;
}

template <typename Action>
void CNodeRefSet::ForSelector(const CNodePath& path, Action action) {
  switch (path.GetSelector()) {
    case kSelectPrimary:
      if (m_count > 0) {
        const CNodeRef ref(m_refs[0]);
        action(ref);
      }
      break;
    case kSelectReferents:
      // A copy of each handle: the action must not lose its node if the
      // set changes meanwhile.
      for (uint32_t i = 0; i < m_count; ++i) {
        const CNodeRef ref(m_refs[i]);
        action(ref);
      }
      break;
    default:
      break;
  }
}

bool CNodeRefSet::EverySelectedAnswers(const CNodePath& path, const CAttrArg& attr,
                                       AttrTest test) const {
  const int32_t selector = path.GetSelector();
  if (m_count == 0 || (selector != kSelectPrimary && selector != kSelectReferents))
    return false;
  const uint32_t last = selector == kSelectPrimary ? 1 : m_count;
  for (uint32_t i = 0; i < last; ++i) {
    // The slot is named before the call: GCC 12 with -fsanitize=bounds
    // reads the index of `(m_refs[i].*test)(...)` only on the path for a
    // virtual member, so a plain member was called on a stray slot.
    const CNodeRef& ref = m_refs[i];
    if (!(ref.*test)(path, attr))
      return false;
  }
  return true;
}

bool CNodeRefSet::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  return EverySelectedAnswers(path, attr, &CNodeRef::IsAttr);
}

bool CNodeRefSet::HasAttr(const CNodePath& path, const CAttrArg& attr) {
  return EverySelectedAnswers(path, attr, &CNodeRef::HasAttr);
}

bool CNodeRefSet::AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) {
  bool any = false;
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_refs[i].IsEmpty())
      continue;
    any = true;
    if (!m_refs[i].AgreesWith(other, ownCategory, otherCategory))
      return false;
  }
  return any;
}

bool CNodeRefSet::AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) {
  bool any = false;
  for (uint32_t i = 0; i < m_count; ++i) {
    const CNodeRef ref(m_refs[i]);
    if (ref.IsEmpty())
      continue;
    any = true;
    if (!ref.GetNode()->AgreesWithWord(other, ownCategory, otherCategory))
      return false;
  }
  return any;
}

void CNodeRefSet::ChangeWord(const CNodePath& path, const CPoolString& text,
                             const CLexiconRef& source, const CLexiconRef& target) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.ChangeWord(path, text, source, target); });
}

void CNodeRefSet::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.SetAttr(path, attr); });
}

void CNodeRefSet::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.ExcludeAttr(path, attr); });
}

void CNodeRefSet::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.SubtractAttr(path, attr); });
}

void CNodeRefSet::GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.GuessAttr(path, attr, score); });
}

void CNodeRefSet::Disambiguate(const CNodePath& path, const CLexiconRef& target) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.Disambiguate(path, target); });
}

void CNodeRefSet::SetParticle(const CNodePath& path, const CPoolString& text,
                              const CLexiconRef& target) {
  ForSelector(path, [&](const CNodeRef& ref) { ref.SetParticle(path, text, target); });
}

CRuleValue CNodeRefSet::GetSynthAttr(const CNodePath& path, uint32_t code) {
  if (path.GetSelector() == kSelectNode && code < kValueTableSlots) {
    const bool source = path.GetSide() == kSideSource;
    if ((source ? m_sourceMask : m_targetMask).Test(code))
      return (source ? m_sourceValues : m_targetValues).Get(code);
  }
  return m_count > 0 ? m_refs[0].GetSynthAttr(path, code) : CRuleValue();
}

void CNodeRefSet::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  if (path.GetSelector() == kSelectNode) {
    if (code >= kValueTableSlots)
      return;
    const bool source = path.GetSide() == kSideSource;
    (source ? m_sourceValues : m_targetValues).Set(code, value);
    (source ? m_sourceMask : m_targetMask).Set(code, true);
    return;
  }
  ForSelector(path, [&](const CNodeRef& ref) { ref.SetSynthAttr(path, code, value); });
}

CRuleValue CNodeRefSet::GetStringAttr(const CNodePath& path, uint8_t code,
                                      const CPoolString& text) {
  return m_count > 0 ? m_refs[0].GetStringAttr(path, code, text) : CRuleValue();
}

CPoolString CNodeRefSet::Describe() const {
  CPoolString text("{");
  for (uint32_t i = 0; i < m_count; ++i) {
    const CNodeRef& ref = m_refs[i];
    if (i == 0 && ref.IsEmpty()) {
      text.Append(CPoolString("NONE"));
      continue;
    }
    if (ref.IsEmpty())
      continue;
    if (i > 0)
      text.Append(CPoolString(", "));
    const CPoolString address = ref.GetAddress();
    text.Append(address.IsEmpty() ? CPoolString("Out") : address);
  }
  text.AppendChar('}');
  return text;
}
