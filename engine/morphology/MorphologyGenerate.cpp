// Form generation: the walk along a form's rule chains and the rewrite of
// the word by pattern and replacement tokens.
#include "engine/morphology/Morphology.h"

#include <cstdint>

#include "engine/base/CharTables.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/EntryRef.h"
#include "engine/model/LexAttrTable.h"

namespace {

constexpr uint32_t kImpersonalBit = 2;
constexpr uint32_t kWholeWordLength = 80;

// The tokens of a list: pieces between ',' (runs of ',' count as one).
class CTokenList {
public:
  explicit CTokenList(const CPoolString& text) : m_text(text) {}
  // The next token; false when none is left.
  bool Next(CPoolString& token) { return CMorphology::NextListToken(m_text, m_position, token); }

private:
  CPoolString m_text;
  uint32_t m_position = 0;
};

bool IsPlainVowelBase(char c) {
  char base = ToLowerBaseChar(c);
  return base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u';
}

}  // namespace

bool CMorphology::NextListToken(const CPoolString& list, uint32_t& position, CPoolString& token) {
  const uint32_t length = list.GetLength();
  while (position < length && list.CharAt(position) == ',')
    ++position;
  if (position >= length)
    return false;
  const uint32_t start = position;
  while (position < length && list.CharAt(position) != ',')
    ++position;
  list.Mid(token, start, position - start);
  return true;
}

CPoolString CMorphology::GetChainRule(int32_t chain, uint32_t index) const {
  if (index > kMaxSubForms)
    return CPoolString();
  uint16_t number = ChainValue(chain, index);
  if (number == 0 || number == 65535)
    return CPoolString();
  if (index == 0)
    return m_patterns.At(number - 1u).text;
  return m_endings.At(number - 1u).text;
}

bool CMorphology::FollowChainMark(const CPoolString& text, int32_t& link, uint8_t& subForm,
                                  bool& malformed) const {
  malformed = false;
  if (text.CharAt(0) != '#')
    return false;
  // '#', one character that is not read, the form digit, then 'F' and the
  // sub-form digit.
  int form = text.CharAt(2) - '0';
  if (text.GetLength() < 3 || form < 1 || form > 9) {
    malformed = true;
    return true;
  }
  if (text.CharAt(3) == 'F') {
    int sub = text.CharAt(4) - '0';
    if (sub < 1 || sub > static_cast<int>(kMaxSubForms)) {
      malformed = true;
      return true;
    }
    subForm = static_cast<uint8_t>(sub);
  }
  link = GetFormLink(static_cast<uint32_t>(form));
  return true;
}

CMorphology::EChainWalk CMorphology::WalkFormChain(int32_t& link, uint8_t& subForm,
                                                   CPoolString& rule) const {
  rule.Clear();
  for (uint32_t step = 0; step < kMaxChainSteps; ++step) {
    // A link that names no chain cannot be walked (a reference to a form
    // without rule, or a next link of 0).
    if (link <= 0 || link > m_chainCount)
      return kWalkStuck;
    rule = GetChainRule(link, subForm);
    bool malformed = false;
    if (!rule.IsEmpty() && FollowChainMark(rule, link, subForm, malformed)) {
      if (malformed)
        return kWalkStuck;
      rule.Clear();
    } else if (rule.IsEmpty()) {
      link = static_cast<int16_t>(ChainValue(link, 7));
    }
    if (link == kLinkLemma)
      return kWalkLemma;
    if (!rule.IsEmpty())
      return kWalkRule;
  }
  return kWalkNoRule;
}

void CMorphology::PlaceAccent(CLangString&, CLangString&, CLangString&) {}

CLangString CMorphology::ApplyRewrite(CLangString word, CLangString pattern,
                                      CLangString replacement) {
  CPoolString text = word.GetString();
  CPoolString p = pattern.GetString();
  CPoolString r = replacement.GetString();
  const uint32_t length = text.GetLength();
  const char last = p.IsEmpty() ? 0 : static_cast<char>(p.CharFromEnd(0));
  bool found = false;
  uint32_t position = 0;
  uint32_t removed = 0;
  switch (last) {
    case '!':
      if (!r.IsEmpty())
        word.SetText(r);
      return word;
    case '%':
      found = true;
      break;
    case '*':
      found = true;
      removed = kWholeWordLength;
      break;
    case '$':
      if (p.GetLength() == 1) {
        found = true;
        position = length;
        break;
      }
      p.DropRight(1);
      if (p.CharFromEnd(0) == '-') {
        if (length == 0)
          break;
        char letter = static_cast<char>(text.CharFromEnd(0));
        p.SetCharAt(p.GetLength() - 1, letter);
        for (uint32_t i = 0; i < r.GetLength(); ++i) {
          if (r.CharAt(i) == '-')
            r.SetCharAt(i, letter);
        }
      }
      if (p.GetLength() <= length && text.EndsWith(p)) {
        found = true;
        position = length - p.GetLength();
        removed = p.GetLength();
      }
      break;
    default: {
      if (p.IsEmpty())
        break;
      uint32_t first = 0;
      if (!text.FindPos(p, first))
        break;
      found = true;
      position = first;
      removed = p.GetLength();
      uint32_t later = 0;
      if (IsPlainVowelBase(static_cast<char>(p.CharAt(0))) &&
          text.FindPos(p, later, kCompareExact, first + 1)) {
        later += first + 1;
        if (later + 2 < length)
          position = later;
      }
      break;
    }
  }
  if (r.IsEmpty() || !found)
    return word;
  text.Delete(position, removed);
  uint32_t brace = 0;
  if (r.FindCharAt('{', brace))
    r.KeepMid(0, brace);
  if (r.CharAt(0) != '*')
    text.Insert(position, r);
  word.SetText(text);
  return word;
}

void CMorphology::GenerateForm(CPoolString& word, const CEntryRef& reading, uint8_t form,
                               uint8_t subForm, bool& found, CPoolString& prefix) {
  CLangString w(m_language);
  w.SetText(word);
  found = false;
  // Emptied on every path, so that a caller who joins prefix and word never
  // sees a stale prefix.
  prefix.Clear();
  const uint8_t inflectionClass = reading.GetFirstFlag();
  const uint8_t partOfSpeech = reading.GetPartOfSpeech();
  if (inflectionClass == 255) {
    found = form == 1 && subForm == 1;
    return;
  }
  if (partOfSpeech == kPosVerb && (reading.GetAttributes().GetMask() & kImpersonalBit) != 0 &&
      !(form == 1 || subForm == 3 || subForm == 6)) {
    word.Clear();
    return;
  }
  if (!SelectParadigm(partOfSpeech, inflectionClass) || form == 0 || form > kMaxForms ||
      subForm == 0 || subForm > kMaxSubForms)
    return;

  int32_t link = GetFormLink(form);
  if (link == kLinkNoForm) {
    word.Clear();
    return;
  }
  if (link == kLinkNoRule)
    return;
  if (link == kLinkLemma) {
    found = true;
    return;
  }

  CPoolString rule;
  switch (WalkFormChain(link, subForm, rule)) {
    case kWalkRule:
      break;
    case kWalkLemma:
    case kWalkNoRule:
      found = true;
      return;
    case kWalkStuck:
      return;
  }

  CTokenList patterns(GetChainRule(link, 0));
  CTokenList replacements(rule);
  CPoolString r;
  while (replacements.Next(r)) {
    CPoolString p;
    if (!patterns.Next(p))
      return;
    if (r.Compare("!") == kCompareEqual || r.Compare("!!") == kCompareEqual) {
      found = r.GetLength() == 2;
      word.Clear();
      return;
    }
    if (r.CharAt(0) == '&') {
      CPoolString text = w.GetString();
      if (!text.IsEmpty())
        text.AppendChar(static_cast<char>(text.CharFromEnd(0)));
      w.SetText(text);
      r.Delete(0, 1);
    }
    CLangString pattern(m_language);
    pattern.SetText(p);
    CLangString replacement(m_language);
    replacement.SetText(r);
    if (r.CharAt(0) == '`')
      PlaceAccent(w, pattern, replacement);
    else
      w = ApplyRewrite(w, pattern, replacement);
  }
  word = w.GetString();
  found = true;
}

CAttrBitSet CMorphology::MakeLexicalAttributeSet(uint8_t partOfSpeech,
                                                 const CNamedValuesList& values) {
  CAttrBitSet attributes;
  for (uint32_t i = 0; i < values.GetCount(); ++i) {
    const CPoolString& name = values.At(i).GetName();
    if (name.IsEmpty())
      continue;
    uint32_t mask = AttrMaskFromName(name, partOfSpeech);
    if (mask == 0)
      continue;
    uint32_t bit = 0;
    while ((mask & (1u << bit)) == 0)
      ++bit;
    attributes.Set(bit, true);
  }
  return attributes;
}

namespace {

// Runs every (form, sub-form) of the part of speech on a fresh copy of
// the lemma and hands each found form to the sink.
// The reading every form of the lemma is made from.
CPlainEntryRef FormReading(uint8_t partOfSpeech, uint8_t inflectionClass,
                           const CNamedValuesList& values) {
  CPlainEntryRef reading;
  reading.EditPosByte() = partOfSpeech;
  reading.EditFlagByte() = inflectionClass;
  reading.EditValueList() = values;
  reading.EditAttrBits() = CMorphology::MakeLexicalAttributeSet(partOfSpeech, values);
  return reading;
}

template <typename Sink>
void ForEachForm(CMorphology& morphology, const CPoolString& lemma, uint8_t partOfSpeech,
                 uint8_t inflectionClass, const CNamedValuesList& values, Sink sink) {
  const CPlainEntryRef reading = FormReading(partOfSpeech, inflectionClass, values);
  const uint8_t forms = morphology.FormCount(partOfSpeech);
  for (uint8_t f = 1; f <= forms; ++f) {
    const uint8_t subForms = morphology.SubFormCount(partOfSpeech, f);
    for (uint8_t s = 1; s <= subForms; ++s) {
      CPoolString word = lemma;
      CPoolString prefix;
      bool found = false;
      morphology.GenerateForm(word, reading, f, s, found, prefix);
      if (found)
        sink(f, s, prefix, word);
    }
  }
}

}  // namespace

bool CMorphologyRef::ListForms(const CPoolString& lemma, uint8_t partOfSpeech,
                               uint8_t inflectionClass, const CNamedValuesList& values,
                               CPoolStringArray& result) const {
  if (m_morphology == nullptr)
    return true;
  ForEachForm(*m_morphology, lemma, partOfSpeech, inflectionClass, values,
              [&result](uint8_t, uint8_t, const CPoolString& prefix, const CPoolString& word) {
                result.Append(prefix + word);
              });
  return true;
}

bool CMorphologyRef::ListFormsWithCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                        uint8_t inflectionClass, const CNamedValuesList& values,
                                        CTextItemArray& result) const {
  if (m_morphology == nullptr)
    return true;
  ForEachForm(
      *m_morphology, lemma, partOfSpeech, inflectionClass, values,
      [&result, &lemma](uint8_t f, uint8_t s, const CPoolString& prefix, const CPoolString& word) {
        if (word.Compare(lemma) != kCompareEqual)
          result.Append(CTextItem{0, f, s, prefix + word});
      });
  return true;
}

bool CMorphologyRef::ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                      uint8_t inflectionClass, const CNamedValuesList& values,
                                      uint8_t form, uint8_t subForm, CTextItemArray& result) const {
  if (m_morphology == nullptr)
    return true;
  // The one step of ForEachForm that makes this form.
  if (form == 0 || form > m_morphology->FormCount(partOfSpeech) || subForm == 0 ||
      subForm > m_morphology->SubFormCount(partOfSpeech, form))
    return true;
  const CPlainEntryRef reading = FormReading(partOfSpeech, inflectionClass, values);
  CPoolString word = lemma;
  CPoolString prefix;
  bool found = false;
  m_morphology->GenerateForm(word, reading, form, subForm, found, prefix);
  if (found && word.Compare(lemma) != kCompareEqual)
    result.Append(CTextItem{0, form, subForm, prefix + word});
  return true;
}
