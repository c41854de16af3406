#include "engine/morphology/GrammarWords.h"

#include "engine/base/RuleValue.h"
#include "engine/model/NodePath.h"
#include "engine/model/TreeNode.h"

int32_t SynthInt(const CNodeRef& node, uint32_t code) {
  if (node.IsEmpty())
    return 0;
  return node.GetSynthAttr(CNodePath::OnSide(kSideTarget), code).ToInt();
}

CPoolString SynthText(const CNodeRef& node, uint32_t code) {
  if (node.IsEmpty())
    return CPoolString();
  CPoolString text = node.GetSynthAttr(CNodePath::OnSide(kSideTarget), code).ToString();
  if (text.Compare("0", kCompareExact) == kCompareEqual)
    return CPoolString();
  return text;
}

CNodeRef RackNodeOr(const CNodeRef& node, const CNodeRef& root, int32_t number) {
  if (number == 0 || root.IsEmpty())
    return node;
  CNodeRef other = root.GetRackNode(number);
  return other.IsEmpty() ? node : other;
}

int32_t TenseCode(int32_t tense) {
  switch (tense) {
    case kValInfinitive: return kTenseInfinitive;
    case kValPastTense: return 2;
    case kValPreterite: return 3;
    case kValImperfect: return 4;
    case kValFuture: return 5;
    case kValConditional: return 6;
    case kValGerund: return kTenseGerund;
    case kValPastParticiple: return kTensePastParticiple;
    default: return 1;
  }
}

uint32_t PersonIndex(const CNodeRef& subject) {
  const int32_t person = SynthInt(subject, kAttrPerson);
  uint32_t index = person == kValFirstPerson ? 1 : person == kValSecondPerson ? 2 : 3;
  if (SynthInt(subject, kAttrNumber) == kValPlural)
    index += 3;
  return index;
}

CDictEntryRef CompanionRecord(const CPoolString& lemma, uint8_t partOfSpeech,
                              uint8_t inflectionClass) {
  CDictEntryRef record;
  record.CreateWith(lemma, partOfSpeech, inflectionClass, CFeatureSet(0), CAttrBitSet(), lemma,
                    CPoolString(), CPoolString());
  return record;
}

void CVerbGroupList::Start(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass) {
  m_words.Clear();
  m_words.Append(lemma);
  m_partOfSpeech = partOfSpeech;
  TakeClass(inflectionClass);
}

void CVerbGroupList::TakeClass(uint8_t inflectionClass) {
  m_class = inflectionClass;
  m_companion = CompanionRecord(Head(), m_partOfSpeech, inflectionClass);
}

void CVerbGroupList::PrependTurning(const char* word, uint8_t inflectionClass,
                                    const CPoolString& turned) {
  m_words.SetAt(0, turned);
  m_words.InsertAt(0, CPoolString(word));
  TakeClass(inflectionClass);
}

void CVerbGroupList::Prepend(const CPoolString& word, uint8_t inflectionClass) {
  m_words.InsertAt(0, word);
  TakeClass(inflectionClass);
}

void CVerbGroupList::PutTwoInFront(const char* first, const char* second,
                                   uint8_t inflectionClass) {
  m_words.InsertAt(0, CPoolString(second));
  m_words.InsertAt(0, CPoolString(first));
  TakeClass(inflectionClass);
}

void CVerbGroupList::InsertAfterHead(const char* word) {
  m_words.InsertAt(1, CPoolString(word));
}

void CVerbGroupList::SetHead(const CPoolString& word) {
  m_words.SetAt(0, word);
}

void CVerbGroupList::SetLast(const CPoolString& word) {
  m_words.SetAt(m_words.GetCount() - 1, word);
}

void CVerbGroupList::PrefixLast(const CPoolString& text) {
  if (text.IsEmpty())
    return;
  SetLast(text + Last());
}

CPoolString CVerbGroupList::Join(uint32_t from, uint32_t to) const {
  CPoolString text;
  for (uint32_t i = from; i < to && i < m_words.GetCount(); ++i) {
    CPoolString word = m_words.At(i);
    word.TrimLeft(' ');
    word.TrimRight(' ');
    if (word.IsEmpty())
      continue;
    if (!text.IsEmpty())
      text.AppendChar(' ');
    text.Append(word);
  }
  return text;
}
