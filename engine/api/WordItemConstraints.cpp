#include "engine/api/WordItemConstraints.h"

#include "engine/api/SentencePipeline.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/model/WordNode.h"

namespace {

// Feature values of the morphological tests.
enum EFormValue : int32_t {
  kFormNominative = 0,
  kFormPlural = 1,
  kFormSingular = 2,
  kFormAccusative = 4,
  kFormDative = 5,
  kFormGenitive = 6,
  kFormFirstSingular = 14,
  kFormSecondSingular = 15,
  kFormThirdSingular = 16,
  kFormFirstPlural = 17,
  kFormSecondPlural = 18,
  kFormThirdPlural = 19,
};

struct STenseRow {
  uint32_t code;
  int32_t form;
};

// Tense codes and the verb form each keeps; the thirteen forms are the
// whole set, so keeping one removes the twelve others.
constexpr STenseRow kTenses[] = {
    {1000, 28}, {1001, 23}, {1003, 27}, {1004, 26}, {1045, 24}, {1046, 25}, {1060, 22},
    {1062, 20}, {1089, 66}, {1090, 67}, {1091, 68}, {69, 69},   {70, 70},
};

constexpr uint32_t kNumberSingular = 1015;
constexpr uint32_t kNumberPlural = 1016;

struct SPersonRow {
  uint32_t code;
  int32_t tested[2];
  int32_t removed[4];
};

constexpr SPersonRow kPersons[] = {
    {1047,
     {kFormFirstPlural, kFormFirstSingular},
     {kFormSecondSingular, kFormSecondPlural, kFormThirdSingular, kFormThirdPlural}},
    {1048,
     {kFormSecondSingular, kFormSecondPlural},
     {kFormFirstPlural, kFormFirstSingular, kFormThirdSingular, kFormThirdPlural}},
    {1049,
     {kFormThirdSingular, kFormThirdPlural},
     {kFormSecondSingular, kFormSecondPlural, kFormFirstPlural, kFormFirstSingular}},
};

struct SCaseRow {
  uint32_t code;
  int32_t kept;
};

constexpr SCaseRow kCases[] = {
    {1034, kFormNominative},
    {1035, kFormAccusative},
    {1036, kFormDative},
    {1037, kFormGenitive},
};
constexpr int32_t kCaseForms[] = {kFormNominative, kFormAccusative, kFormDative, kFormGenitive};

CAttrArg NounForm(int32_t form) {
  return CAttrArg(kGenMorph, kPosNoun, CRuleValue::FromInt(form));
}

CAttrArg VerbForm(int32_t form) {
  return CAttrArg(kMorphQuery, kPosVerb, CRuleValue::FromInt(form));
}

CAttrArg TextArg(int32_t partOfSpeech, const CPoolString& text) {
  return CAttrArg(kTextTest, partOfSpeech, CRuleValue::FromString(text));
}

// Sets the attribute when the node has it.
void Keep(const CNodeRef& node, const CNodePath& path, const CAttrArg& arg) {
  if (node.HasAttr(path, arg))
    node.SetAttr(path, arg);
}

// Takes "<letter><text>--" from the front of the list: the letter's part
// of speech ('A' + code) and the text. False when the list holds no "--".
bool TakePart(CPoolString& list, int32_t& partOfSpeech, CPoolString& text) {
  uint32_t dashes = 0;
  if (!list.FindPos(CPoolString("--"), dashes))
    return false;
  partOfSpeech = dashes > 0 ? static_cast<uint8_t>(list.CharAt(0)) - 'A' : 0;
  text = CPoolString();
  if (dashes > 1)
    list.Mid(text, 1, dashes - 1);
  list.KeepMid(dashes + 2, list.GetLength());
  return true;
}

void ApplyTexts(const CNodeRef& node, const CLexItemRef& item) {
  const CNodePath source;
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  const int32_t pos = item.GetPartOfSpeech();
  CPoolString second = item.GetText2();
  CPoolString third = item.GetText3();
  const CWordRef word = node.GetWord();
  if (word.IsEmpty() || !word.QueryFirstReading()) {
    if (!second.IsEmpty())
      Keep(node, source, TextArg(pos, second));
    if (!third.IsEmpty())
      Keep(node, target, TextArg(pos, third));
    return;
  }
  if (second.IsEmpty() || second.CharAt(0) != '#')
    return;
  second.Delete(0, 1);
  if (!third.IsEmpty() && third.CharAt(0) == '#')
    third.Delete(0, 1);
  int32_t partPos = 0;
  CPoolString partText;
  while (TakePart(second, partPos, partText)) {
    Keep(node, source, TextArg(partPos, partText));
    if (TakePart(third, partPos, partText) && !item.GetText3().IsEmpty())
      Keep(node, target, TextArg(partPos, partText));
  }
  Keep(node, source, TextArg(pos, second));
  Keep(node, target, TextArg(pos, third));
}

void ApplyTense(const CNodeRef& node, const CLexItemRef& item) {
  if (!item.IsCodeMarked(1))
    return;
  const CNodePath path;
  for (const STenseRow& row : kTenses) {
    if (row.code != item.GetCode(1))
      continue;
    if (!node.HasAttr(path, VerbForm(row.form)))
      return;
    for (const STenseRow& other : kTenses) {
      if (other.form != row.form)
        node.SubtractAttr(path, VerbForm(other.form));
    }
    return;
  }
}

void ApplyNumber(const CNodeRef& node, const CLexItemRef& item) {
  if (!item.IsCodeMarked(2))
    return;
  const CNodePath path;
  const bool verb = item.GetPartOfSpeech() == kPosVerb;
  auto form = [verb](int32_t value) { return verb ? VerbForm(value) : NounForm(value); };
  if (item.GetCode(2) == kNumberSingular && node.HasAttr(path, form(kFormSingular)))
    node.SubtractAttr(path, form(kFormPlural));
  else if (item.GetCode(2) == kNumberPlural && node.HasAttr(path, form(kFormPlural)))
    node.SubtractAttr(path, form(kFormSingular));
}

void ApplyPerson(const CNodeRef& node, const CLexItemRef& item) {
  if (item.GetCode(3) == 0 || item.GetPartOfSpeech() != kPosVerb)
    return;
  const CNodePath path;
  for (const SPersonRow& row : kPersons) {
    if (row.code != item.GetCode(3))
      continue;
    if (!node.HasAttr(path, VerbForm(row.tested[0])) &&
        !node.HasAttr(path, VerbForm(row.tested[1])))
      return;
    for (int32_t removed : row.removed)
      node.SubtractAttr(path, VerbForm(removed));
    return;
  }
}

void ApplyCase(const CNodeRef& node, const CLexItemRef& item) {
  if (item.GetCode(4) == 0)
    return;
  const CNodePath path;
  for (const SCaseRow& row : kCases) {
    if (row.code != item.GetCode(4))
      continue;
    if (!node.HasAttr(path, NounForm(row.kept)))
      return;
    for (int32_t form : kCaseForms) {
      if (form != row.kept)
        node.SubtractAttr(path, NounForm(form));
    }
    return;
  }
}

}  // namespace

void ApplyWordItemConstraints(CNodeRef& node, const CLexItemRef& item, const CPoolString& entryText,
                              uint32_t j, const CLexiconRef& sourceLexicon) {
  const CNodePath path;
  const CRuleValue yes = CRuleValue::FromInt(kRuleTrue);
  if (item.GetOptionA()) {
    CLiteralEntryRef source;
    source.SetLiteral(entryText, kPosUnknown, true, sourceLexicon.GetLanguage());
    CLiteralEntryRef target;
    target.SetLiteral(entryText, kPosUnknown, true, sourceLexicon.GetOtherLanguage());
    CWordRef word;
    word.AddReading(CReadingRef(source, target));
    const CNodeRef literal = NewWordNode(word);
    if (!literal.IsEmpty()) {
      const CNodeRef previous = node.GetPrevSibling();
      node.Remove();
      if (!previous.IsEmpty())
        previous.InsertAfter(literal);
      node = literal;
    }
    node.SetSynthAttr(path, kSlotSupplementId, CRuleValue::FromInt(static_cast<int32_t>(j + 1)));
    node.SetSynthAttr(path, kSlotPreventLexical, yes);
  }
  if (item.GetOptionB())
    node.SetSynthAttr(path, kSlotPreventLexical, yes);
  if (const int32_t pos = item.GetPartOfSpeech(); pos != 0) {
    Keep(node, path, CAttrArg(kPosTest, pos, CRuleValue()));
  }
  ApplyTexts(node, item);
  ApplyTense(node, item);
  ApplyNumber(node, item);
  ApplyPerson(node, item);
  ApplyCase(node, item);
}
