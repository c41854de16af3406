// The built-in procedures of CallIntrinsic and the rules keyed to the
// dictionary entries of the sentence's words (CallKeyedRules).
//
// The intrinsics reach the languages through the lexicon handles: the
// target lexicon inflects words and its grammar builds verb groups.
#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/NameList.h"
#include "engine/rules/RuleMachine.h"

namespace {

// Synthesized attributes the intrinsics read and write.
constexpr uint32_t kAttrTense = 2;
constexpr uint32_t kAttrNumber = 3;
constexpr uint32_t kAttrMood = 4;
constexpr uint32_t kAttrPerfect = 5;
constexpr uint32_t kAttrPerson = 13;
constexpr uint32_t kAttrCase = 23;
constexpr uint32_t kAttrGender = 24;
constexpr uint32_t kAttrFirstSingular = 34;  // to 39, third plural
constexpr uint32_t kAttrSupplementId = 45;
constexpr uint32_t kAttrHuman = 46;
constexpr uint32_t kAttrAntecedentPerson = 47;  // to 50, humanness

constexpr uint32_t kAgreementAttrs[4] = {kAttrPerson, kAttrNumber, kAttrGender, kAttrHuman};

constexpr int32_t kInflectWord = 300;
constexpr int32_t kInflectVerb = 301;
constexpr int32_t kClassifyNP = 302;
constexpr int32_t kCheckAntecedent = 303;
constexpr int32_t kCheckVerbAntecedent = 304;

constexpr int32_t kFinalStage = 4;
constexpr int32_t kLexicalRulesStage = 6;

const CNodePath& OwnSource() {
  static const CNodePath path;
  return path;
}

const CNodePath& OwnTarget() {
  static const CNodePath path = CNodePath::OnSide(kSideTarget);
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

int32_t Own(const CNodeRef& node, const CNodePath& path, uint32_t code) {
  return node.GetSynthAttr(path, code).ToInt();
}

void SetAntecedentValues(const CNodeRef& node, const int32_t (&values)[4]) {
  for (uint32_t i = 0; i < 4; ++i)
    node.SetSynthAttr(OwnTarget(), kAttrAntecedentPerson + i, CRuleValue::FromInt(values[i]));
}

CAgreementKey OwnKey(const CNodeRef& node) {
  return CAgreementKey(Own(node, OwnSource(), kAttrPerson), Own(node, OwnSource(), kAttrNumber),
                       Own(node, OwnSource(), kAttrGender), Own(node, OwnSource(), kAttrHuman));
}

}  // namespace

void CRuleMachine::ApplyLexItem(const CNodeRef& node, const CLexItemRef& item) const {
  struct SCodeAttr {
    uint32_t code;
    uint32_t attribute;
  };
  static constexpr SCodeAttr kCodes[] = {{5, kAttrTense},  {6, kAttrNumber},   {7, kAttrPerson},
                                         {8, kAttrCase},   {10, kAttrPerfect}, {11, kAttrMood}};
  for (const SCodeAttr& entry : kCodes)
    if (item.IsCodeMarked(entry.code))
      node.SetSynthAttr(PrimaryTarget(), entry.attribute,
                        CRuleValue::FromInt(static_cast<int32_t>(item.GetCode(entry.code))));
}

void CRuleMachine::CallIntrinsic(const SLoop& loop, int32_t code) {
  const CNodeRef node = loop.frame->m_action.GetCurrent();
  const CNodeRef& start = loop.frame->m_start;
  CLexItemRef item;
  const int32_t supplement = Own(node, OwnSource(), kAttrSupplementId);
  if (supplement != 0 && m_context != nullptr)
    item = m_context->GetItem(static_cast<uint32_t>(supplement - 1));

  switch (code) {
    case kInflectWord:
      ApplyLexItem(node, item);
      m_targetLexicon.InflectWord(node, start, &m_sourceLexicon);
      return;
    case kInflectVerb:
      ApplyLexItem(node, item);
      if (!m_targetLexicon.IsEmpty())
        m_targetLexicon.GetGrammar().BuildVerbGroup(node, start, &m_targetLexicon,
                                                    &m_sourceLexicon);
      return;
    case kClassifyNP:
      if (node.IsAttr(PrimaryTarget(), CAttrArg(kPosTest, 1, CRuleValue::FromInt(0))))
        m_antecedents.Set(OwnKey(node), node);
      return;
    case kCheckAntecedent: {
      const CAgreementKey key = OwnKey(node);
      const CNodeRef antecedent = m_antecedents.Find(key);
      int32_t values[4] = {key.m_person, key.m_number, key.m_gender, key.m_humanness};
      for (uint32_t i = 0; i < 4; ++i)
        if (values[i] == 0)
          values[i] = Own(antecedent, OwnTarget(), kAgreementAttrs[i]);
      SetAntecedentValues(node, values);
      break;
    }
    case kCheckVerbAntecedent:
      break;
    default:
      return;
  }
  // CheckAntecedent goes on with everything CheckVerbAntecedent does.
  if (m_antecedents.IsNull())
    return;
  bool flags[6];
  for (uint32_t i = 0; i < 6; ++i)
    flags[i] = Own(node, OwnSource(), kAttrFirstSingular + i) != 0;
  const CNodeRef antecedent =
      m_antecedents.FindFor(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
  if (antecedent.IsEmpty())
    return;
  int32_t values[4];
  for (uint32_t i = 0; i < 4; ++i)
    values[i] = Own(antecedent, OwnTarget(), kAgreementAttrs[i]);
  SetAntecedentValues(node, values);
}

int32_t CRuleMachine::CallKeyedRules(SLoop& loop, const SRuleStep& step) {
  CRuleFrame& caller = *loop.frame;
  const int32_t stage = step.operand[0];
  caller.m_position = loop.steps[step.next].offset;
  caller.m_firstAllowed = loop.firstAllowed;
  caller.m_currentRule = loop.currentRule;

  if (stage == kLexicalRulesStage) {
    RunLexicalRules(m_lookupList.Get());
    loop.step = loop.steps + step.next;
    return m_error != 0 ? kRunEnded : kRunContinues;
  }

  CNameList keys(true);
  caller.m_start.CollectRuleKeys(CNodePath::OnSide(stage == kFinalStage ? kSideTarget : kSideSource),
                                 keys);
  CNameList rules(true);
  for (uint32_t i = 0; i < keys.GetCount(); ++i) {
    const CKeyedRuleList list = caller.m_store->GetKeyedRules(keys.GetAt(i));
    for (uint32_t j = 0; j < list.GetCount(); ++j)
      if (list.At(j).stage == static_cast<uint32_t>(stage))
        rules.AddUnique(list.At(j).ruleKey);
  }
  if (keys.GetError() != 0 || rules.GetError() != 0) {
    ReportMessage("Out of memory!");
    return Fail(kerr::kOutOfMemory);
  }

  // Each frame is called by the one built before it, so the last one runs
  // first and each ends into its predecessor, back to this frame.
  // A frame that cannot be built is left out; the first failure is the
  // one the machine reports.
  CRuleFrame* current = &caller;
  for (uint32_t i = 0; i < rules.GetCount(); ++i) {
    if (m_callDepth >= kMaxCallDepth) {
      Enter(loop, current);
      return Runaway("Ruleset calls nested too deeply: ", loop);
    }
    CRuleFrame* frame = NewObject<CRuleFrame>(caller.m_store, rules.GetAt(i), nullptr,
                                              caller.m_start, m_rulesetCache, m_keyedCache);
    if (frame == nullptr) {
      ReportMessage("Out of memory!");
      if (m_error == 0)
        m_error = kerr::kOutOfMemory;
      break;
    }
    if (frame->GetError() != 0) {
      if (m_error == 0)
        m_error = frame->GetError();
      DeleteObject(frame);
      continue;
    }
    frame->m_caller = current;
    current = frame;
    ++m_callDepth;
  }
  Enter(loop, current);
  return m_error != 0 ? kRunEnded : kRunContinues;
}
