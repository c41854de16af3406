#include "engine/rules/VerbFrame.h"

#include "engine/model/GroupNode.h"
#include "engine/model/WordNode.h"

namespace {

constexpr uint32_t kAttrWord = 0;
constexpr uint32_t kAttrNumber = 3;
constexpr uint32_t kAttrVoice = 8;
constexpr uint32_t kAttrPerson = 13;
constexpr uint32_t kAttrGender = 24;
constexpr uint32_t kAttrObjectType = 32;
constexpr uint32_t kAttrPreventLexical = 51;

const CNodePath& Default() {
  static const CNodePath path;
  return path;
}

const CNodePath& TargetSide() {
  static const CNodePath path = CNodePath::OnSide(kSideTarget);
  return path;
}

const CNodePath& Primary() {
  static const CNodePath path = [] {
    CNodePath primary;
    primary.SetSelector(kSelectPrimary);
    return primary;
  }();
  return path;
}

const CNodePath& PrimaryTarget() {
  static const CNodePath path = [] {
    CNodePath primary = CNodePath::OnSide(kSideTarget);
    primary.SetSelector(kSelectPrimary);
    return primary;
  }();
  return path;
}

bool IsType(const CNodeRef& node, int32_t type) {
  return !node.IsEmpty() && node.GetType() == type;
}

bool Same(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

CAttrArg PosArg(int32_t pos) {
  return CAttrArg(kPosTest, pos, CRuleValue::FromInt(0));
}

bool IsDirectObject(const CNodeRef& node) {
  return IsType(node, kPhraseObject) &&
         node.GetSynthAttr(Default(), kAttrObjectType).ToInt() == kSxDirect;
}

}  // namespace

CVerbFrame::CVerbFrame(const CNodeRef& statement, const CLexiconRef* source,
                       const CLexiconRef* target)
    : m_statement(statement), m_source(source), m_target(target) {
  if (!IsType(statement, kPhraseStatement))
    return;
  if (IsType(statement.GetPrevSibling(), kPhraseRelativeBar)) {
    const CNodeRef clause = statement.GetParent();
    const CNodeRef antecedent = clause.GetParent();
    if (!IsType(clause, kPhraseRelativeClause) || !IsType(antecedent, kPhraseNounPhrase))
      return;
    if (!m_elements.Append(CFrameElement(antecedent)))
      return;
  }
  bool hasVerbPhrase = false;
  for (CNodeRef child = statement.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling())
    hasVerbPhrase = hasVerbPhrase || child.GetType() == kPhraseVerbPhrase;
  if (hasVerbPhrase)
    Scan();
}

void CVerbFrame::Scan() {
  const bool english = m_source != nullptr && m_source->GetLanguage() == kLanguageEnglish;
  bool inside = false;
  bool afterVerb = false;
  CNodeRef node = m_statement.GetFirstChild();
  for (;;) {
    if (node.IsEmpty()) {
      if (!inside)
        break;
      inside = false;
      node = m_verbPhrase.GetNextSibling();
      continue;
    }
    const int32_t type = node.GetType();
    if (type == kPhraseVerbBar) {
      m_verb = node;
      afterVerb = true;
      const int32_t voice = node.GetSynthAttr(Default(), kAttrVoice).ToInt();
      m_passive = voice == 1011 || voice == 1012;
    } else if (type == kPhraseObject || type == kPhraseParticle) {
      if (!m_elements.Append(CFrameElement(node)))
        return;
      const CFrameElement& element = m_elements.At(m_elements.GetCount() - 1);
      if (english && ((afterVerb && element.kind == kElementPrepositional &&
                       (!m_passive || type == kPhraseParticle)) ||
                      element.kind == kElementParticle)) {
        m_hasParticle = true;
        m_particle = static_cast<int32_t>(m_elements.GetCount() - 1);
      }
      afterVerb = false;
    } else if (type == kPhraseVerbPhrase) {
      // One verb phrase deep: a verb phrase inside another is no clause.
      if (inside)
        return;
      inside = true;
      m_verbPhrase = node;
      node = node.GetFirstChild();
      continue;
    }
    node.MoveToNextSibling();
  }
  m_status = 0;
}

int32_t CVerbFrame::KindFor(int32_t code, const CPoolString& text) {
  switch (code) {
    case 0:
    case kSxIndirect:
    case kSxTime:
      return text.IsEmpty() ? kElementNounPhrase : kElementPrepositional;
    case kSxDirect:
    case kSxSubject:
    case kSxPredicateNominative:
      return kElementNounPhrase;
    case kSxPredicateAdjective:
      return kElementAdjective;
    case kSxParticle:
      return kElementParticle;
    default:
      return kElementOther;
  }
}

bool CVerbFrame::MatchObject(int32_t code, const CPoolString& text, bool particleRule) {
  for (uint32_t i = 0; i < m_elements.GetCount(); ++i) {
    const CFrameElement& element = m_elements.At(i);
    const bool byCode = code != 0 && code == element.code;
    const bool byName = code == 0 && !text.IsEmpty() && Same(text, element.name) &&
                        element.kind != kElementParticle;
    const bool byParticle = particleRule && code == kSxDirect && text.IsEmpty() &&
                            m_hasParticle && static_cast<int32_t>(i) == m_particle &&
                            (element.kind == kElementPrepositional ||
                             element.kind == kElementRelativized);
    if (byCode || byName || byParticle) {
      m_current = static_cast<int32_t>(i);
      return true;
    }
  }
  if (m_passive && code == kSxDirect)
    return MatchObject(kSxSubject, text, false);
  m_current = -1;
  return false;
}

CNodeRef CVerbFrame::GetCurrentObject() const {
  return m_current < 0 ? CNodeRef() : m_elements.At(static_cast<uint32_t>(m_current)).object;
}

void CVerbFrame::ChangeCurrentObject(int32_t code, const CPoolString& text) {
  if (m_current < 0)
    return;
  m_elements.ElementAt(static_cast<uint32_t>(m_current))
      .ChangeKind(code, KindFor(code, text), text, *m_source, *m_target);
}

void CVerbFrame::DeleteCurrentObject() {
  if (m_current < 0)
    return;
  const CFrameElement& element = m_elements.At(static_cast<uint32_t>(m_current));
  if (!element.relativized)
    element.object.Remove();
}

CNodeRef CVerbFrame::VerbOrAdverbs() const {
  const CNodeRef next = m_verb.GetNextSibling();
  return IsType(next, kPhraseAdverbGroup) ? next : m_verb;
}

void CVerbFrame::AddObject(int32_t code, const CPoolString& preposition,
                           const CPoolString& determiner, CPoolString head) {
  const int32_t kind = KindFor(code, preposition);
  if (Same(head, CPoolString("oneself")) && m_target->GetLanguage() == kLanguageEnglish &&
      MatchObject(kSxSubject, CPoolString(), false)) {
    const CNodeRef subject = GetCurrentObject();
    const int32_t person = subject.GetSynthAttr(TargetSide(), kAttrPerson).ToInt();
    const bool plural = subject.GetSynthAttr(TargetSide(), kAttrNumber).ToInt() == 1016;
    const int32_t gender = subject.GetSynthAttr(TargetSide(), kAttrGender).ToInt();
    if (person == 1047)
      head = CPoolString(plural ? "ourselves" : "myself");
    else if (person == 1048)
      head = CPoolString(plural ? "yourselves" : "yourself");
    else if (person == 1049)
      head = CPoolString(plural         ? "themselves"
                         : gender == 1043 ? "himself"
                         : gender == 1042 ? "herself"
                                          : "itself");
  }
  const CFrameElement made(code, kind, preposition, determiner, head, *m_source, *m_target);
  const CNodeRef object = made.object;
  if (object.IsEmpty())
    return;
  switch (code) {
    case kSxSubject:
      m_verbPhrase.InsertBefore(object);
      return;
    case kSxDirect:
    case kSxPredicateNominative:
    case kSxPredicateAdjective:
    case kSxParticle:
      if (!m_verb.IsEmpty())
        VerbOrAdverbs().InsertAfter(object);
      return;
    case kSxIndirect: {
      if (m_verb.IsEmpty())
        return;
      CNodeRef after = VerbOrAdverbs();
      // With a preposition behind the direct object, without before it.
      if (!preposition.IsEmpty() && IsDirectObject(after.GetNextSibling()))
        after = after.GetNextSibling();
      after.InsertAfter(object);
      return;
    }
    default:
      m_verbPhrase.AppendChild(object);
      return;
  }
}

bool CVerbFrame::FindAdverb(const CPoolString& text) {
  m_foundAdverb.Release();
  const CNodeRef group = m_verb.GetNextSibling();
  if (!IsType(group, kPhraseAdverbGroup))
    return false;
  for (CNodeRef child = group.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling()) {
    if (Same(child.GetSynthAttr(Default(), kAttrWord).ToString(), text)) {
      m_foundAdverb = child;
      return true;
    }
  }
  return false;
}

void CVerbFrame::RemoveAdverb() {
  m_foundAdverb.Remove();
}

void CVerbFrame::ChangeAdverb(const CPoolString& text) {
  CNodeRef word = m_foundAdverb;
  while (!word.IsEmpty() && word.GetType() != kNodeWord)
    word = word.GetPrimaryRef();
  if (word.IsEmpty())
    return;
  const CAttrArg adverb(kTextTest, 5, CRuleValue::FromString(text));
  if (!word.HasAttr(TargetSide(), adverb))
    word.ChangeWord(TargetSide(), text, *m_source, *m_target);
  else
    word.SetAttr(TargetSide(), adverb);
}

void CVerbFrame::AddParticle(const CPoolString& text) {
  if (m_verb.IsEmpty())
    return;
  const CNodeRef after = VerbOrAdverbs();
  const CNodeRef word = NewPrepositionWord(text, *m_source, *m_target);
  CNodeRef bar = NewGroupNode(kPhrasePrepositionBar, word);
  bar.AppendChild(word);
  CNodeRef particle = NewGroupNode(kPhraseObject, bar);
  particle.AppendChild(bar);

  const CNodeRef next = after.GetNextSibling();
  auto verbHas = [&](const char* value) {
    return m_verb.HasAttr(PrimaryTarget(),
                          CAttrArg(kNamedValueTest, 3, CRuleValue::FromString(CPoolString(value))));
  };
  if (IsDirectObject(next) && verbHas("Separable")) {
    const bool pronoun =
        next.HasAttr(PrimaryTarget(), PosArg(14)) || next.HasAttr(PrimaryTarget(), PosArg(2));
    if (verbHas("AlwaysSeparated") || pronoun) {
      next.InsertAfter(particle);
      return;
    }
  }
  after.InsertAfter(particle);
}

void CVerbFrame::DropVerbParticle() {
  if (!m_hasParticle)
    return;
  CFrameElement& element = m_elements.ElementAt(static_cast<uint32_t>(m_particle));
  if (element.kind == kElementPrepositional) {
    element.ChangeKind(kSxDirect, kElementNounPhrase, CPoolString(), *m_source, *m_target);
    element.code = kSxDirect;
    element.kind = kElementNounPhrase;
    element.name = CPoolString();
  } else if (element.kind == kElementParticle) {
    element.object.Remove();
  }
}

bool CVerbFrame::IsVerbParticle(const CPoolString& text) const {
  return m_hasParticle && Same(m_elements.At(static_cast<uint32_t>(m_particle)).name, text);
}

bool CVerbFrame::MatchVerb(CPoolString text) const {
  bool result = true;
  if (m_source != nullptr && m_source->StripReflexive(text))
    result = m_verb.IsAttr(Primary(), CAttrArg(kAttrBitTest, 3, CRuleValue::FromInt(7)));
  if (m_verb.GetSynthAttr(Default(), kAttrPreventLexical).ToInt() != 0)
    result = false;
  if (result)
    result = m_verb.IsAttr(Primary(), CAttrArg(kTextTest, 3, CRuleValue::FromString(text)));
  return result;
}
