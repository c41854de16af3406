#include "engine/model/PunctNode.h"

#include "engine/base/EngineAlloc.h"
#include "engine/model/Reading.h"

const SPunctSpelling PunctSpellingTable[kPunctSpellingCount + 1] = {
#define PUNCT_SPELLING(text, code) {text, code},
#include "engine/model/PunctSpellings.def"
#undef PUNCT_SPELLING
    {"", 0},
};

namespace {

constexpr uint32_t CountSpellings() {
  uint32_t count = 0;
#define PUNCT_SPELLING(text, code) ++count;
#include "engine/model/PunctSpellings.def"
#undef PUNCT_SPELLING
  return count;
}
static_assert(CountSpellings() == kPunctSpellingCount);

}  // namespace

CPoolString PunctSpelling(int32_t code) {
  for (uint32_t i = 0; i < kPunctSpellingCount; ++i)
    if (PunctSpellingTable[i].code == code)
      return CPoolString(PunctSpellingTable[i].text);
  return CPoolString();
}

int32_t PunctCodeOf(const CPoolString& text) {
  for (uint32_t i = 0; i < kPunctSpellingCount; ++i)
    if (text.Compare(PunctSpellingTable[i].text, kCompareExact) == kCompareEqual)
      return PunctSpellingTable[i].code;
  return 0;
}

CPunctNode::CPunctNode(const CPoolString& text) : m_text(text) {
  m_sourceValues.Set(kSlotWord, CRuleValue::FromString(text));
  m_targetValues.Set(kSlotWord, CRuleValue::FromString(text));
}

CPoolString CPunctNode::GetText() {
  const CRuleValue target = m_targetValues.Get(kSlotTargetWord);
  return target.GetKind() == kValueString ? target.GetTextField() : m_text;
}

CRuleValue CPunctNode::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return (path.GetSide() == kSideSource ? m_sourceValues : m_targetValues).Get(code);
}

void CPunctNode::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  (path.GetSide() == kSideSource ? m_sourceValues : m_targetValues).Set(code, value);
}

CPoolString CPunctNode::Describe(bool) {
  return CPoolString("Punct \"") + m_text + "\"";
}

CNodeRef NewPunctNode(const CPoolString& text) {
  CNodeRef node;
  node.Attach(NewObject<CPunctNode>(text));
  return node;
}
