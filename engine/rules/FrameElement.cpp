#include "engine/rules/FrameElement.h"

#include "engine/base/Diagnostics.h"
#include "engine/model/GroupNode.h"
#include "engine/model/WordNode.h"

namespace {

constexpr uint32_t kAttrWord = 0;
constexpr uint32_t kAttrTense = 2;
constexpr uint32_t kAttrNumber = 3;
constexpr uint32_t kAttrGender = 24;
constexpr uint32_t kAttrObjectType = 32;
constexpr uint32_t kAttrObjectPrep = 33;

constexpr uint8_t kPosNoun = 1;
constexpr uint8_t kPosPronoun = 2;
constexpr uint8_t kPosVerb = 3;
constexpr uint8_t kPosAdjective = 4;
constexpr uint8_t kPosPreposition = 6;
constexpr uint8_t kPosDemonstrative = 8;
constexpr uint8_t kPosArticle = 9;
constexpr uint8_t kPosPossessive = 12;
constexpr uint8_t kPosPPro = 14;

CAttrArg PosArg(int32_t pos) {
  return CAttrArg(kPosTest, pos, CRuleValue::FromInt(0));
}

CAttrArg WordTextArg(const CPoolString& text, int32_t pos) {
  return CAttrArg(kTextTest, pos, CRuleValue::FromString(text));
}

const CNodePath& Default() {
  static const CNodePath path;
  return path;
}

const CNodePath& TargetSide() {
  static const CNodePath path = CNodePath::OnSide(kSideTarget);
  return path;
}

bool IsType(const CNodeRef& node, int32_t type) {
  return !node.IsEmpty() && node.GetType() == type;
}

// A group of the phrase type over the node, which is its first child and
// its primary reference.
CNodeRef GroupOver(int32_t type, const CNodeRef& node) {
  CNodeRef group = NewGroupNode(type, node);
  group.AppendChild(node);
  return group;
}

void SetObjectValues(const CNodeRef& node, int32_t code, const CPoolString& preposition,
                     const CNodePath& prepositionPath) {
  node.SetSynthAttr(Default(), kAttrObjectType, CRuleValue::FromInt(code));
  node.SetSynthAttr(prepositionPath, kAttrObjectPrep, CRuleValue::FromString(preposition));
}

// The preposition of the bar becomes the text: its first word is kept
// (changed or selected) when it is a preposition, else a new word is made;
// every other child goes.
void ReplacePreposition(const CNodeRef& bar, const CPoolString& text, const CLexiconRef& source,
                        const CLexiconRef& target) {
  CNodeRef word = bar.GetFirstChild();
  word.Remove();
  while (!bar.GetFirstChild().IsEmpty())
    bar.GetFirstChild().Remove();
  if (!word.IsEmpty() && word.IsAttr(Default(), PosArg(kPosPreposition))) {
    if (!word.HasAttr(TargetSide(), WordTextArg(text, kPosPreposition)))
      word.ChangeWord(TargetSide(), text, source, target);
    else
      word.SetAttr(TargetSide(), WordTextArg(text, kPosPreposition));
  } else {
    word = NewPrepositionWord(text, source, target);
  }
  bar.InsertFirstChild(word);
  bar.SetPrimaryRef(word);
}

}  // namespace

CNodeRef NewPrepositionWord(const CPoolString& text, const CLexiconRef& source,
                            const CLexiconRef& target) {
  CWordRef word = target.LookupWord(text);
  word.SetAttr(Default(), PosArg(kPosPreposition));
  word.Disambiguate(Default(), source);
  word.Disambiguate(Default(), source);
  word.SwapSides();
  return NewWordNode(word);
}

CPoolString CFrameElement::PhraseText(const CNodeRef& phrase) {
  CPoolString text;
  for (CNodeRef child = phrase.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling()) {
    text.AppendChar(' ');
    text.Append(child.GetType() == kNodeWord ? child.GetSynthAttr(Default(), kAttrWord).ToString()
                                             : child.GetText());
  }
  text.TrimLeft(' ');
  text.TrimRight(' ');
  return text;
}

CFrameElement::CFrameElement(const CNodeRef& node) : object(node) {
  if (node.IsEmpty()) {
    status = 1;
    return;
  }
  const int32_t type = node.GetType();
  if (type == kPhraseObject || type == kPhraseParticle) {
    code = node.GetSynthAttr(Default(), kAttrObjectType).ToInt();
    const CNodeRef first = node.GetFirstChild();
    const int32_t firstType = first.IsEmpty() ? -1 : first.GetType();
    if (firstType == kPhrasePrepositionBar) {
      kind = kElementParticle;
      prepositionBar = first;
      name = PhraseText(first);
    } else if (firstType == kPhrasePrepositionPhrase) {
      kind = kElementPrepositional;
      prepositionPhrase = first;
      const CNodeRef bar = first.GetFirstChild();
      if (!IsType(bar, kPhrasePrepositionBar)) {
        status = 1;
        return;
      }
      prepositionBar = bar;
      const CNodeRef phrase = bar.GetNextSibling();
      if (!IsType(phrase, kPhraseNounPhrase)) {
        status = 1;
        return;
      }
      nounPhrase = phrase;
      name = PhraseText(bar);
    } else if (firstType == kPhraseNounPhrase) {
      kind = kElementNounPhrase;
      nounPhrase = first;
    } else if (firstType == kPhraseAdjectivePhrase) {
      kind = kElementAdjective;
      nounPhrase = first;
    } else {
      kind = kElementOther;
    }
    return;
  }
  if (type != kPhraseNounPhrase) {
    kind = kElementOther;
    return;
  }
  const CNodeRef inner = node.GetFirstChild();
  const CNodeRef clause = inner.GetNextSibling();
  if (!IsType(inner, kPhraseNounPhrase) || !IsType(clause, kPhraseRelativeClause)) {
    status = 1;
    return;
  }
  nounPhrase = inner;
  kind = kElementRelativized;
  code = clause.GetSynthAttr(Default(), kAttrObjectType).ToInt();
  CNodeRef bar = clause.GetFirstChild();
  if (IsType(bar, kNodePunct))
    bar = bar.GetNextSibling();
  if (!IsType(bar, kPhraseRelativeBar)) {
    status = 1;
    return;
  }
  if (code == 0)
    code = bar.GetSynthAttr(Default(), kAttrObjectType).ToInt();
  relativeBar = bar;
  const CNodeRef first = bar.GetFirstChild();
  if (IsType(first, kPhrasePrepositionBar)) {
    prepositionBar = first;
    name = PhraseText(first);
  }
  relativized = true;
}

bool CFrameElement::ChangeKind(int32_t newCode, int32_t newKind, const CPoolString& preposition,
                               const CLexiconRef& source, const CLexiconRef& target) {
  if (newKind == kElementNounPhrase) {
    if (kind == kElementPrepositional) {
      nounPhrase.Unlink();
      prepositionBar.Remove();
      prepositionPhrase.Remove();
      object.InsertFirstChild(nounPhrase);
      object.SetPrimaryRef(nounPhrase);
      prepositionBar.Release();
      prepositionPhrase.Release();
      SetObjectValues(object, newCode, CPoolString(), Default());
    } else if (kind == kElementRelativized) {
      prepositionBar.Remove();
      prepositionBar.Release();
      SetObjectValues(relativeBar, newCode, CPoolString(), Default());
    } else {
      object.SetSynthAttr(Default(), kAttrObjectType, CRuleValue::FromInt(newCode));
    }
    return true;
  }
  if (newKind != kElementPrepositional)
    return true;
  if (kind == kElementNounPhrase) {
    prepositionBar = GroupOver(kPhrasePrepositionBar,
                               NewPrepositionWord(preposition, source, target));
    prepositionPhrase = NewGroupNode(kPhrasePrepositionPhrase, CNodeRef());
    prepositionPhrase.AppendChild(prepositionBar);
    nounPhrase.Unlink();
    prepositionPhrase.AppendChild(nounPhrase);
    prepositionPhrase.SetPrimaryRef(nounPhrase);
    object.InsertFirstChild(prepositionPhrase);
    object.SetPrimaryRef(prepositionPhrase);
    SetObjectValues(object, newCode, preposition, TargetSide());
  } else if (kind == kElementPrepositional) {
    ReplacePreposition(prepositionBar, preposition, source, target);
    SetObjectValues(object, newCode, preposition, TargetSide());
  } else if (kind == kElementRelativized) {
    if (prepositionBar.IsEmpty()) {
      prepositionBar = NewGroupNode(kPhrasePrepositionBar, CNodeRef());
      relativeBar.InsertFirstChild(prepositionBar);
    }
    ReplacePreposition(prepositionBar, preposition, source, target);
    SetObjectValues(relativeBar, newCode, preposition, TargetSide());
  }
  return true;
}

CFrameElement::CFrameElement(int32_t newCode, int32_t newKind, const CPoolString& preposition,
                             const CPoolString& determiner, const CPoolString& head,
                             const CLexiconRef& source, const CLexiconRef& target) {
  CWordRef word = target.LookupWord(head);
  uint8_t pos = kPosNoun;
  bool restricted = false;
  for (uint8_t candidate : {kPosNoun, kPosAdjective, kPosPronoun, kPosPPro}) {
    if (word.HasAttr(Default(), PosArg(candidate))) {
      word.SetAttr(Default(), PosArg(candidate));
      pos = candidate == kPosPPro ? kPosPronoun : candidate;
      restricted = true;
      break;
    }
  }
  if (!restricted && word.HasAttr(Default(), PosArg(kPosVerb))) {
    word.SetAttr(Default(), PosArg(kPosVerb));
    word.SetSynthAttr(Default(), kAttrTense, CRuleValue::FromInt(1001));
    pos = kPosVerb;
  }
  word.Disambiguate(Default(), source);
  word.Disambiguate(Default(), source);
  auto hasForm = [&](int32_t flag) {
    return word.IsAttr(Default(), CAttrArg(kMorphQuery, pos, CRuleValue::FromInt(flag)));
  };
  word.SetSynthAttr(Default(), kAttrNumber, CRuleValue::FromInt(hasForm(1) ? 1016 : 1015));
  if (hasForm(38))
    word.SetSynthAttr(Default(), kAttrGender, CRuleValue::FromInt(1043));
  else if (hasForm(39))
    word.SetSynthAttr(Default(), kAttrGender, CRuleValue::FromInt(1042));
  else if (hasForm(43))
    word.SetSynthAttr(Default(), kAttrGender, CRuleValue::FromInt(1044));
  word.SwapSides();
  const CNodeRef headNode = NewWordNode(word);

  CNodeRef determinerNode;
  if (!determiner.IsEmpty()) {
    CWordRef article = target.LookupWord(determiner);
    for (uint8_t candidate : {kPosArticle, kPosPossessive, kPosDemonstrative, kPosAdjective}) {
      if (article.HasAttr(Default(), PosArg(candidate))) {
        article.SetAttr(Default(), PosArg(candidate));
        break;
      }
    }
    article.Disambiguate(Default(), source);
    article.Disambiguate(Default(), source);
    article.SwapSides();
    for (uint32_t attribute : {kAttrNumber, kAttrGender})
      article.SetSynthAttr(Default(), attribute, word.GetSynthAttr(TargetSide(), attribute));
    determinerNode = NewWordNode(article);
  }

  const CNodeRef bar = GroupOver(kPhraseNounBar, headNode);
  const CNodeRef phrase = GroupOver(kPhraseNounPhrase, bar);
  if (!determinerNode.IsEmpty()) {
    const CNodeRef group = GroupOver(kPhraseDeterminer, determinerNode);
    phrase.InsertFirstChild(group);
    phrase.AddReference(group);
  }

  CNodeRef node = NewGroupNode(kPhraseObject, CNodeRef());
  switch (newKind) {
    case kElementNounPhrase:
    case kElementAdjective:
    case kElementPrepositional:
      if (newKind != kElementPrepositional || preposition.IsEmpty()) {
        node.AppendChild(phrase);
        node.SetPrimaryRef(phrase);
      } else {
        const CNodeRef prepBar =
            GroupOver(kPhrasePrepositionBar, NewPrepositionWord(preposition, source, target));
        const CNodeRef prepPhrase = NewGroupNode(kPhrasePrepositionPhrase, phrase);
        prepPhrase.AppendChild(prepBar);
        prepPhrase.AppendChild(phrase);
        node.AppendChild(prepPhrase);
        node.SetPrimaryRef(prepPhrase);
      }
      break;
    case kElementParticle:
      headNode.Remove();
      node.AppendChild(headNode);
      node.SetPrimaryRef(headNode);
      break;
    case kElementRelativized:
    case kElementRelativized2:
      ReportMessage("tried to create a relativized object");
      node.Release();
      break;
    default:
      node.Release();
      break;
  }
  if (!node.IsEmpty())
    SetObjectValues(node, newCode, preposition, Default());
  object = node;
}
