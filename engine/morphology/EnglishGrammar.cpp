// The English target words and verb groups of CEnglishGrammar.
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/TreeNode.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/LanguageGrammars.h"

namespace {

const char* const kBeForms[7] = {"", "am", "are", "is", "are", "are", "are"};

}  // namespace

CPoolString EnglishModalWord(int32_t modal) {
  static const char* const kWords[] = {"be",    "have",  "will", "would",   "should", "might", "may",
                                       "can",   "could", "do",   "must", "used to", "to"};
  if (modal >= kModalBe && modal <= kModalTo)
    return CPoolString(kWords[modal - kModalBe]);
  return CPoolString();
}

CPoolString EnglishNegativeContraction(const CPoolString& text) {
  static const char* const kPairs[][2] = {
      {"do not", "don't"}, {"will not", "won't"}, {"does not", "doesn't"}, {"did not", "didn't"}};
  for (const auto& pair : kPairs)
    if (text.Compare(pair[0], kCompareExact) == kCompareEqual)
      return CPoolString(pair[1]);
  return text;
}

CPoolString EnglishOrdinal(const CPoolString& digits) {
  CPoolString text = digits;
  const char last = static_cast<char>(digits.CharFromEnd(0));
  const bool teen = digits.GetLength() >= 2 && digits.CharFromEnd(1) == '1';
  if (teen)
    text.Append(CPoolString("th"));
  else if (last == '1')
    text.Append(CPoolString("st"));
  else if (last == '2')
    text.Append(CPoolString("nd"));
  else if (last == '3')
    text.Append(CPoolString("rd"));
  else
    text.Append(CPoolString("th"));
  return text;
}

void CEnglishGrammar::Generate(CPoolString& word, const CDictEntryRef& record, uint8_t subForm) {
  CMorphology* object = GetMorphology().GetMorphology();
  if (object == nullptr)
    return;
  bool found = false;
  CPoolString prefix;
  object->GenerateForm(word, record, 1, subForm, found, prefix);
}

CPoolString CEnglishGrammar::WordForm(const CPoolString& word, const CDictEntryRef& record,
                                      const CNodeRef& node, const CNodeRef& agreement) {
  uint8_t subForm = 0;
  switch (record.GetPartOfSpeech()) {
    case kPosNoun:
      subForm = SynthInt(agreement, kAttrNumber) == kValPlural ? 2 : 1;
      if (SynthInt(node, kAttrIsPossessive) == kValTrue)
        subForm = static_cast<uint8_t>(subForm + 2);
      break;
    case kPosAdjective:
    case kPosAdverb: {
      const int32_t comparison = SynthInt(node, kAttrComparison);
      subForm = comparison == kValComparative ? 2 : comparison == kValSuperlative ? 3 : 1;
      break;
    }
    case kPosPPro: {
      const int32_t wordCase = SynthInt(node, kAttrCase);
      subForm = wordCase == kValNominative ? 1 : wordCase == kValReflexive ? 4 : 2;
      break;
    }
    default:
      return word;
  }
  CMorphology* object = GetMorphology().GetMorphology();
  if (object == nullptr)
    return word;
  CPoolString form = word;
  bool found = false;
  CPoolString prefix;
  object->GenerateForm(form, record, 1, subForm, found, prefix);
  if (found)
    form.Append(prefix);
  return form;
}

void CEnglishGrammar::InflectWord(const CNodeRef& node, const CNodeRef& root, CLexiconRef* target,
                                  CLexiconRef*) {
  InflectTargetWord(node, root, target, true);
}

CPoolString CEnglishGrammar::InflectOne(const CPoolString& word, const CDictEntryRef& record,
                                        const CNodeRef& node, const CNodeRef& agreement) {
  return WordForm(word, record, node, agreement);
}

CPoolString CEnglishGrammar::FiniteForm(const CPoolString& word, const CDictEntryRef& record,
                                        int32_t tense, int32_t mood, uint32_t person) {
  if (mood == 3 || mood == 4)
    return word;
  const bool be = word.Compare("be", kCompareExact) == kCompareEqual;
  // "be" has its own forms whatever class the record carries.
  if (be && tense == 1)
    return CPoolString(kBeForms[person <= 6 ? person : 0]);
  if (be && tense >= 2 && tense <= 4)
    return CPoolString(person == 1 || person == 3 ? "was" : "were");
  if (record.GetFirstFlag() == 0)
    return word;
  CPoolString form = word;
  if (tense == 1) {
    if (person == 3)
      Generate(form, record, 2);
  } else if (tense >= 2 && tense <= 4) {
    Generate(form, record, 3);
  } else if (tense == kTenseGerund) {
    Generate(form, record, 5);
  } else if (tense == kTensePastParticiple) {
    Generate(form, record, 4);
  }
  return form;
}

CPoolString CEnglishGrammar::ParticipleForm(const CPoolString& word, const CDictEntryRef& record,
                                            int32_t code) {
  CPoolString form = word;
  if (code == kTensePastParticiple)
    Generate(form, record, 4);
  else if (code == kTenseGerund)
    Generate(form, record, 5);
  return form;
}

void CEnglishGrammar::BuildVerbGroup(const CNodeRef& node, const CNodeRef& root, CLexiconRef*,
                                     CLexiconRef*) {
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  const CLiteralEntryRef record = node.GetLexRecord(target);
  if (record.IsEmpty() || record.GetPartOfSpeech() != kPosVerb)
    return;
  CPoolString preceding = SynthText(node, kAttrPrecedingWords);
  if (!preceding.IsEmpty())
    preceding.AppendChar(' ');
  preceding.Append(node.GetCompoundPrefix());
  const CNodeRef subject = RackNodeOr(node, root, SynthInt(node, kAttrVerbSubject));

  CVerbGroupList list;
  list.Start(record.GetSecondText(), record.GetPartOfSpeech(), record.GetFirstFlag());
  const int32_t voice = SynthInt(node, kAttrVoice);
  int32_t modal = SynthInt(node, kAttrModal);
  if (voice == kValPassive || voice == kValTruePassive)
    list.PrependTurning("be", kClassBe, ParticipleForm(list.Head(), list.Companion(), kTensePastParticiple));
  if (modal == kModalGoingTo) {
    list.PutTwoInFront("go", "to", kClassGo);
    list.PrependTurning("be", kClassBe, ParticipleForm(list.Head(), list.Companion(), kTenseGerund));
    modal = 0;
  } else if (SynthInt(node, kAttrProgressive) == kValTrue) {
    list.PrependTurning("be", kClassBe, ParticipleForm(list.Head(), list.Companion(), kTenseGerund));
  }
  const bool negative = SynthInt(node, kAttrNegative) == kValTrue;
  const bool perfect = SynthInt(node, kAttrPerfect) == kValTrue;
  if (modal == kModalWollen) {
    list.PutTwoInFront("want", "to", kClassWant);
    modal = negative && !perfect ? kModalDo : 0;
  }
  if (perfect)
    list.PrependTurning("have", kClassHave,
                        ParticipleForm(list.Head(), list.Companion(), kTensePastParticiple));
  const int32_t tense = TenseCode(SynthInt(node, kAttrTense));
  const bool nonFinite = tense == kTenseGerund || tense == kTensePastParticiple || tense == kTenseInfinitive;
  if (!negative || nonFinite || modal != 0) {
    if (modal == kModalMust && tense == 4)
      list.Prepend("had to", kClassNone);
    else if (modal != 0)
      list.Prepend(EnglishModalWord(modal), modal == kModalDo ? kClassDo : kClassNone);
  } else if (list.GetCount() == 1 && list.Head().Compare("be", kCompareExact) != kCompareEqual) {
    list.Prepend("do", kClassDo);
  }
  // A negated infinitive or participle without a modal takes "not" in
  // front of the whole group ("not go", "not be seen"), like a gerund.
  const bool notInFront = negative && (tense == kTenseGerund || (modal == 0 && (tense == kTenseInfinitive || tense == kTensePastParticiple)));
  if (negative && !notInFront) {
    if (list.Head().Compare("to", kCompareExact) == kCompareEqual && modal != 0) {
      list.SetHead("not");
      list.InsertAfterHead("to");
    } else {
      list.InsertAfterHead("not");
    }
  }
  uint32_t person = PersonIndex(subject);
  const int32_t moodValue = SynthInt(node, kAttrMood);
  const int32_t mood = moodValue == kValImperative ? (negative ? 4 : 3)
                       : moodValue == kValIndicative ? 1
                       : moodValue == kValSubjunctive ? 2
                                                      : 0;
  if (list.CompanionClass() != kClassNone)
    list.SetHead(FiniteForm(list.Head(), list.Companion(), tense, mood, person));
  if (notInFront)
    list.Prepend("not", kClassNone);
  list.PrefixLast(preceding);

  CPoolString aux;
  CPoolString words;
  const uint32_t count = list.GetCount();
  const bool beAlone = count == 1 && record.GetSecondText().Compare("be", kCompareExact) == kCompareEqual;
  if (beAlone) {
    aux = list.Join(0, 1);
  } else if (count == 1 || (count == 2 && negative)) {
    words = list.Join(0, count);
  } else if (!negative) {
    aux = list.Join(0, 1);
    words = list.Join(1, count);
  } else {
    aux = list.Join(0, 2);
    words = list.Join(2, count);
  }
  aux = EnglishNegativeContraction(aux);
  node.SetSynthAttr(target, kAttrTargetWord, CRuleValue::FromString(words));
  node.SetSynthAttr(target, kAttrAux, CRuleValue::FromString(aux));
  node.SetSynthAttr(target, kAttrMorphologyDone, CRuleValue::FromInt(kValTrue));
}
