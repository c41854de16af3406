// The Spanish target words and verb groups of CSpanishGrammar.
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/TreeNode.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/LanguageGrammars.h"
#include "engine/morphology/SpanishForms.h"

#include <initializer_list>

namespace {

constexpr int32_t kValAccusative = 1035;
constexpr int32_t kValDative = 1036;
constexpr int32_t kValGenitive = 1037;
constexpr int32_t kValUndeclined = 1038;
constexpr int32_t kValFifthForm = 1039;
constexpr int32_t kValObjOfPrep = 1041;
constexpr int32_t kValFeminine = 1042;
constexpr int32_t kValMasculine = 1043;
constexpr int32_t kValNeuter = 1044;

bool IsOneOf(const CPoolString& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (text.Compare(word, kCompareExact) == kCompareEqual)
      return true;
  return false;
}

}  // namespace

CPoolString SpanishModalVerb(int32_t modal) {
  switch (modal) {
    case kModalBe: return CPoolString("ser");
    case kModalHave: return CPoolString("haber");
    case kModalWill: return CPoolString("estar");
    case kModalShould:
    case kModalMust:
    case kModalUsedTo: return CPoolString("deber");
    case 1025: case 1026: case kModalCan: case 1028: return CPoolString("poder");
    case kModalDo: return CPoolString("hacer");
    case kModalWollen: return CPoolString("querer");
    default: return CPoolString();
  }
}

uint8_t SpanishModalClass(int32_t modal) {
  switch (modal) {
    case kModalBe: return kClassSer;
    case kModalHave: return kClassHaber;
    case kModalWill: return kClassEstar;
    case kModalShould:
    case kModalMust:
    case kModalUsedTo: return kClassDeber;
    case 1025: case 1026: case kModalCan: case 1028: return kClassPoder;
    case kModalDo: return kClassHacer;
    case kModalWollen: return kClassQuerer;
    default: return kClassNone;
  }
}

CPoolString CSpanishGrammar::Generate(const CPoolString& word, const CDictEntryRef& record,
                                      uint8_t form, uint8_t subForm) {
  CMorphology* object = GetMorphology().GetMorphology();
  if (object == nullptr || record.GetFirstFlag() == kClassNone)
    return word;
  CPoolString result = word;
  bool found = false;
  CPoolString prefix;
  object->GenerateForm(result, record, form, subForm, found, prefix);
  result.Append(prefix);
  return result;
}

CPoolString CSpanishGrammar::InflectOne(const CPoolString& word, const CDictEntryRef& record,
                                        const CNodeRef&, const CNodeRef& agreement) {
  const bool plural = SynthInt(agreement, kAttrNumber) == kValPlural;
  const int32_t gender = SynthInt(agreement, kAttrGender);
  uint8_t subForm = 0;
  switch (record.GetPartOfSpeech()) {
    case kPosNoun:
      if (SynthInt(agreement, kAttrCase) == kValFifthForm) {
        subForm = 5;
      } else {
        subForm = static_cast<uint8_t>(1 + (plural ? 2 : 0) + (gender == kValFeminine ? 1 : 0));
        if (gender != kValFeminine && gender != kValMasculine) {
          const CNamedValuesList values = record.GetNamedValues();
          if (values.HasName(CPoolString("Feminine")) && !values.HasName(CPoolString("Masculine")))
            ++subForm;
        }
      }
      break;
    case kPosPronoun:
    case kPosVerb:
    case kPosAdjective:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosRelative:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosQuantifier:
      subForm = gender == kValFeminine ? (plural ? 4 : 2) : (plural ? 3 : 1);
      if (record.GetPartOfSpeech() == kPosVerb)
        ++subForm;
      break;
    case kPosPPro:
      switch (SynthInt(agreement, kAttrCase)) {
        case 0:
        case kValNominative:
        case kValUndeclined:
        case kValFifthForm: subForm = 1; break;
        case kValAccusative: subForm = 2; break;
        case kValDative: subForm = 3; break;
        case kValGenitive: subForm = 5; break;
        case kValReflexive: subForm = 6; break;
        case kValObjOfPrep: subForm = 4; break;
        default: return CPoolString();
      }
      break;
    default:
      return word;
  }
  return Generate(word, record, 1, subForm);
}

void CSpanishGrammar::InflectWord(const CNodeRef& node, const CNodeRef& root, CLexiconRef* target,
                                  CLexiconRef*) {
  InflectTargetWord(node, root, target, false);
}

CPoolString CSpanishGrammar::PronounForm(const CNodeRef& pronoun) {
  if (pronoun.IsEmpty())
    return CPoolString();
  const uint32_t person = PersonIndex(pronoun);
  const uint32_t gender = SynthInt(pronoun, kAttrGender) == kValFeminine ? 2 : 1;
  switch (SynthInt(pronoun, kAttrCase)) {
    case kValNominative: return SpanishPronoun(person, gender, ESpanishPronounCase::Subject);
    case kValAccusative: return SpanishPronoun(person, gender, ESpanishPronounCase::Accusative);
    case kValDative: return SpanishPronoun(person, gender, ESpanishPronounCase::Dative);
    case kValReflexive: return SpanishPronoun(person, gender, ESpanishPronounCase::Reflexive);
    case kValObjOfPrep: return SpanishPronoun(person, gender, ESpanishPronounCase::Prepositional);
    default: return CPoolString();
  }
}

CPoolString CSpanishGrammar::ParticipleForm(const CPoolString& word, const CDictEntryRef& record,
                                            int32_t code, bool agree, uint32_t gender,
                                            uint32_t number) {
  if (code == kTenseGerund)
    return Generate(word, record, 1, 1);
  uint8_t subForm = 2;
  if (agree)
    subForm = static_cast<uint8_t>(subForm + (gender == 2 ? 1 : 0) + (number == 2 ? 2 : 0));
  return Generate(word, record, 1, subForm);
}

CPoolString CSpanishGrammar::FiniteForm(const CPoolString& word, const CDictEntryRef& record,
                                        int32_t tense, int32_t mood, uint32_t person, bool agree,
                                        uint32_t gender, uint32_t number) {
  if (tense == kTenseInfinitive || record.GetFirstFlag() == 0)
    return word;
  const uint8_t index = static_cast<uint8_t>(person);
  if (mood == 3)
    return Generate(word, record, 9, index);
  if (mood == 4)
    return Generate(word, record, 9, person == 2 ? 1 : index);
  if (mood == 2)
    return Generate(word, record, tense == 1 ? 7 : 8, index);
  switch (tense) {
    case 1: return Generate(word, record, 2, index);
    case 2:
    case 3: return Generate(word, record, 3, index);
    case 4: return Generate(word, record, 4, index);
    case 5: return Generate(word, record, 5, index);
    case 6: return Generate(word, record, 6, index);
    case kTenseGerund: return Generate(word, record, 1, 1);
    case kTensePastParticiple: return ParticipleForm(word, record, tense, agree, gender, number);
    default: return word;
  }
}

void CSpanishGrammar::BuildVerbGroup(const CNodeRef& node, const CNodeRef& root, CLexiconRef*,
                                     CLexiconRef*) {
  const CNodePath side = CNodePath::OnSide(kSideTarget);
  if (node.IsEmpty() || node.GetType() != kNodeWord)
    return;
  const CLiteralEntryRef record = node.GetLexRecord(side);
  if (record.IsEmpty() || record.GetPartOfSpeech() != kPosVerb)
    return;
  CPoolString preceding = SynthText(node, kAttrPrecedingWords);
  if (!preceding.IsEmpty())
    preceding.AppendChar(' ');
  preceding.Append(node.GetCompoundPrefix());
  CNodeRef subject = RackNodeOr(node, root, SynthInt(node, kAttrVerbSubject));
  const int32_t directNumber = SynthInt(node, kAttrDOPron);
  const int32_t indirectNumber = SynthInt(node, kAttrIDOPron);
  const CNodeRef direct = directNumber != 0 && !root.IsEmpty() ? root.GetRackNode(directNumber) : CNodeRef();
  CNodeRef indirect = indirectNumber != 0 && !root.IsEmpty() ? root.GetRackNode(indirectNumber) : CNodeRef();

  int32_t modal = SynthInt(node, kAttrModal);
  int32_t tenseValue = SynthInt(node, kAttrTense);
  if (modal == kModalWill || modal == kModalWould || modal == kModalUsedTo || modal == kModalDo) {
    if (modal == kModalWill)
      tenseValue = kValFuture;
    else if (modal == kModalWould)
      tenseValue = kValConditional;
    else if (modal == kModalUsedTo)
      tenseValue = kValImperfect;
    modal = 0;
    node.SetSynthAttr(side, kAttrTense, CRuleValue::FromInt(tenseValue));
    node.SetSynthAttr(side, kAttrModal, CRuleValue::FromInt(0));
  }

  CVerbGroupList list;
  list.Start(record.GetSecondText(), kPosVerb, record.GetFirstFlag());
  const int32_t personValue = SynthInt(subject, kAttrPerson);
  uint32_t person = personValue == kValFirstPerson ? 1 : personValue == kValSecondPerson ? 2 : 3;
  int32_t tense = TenseCode(tenseValue);
  const bool agree = tense == kTensePastParticiple;
  if (agree && subject.IsSameNode(node) && SynthInt(node, kAttrAgreeWith) != 0)
    subject = RackNodeOr(node, root, SynthInt(node, kAttrAgreeWith));
  uint32_t number = 1;
  if (SynthInt(subject, kAttrNumber) == kValPlural) {
    person += 3;
    number = 2;
  }
  const int32_t voice = SynthInt(node, kAttrVoice);
  if (voice == kValPassive)
    person = number == 2 ? 6 : 3;
  if (SynthInt(node, kAttrVerbReflexive) == kValTrue ||
      (record.GetAttributes().GetMask() & kReflexiveVerbMask) != 0) {
    indirect = subject;
    subject.SetSynthAttr(side, kAttrCase, CRuleValue::FromInt(kValReflexive));
  }
  const int32_t genderValue = SynthInt(subject, kAttrGender);
  const uint32_t gender = genderValue == kValFeminine ? 2 : genderValue == kValNeuter ? 3 : 1;

  const bool progressive = SynthInt(node, kAttrProgressive) == kValTrue;
  const bool perfect = SynthInt(node, kAttrPerfect) == kValTrue;
  if (progressive)
    list.PrependTurning("estar", kClassEstar,
                        ParticipleForm(list.Head(), list.Companion(), kTenseGerund, false, gender, number));
  if (voice == kValTruePassive)
    list.PrependTurning("ser", kClassSer,
                        ParticipleForm(list.Head(), list.Companion(), kTensePastParticiple, true, gender, number));
  if (perfect)
    list.PrependTurning("haber", kClassHaber,
                        ParticipleForm(list.Head(), list.Companion(), kTensePastParticiple, agree, gender, number));
  if (modal == kModalGoingTo) {
    list.PutTwoInFront("ir", "a", kClassIr);
    modal = 0;
  } else if (modal != 0 && modal != kModalBe && modal != kModalHave && modal != kModalTo) {
    list.Prepend(SpanishModalVerb(modal), SpanishModalClass(modal));
    if (perfect && modal == kModalShould)
      tense = 6;
    if (perfect && modal == kModalMust)
      list.InsertAfterHead("de");
  }
  const bool negative = SynthInt(node, kAttrNegative) == kValTrue;
  const int32_t moodValue = SynthInt(node, kAttrMood);
  const int32_t mood = moodValue == kValImperative ? (negative ? 4 : 3)
                       : moodValue == kValIndicative ? 1
                       : moodValue == kValSubjunctive ? 2
                                                      : 0;
  // With "to" the verb itself stays in the infinitive.
  if (modal != kModalTo)
    list.SetHead(FiniteForm(list.Head(), list.Companion(), tense, mood, person, agree, gender, number));

  CPoolString indirectClitic = PronounForm(indirect);
  const CPoolString directClitic = PronounForm(direct);
  if (IsOneOf(directClitic, {"lo", "la", "los", "las"}) && IsOneOf(indirectClitic, {"le", "les"}))
    indirectClitic = CPoolString("se");
  if (!indirectClitic.IsEmpty() || !directClitic.IsEmpty()) {
    if (mood == 3) {
      list.SetLast(AttachSpanishClitics(list.Last(), indirectClitic, directClitic));
    } else if ((modal == 0 || perfect) && (tense != kTenseInfinitive || perfect)) {
      if ((tense == kTenseGerund && !perfect) || progressive) {
        list.SetLast(AttachSpanishClitics(list.Last(), indirectClitic, directClitic));
      } else {
        CPoolString pair = indirectClitic + " " + directClitic;
        pair.TrimLeft(' ');
        pair.TrimRight(' ');
        list.Prepend(pair, list.CompanionClass());
      }
    } else {
      list.SetLast(AttachSpanishClitics(list.Last(), indirectClitic, directClitic));
    }
  }
  if (voice == kValPassive)
    list.Prepend("se", list.CompanionClass());
  if (negative)
    list.Prepend("no", list.CompanionClass());
  list.PrefixLast(preceding);

  const uint32_t count = list.GetCount();
  CPoolString aux;
  CPoolString words;
  if (count <= 1) {
    words = list.Join(0, count);
  } else {
    aux = list.Join(0, 1);
    words = list.Join(1, count);
  }
  node.SetSynthAttr(side, kAttrTargetWord, CRuleValue::FromString(words));
  node.SetSynthAttr(side, kAttrAux, CRuleValue::FromString(aux));
  node.SetSynthAttr(side, kAttrMorphologyDone, CRuleValue::FromInt(kValTrue));
}
