// The inflection steps the English and Spanish grammars share.
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/TreeNode.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/LanguageGrammars.h"

namespace {

void Trim(CPoolString& text) {
  text.TrimLeft(' ');
  text.TrimRight(' ');
}

// The record of a marked word of a target expression, from the target
// lexicon: the entry of the node's part of speech, else the first of an
// adjective, noun, article or verb entry. Empty when there is none.
CDictEntryRef LookUpMarkedWord(CLexiconRef* target, const CPoolString& word,
                               uint8_t partOfSpeech) {
  if (target == nullptr || target->IsEmpty())
    return CDictEntryRef();
  CTranslationRef entries(1, target->GetLanguage(), target->GetOtherLanguage());
  if (!CLexicon::LookupHeadword(*target, word, entries, false))
    return CDictEntryRef();
  const uint8_t order[] = {partOfSpeech, kPosAdjective, kPosNoun, kPosArticle, kPosVerb};
  for (uint8_t wanted : order)
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
      if (entries.GetEntryPos(i, false) == wanted)
        return CompanionRecord(word, wanted, entries.GetEntryFlag(i));
  return CDictEntryRef();
}

}  // namespace

CPoolString CMorphologyGrammar::InflectOne(const CPoolString& word, const CDictEntryRef&,
                                           const CNodeRef&, const CNodeRef&) {
  return word;
}

void CMorphologyGrammar::InflectTargetWord(const CNodeRef& node, const CNodeRef& root,
                                           CLexiconRef* target, bool ordinals) {
  if (node.IsEmpty() || node.GetType() != kNodeWord)
    return;
  const CNodePath side = CNodePath::OnSide(kSideTarget);
  const CLiteralEntryRef record = node.GetLexRecord(side);
  if (node.Describe(false).StartsWith(CPoolString("Number"))) {
    if (ordinals && SynthInt(node, kAttrSynthOrdinal) == 1) {
      const CPoolString digits = node.GetSynthAttr(side, kAttrWord).ToString();
      node.SetSynthAttr(side, kAttrTargetWord, CRuleValue::FromString(EnglishOrdinal(digits)));
      node.SetSynthAttr(side, kAttrMorphologyDone, CRuleValue::FromInt(kValTrue));
    }
    return;
  }
  const CPoolString trailing = SynthText(node, kAttrTrailingWords);
  const CPoolString preceding = SynthText(node, kAttrPrecedingWords);
  node.SetSynthAttr(side, kAttrTrailingWords, CRuleValue::FromString(CPoolString()));
  node.SetSynthAttr(side, kAttrPrecedingWords, CRuleValue::FromString(CPoolString()));
  const CNodeRef agreement = RackNodeOr(node, root, SynthInt(node, kAttrAgreeWith));

  const CPoolString lemma = record.GetSecondText();
  CPoolString text = preceding + " " + lemma;
  if (preceding.ContainsChar('*') || trailing.ContainsChar('*') || SynthInt(node, kAttrModal2) != 0)
    text.AppendChar('*');
  text.AppendChar(' ');
  text.Append(trailing);
  Trim(text);
  node.SetSynthAttr(side, kAttrTargetWord, CRuleValue::FromString(text));

  CPoolString output;
  if (!text.ContainsChar(' ')) {
    if (text.CharFromEnd(0) == '*')
      text.DropRight(1);
    const CDictEntryRef companion =
        CompanionRecord(text, record.GetPartOfSpeech(), record.GetFirstFlag());
    const CPoolString form = InflectOne(text, companion, node, agreement);
    if (form.IsEmpty()) {
      node.SetSynthAttr(side, kAttrUnknownWord, CRuleValue::FromInt(kValTrue));
      output = text;
    } else {
      output = form;
    }
  } else {
    CPoolString rest = text;
    while (!rest.IsEmpty()) {
      uint32_t at = 0;
      CPoolString word;
      if (rest.FindCharAt(' ', at)) {
        rest.Mid(word, 0, at);
        rest.Delete(0, at + 1);
      } else {
        word = rest;
        rest = CPoolString();
      }
      if (word.IsEmpty())
        continue;
      if (word.CharFromEnd(0) == '*') {
        word.DropRight(1);
        const CDictEntryRef found = LookUpMarkedWord(target, word, record.GetPartOfSpeech());
        if (!found.IsEmpty()) {
          const CPoolString form = InflectOne(word, found, node, agreement);
          if (!form.IsEmpty())
            word = form;
        }
      }
      if (!output.IsEmpty())
        output.AppendChar(' ');
      output.Append(word);
    }
  }
  CPoolString finished = node.GetCompoundPrefix();
  finished.Append(output);
  Trim(finished);
  node.SetSynthAttr(side, kAttrTargetWord, CRuleValue::FromString(finished));
  node.SetSynthAttr(side, kAttrMorphologyDone, CRuleValue::FromInt(kValTrue));
}
