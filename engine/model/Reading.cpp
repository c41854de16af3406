#include "engine/model/Reading.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/model/Lexicon.h"
#include "engine/model/CountedBody.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/PosTable.h"
#include "engine/model/WordAlternatives.h"
#include "engine/base/AgreementTables.h"

// ---------------------------------------------------------------------------
// CReading defaults

void CReading::AppendCompound(const CWordRef&) {
  ReportMessage("AppendCompound called on base class!");
}

void CReading::CollectRuleKeys(const CNodePath&, CNameList&) {}

void CReading::SetTargetWord(const CPoolString&) {}

bool CReading::AgreesWith(CReadingRef&, int32_t, int32_t) {
  return false;
}

bool CReading::IsKnown(const CNodePath&) {
  return true;
}

// ---------------------------------------------------------------------------
// CPairReading

CPairReading::CPairReading(const CLiteralEntryRef& source, const CLiteralEntryRef& target)
    : m_source(source), m_target(target) {}

CPairReading::CPairReading(const CPairReading& other)
    : CReading(other), m_source(other.m_source), m_target(other.m_target) {}

CReading* CPairReading::Clone() const {
  return NewObject<CPairReading>(*this);
}

CLiteralEntryRef& CPairReading::SideRecord(const CNodePath& path, bool exactlyTarget) {
  const int32_t side = path.GetSide();
  const bool target = exactlyTarget ? side == kSideTarget : side != kSideSource;
  return target ? m_target : m_source;
}

bool CPairReading::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  return SideRecord(path).TestAttr(attr);
}

bool CPairReading::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  return SideRecord(path).RemoveAttr(attr);
}

CPoolString CPairReading::Describe(bool verbose) {
  CPoolString text("(");
  if (verbose) {
    text.Append(CPoolString::FromLong(m_source.GetPartOfSpeech(), 2, 0, ' '));
    text.Append(CPoolString(" : "));
  }
  text.Append(m_source.GetDescription());
  text.Append(CPoolString(", "));
  if (verbose) {
    text.Append(CPoolString::FromLong(m_target.GetPartOfSpeech(), 2, 0, ' '));
    text.Append(CPoolString(" : "));
  }
  text.Append(m_target.GetDescription());
  text.AppendChar(')');
  return text;
}

CRuleValue CPairReading::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return SideRecord(path).GetValueTable().Get(code);
}

void CPairReading::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  SideRecord(path).EditValueTable().Set(code, value);
}

CLiteralEntryRef CPairReading::GetLexRecord(const CNodePath& path) {
  return SideRecord(path);
}

CRuleValue CPairReading::GetStringAttr(const CNodePath& path, uint8_t, const CPoolString& name) {
  return SideRecord(path).GetNamedValues().GetFirstValue(name);
}

void CPairReading::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                              const CPoolString& targetText, int32_t sourceLanguage,
                              int32_t targetLanguage) {
  m_source.SetLiteral(text, partOfSpeech, proper, sourceLanguage);
  const CPoolString& target = targetText.GetLength() == 0 ? text : targetText;
  m_target.SetLiteral(target, partOfSpeech, proper, targetLanguage);
}

uint8_t CPairReading::GetPartOfSpeech(const CNodePath& path) {
  return SideRecord(path).GetPartOfSpeech();
}

CFeatureSet CPairReading::GetFeatureSetA(const CNodePath& path) {
  return SideRecord(path).GetFeatureSetA();
}

CFeatureSet CPairReading::GetFeatureSetB(const CNodePath& path) {
  return SideRecord(path).GetFeatureSetB();
}

void CPairReading::SwapSides() {
  const CLiteralEntryRef source(m_source);
  m_source = m_target;
  m_target = source;
}

void CPairReading::SetParticle(const CNodePath&, const CPoolString& text,
                               const CLexiconRef& target) {
  m_target.EditSecondText() = text;
  CValueTableRef& values = m_target.EditValueTable();
  values.Set(kSlotTrailingWords, CRuleValue::FromString(CPoolString()));
  values.Set(kSlotPrecedingWords, CRuleValue::FromString(CPoolString()));
  Disambiguate(target);
}

void CPairReading::SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                                  const CFeatureSet& setA, const CFeatureSet& setB) {
  CLiteralEntryRef& record = SideRecord(path, true);
  record.EditFlagSet() = setC;
  record.EditFeatureSetA() = setA;
  record.EditFeatureSetB() = setB;
}

void CPairReading::CollectRuleKeys(const CNodePath& path, CNameList& names) {
  SideRecord(path, true).CollectSecondText(names);
}

CPoolString CPairReading::GetFormNames(const CNodePath& path) {
  return SideRecord(path, true).GetFormNames();
}

// ---------------------------------------------------------------------------
// CPairReading::Disambiguate

namespace {

constexpr uint32_t kAttrReflexiveVerb = 7;

void TrimBlanks(CPoolString& text) {
  text.TrimLeft(' ');
  text.TrimRight(' ');
}

// One blank-separated word of a translation: where it starts and ends.
struct SWordSpan {
  uint32_t start;
  uint32_t end;  // one past the last character
};

CGrowArray<SWordSpan> SplitWords(const CPoolString& text) {
  CGrowArray<SWordSpan> words;
  const uint32_t length = text.GetLength();
  uint32_t i = 0;
  while (i < length) {
    while (i < length && text.CharAt(i) == ' ')
      ++i;
    if (i == length)
      break;
    const uint32_t start = i;
    while (i < length && text.CharAt(i) != ' ')
      ++i;
    words.Append(SWordSpan{start, i});
  }
  return words;
}

CPoolString Piece(const CPoolString& text, uint32_t start, uint32_t end) {
  CPoolString piece;
  if (end > start)
    text.Mid(piece, start, end - start);
  return piece;
}

bool ContainsStar(const CPoolString& text) {
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (text.CharAt(i) == '*')
      return true;
  }
  return false;
}

bool HasEntryOfOwnPos(CLexEntryRef& entries, uint8_t partOfSpeech) {
  const uint32_t count = entries.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (entries.GetEntryPos(i, false) == partOfSpeech)
      return true;
  }
  return false;
}

// The translation cut into the words before the head, the head and the
// words after it.
struct STranslationParts {
  CPoolString preceding;
  CPoolString head;
  CPoolString trailing;
  bool marked = false;
};

STranslationParts CutTranslation(const CPoolString& translation, const CLexiconRef& target,
                                 CLiteralEntryRef& source, bool formsAllowed,
                                 int32_t targetLanguage, int32_t sourceLanguage) {
  STranslationParts parts;
  const CGrowArray<SWordSpan> words = SplitWords(translation);
  const uint32_t count = words.GetCount();
  const uint32_t length = translation.GetLength();

  if (count <= 1) {
    parts.head = translation;
    parts.head.ReplaceAll(CPoolString("*-"), CPoolString("-"), 0, 0);
  } else if (!ContainsStar(translation)) {
    const SWordSpan first = words.At(0);
    parts.head = Piece(translation, first.start, first.end);
    parts.trailing = Piece(translation, first.end, length);
  } else {
    uint32_t head = count - 1;
    for (uint32_t i = 0; i + 1 < count; ++i) {
      const SWordSpan word = words.At(i);
      if (translation.CharAt(word.end - 1) != '*')
        continue;
      bool laterStar = false;
      for (uint32_t j = i + 1; j < count && !laterStar; ++j)
        laterStar = ContainsStar(Piece(translation, words.At(j).start, words.At(j).end));
      bool qualifies = !laterStar;
      if (!qualifies) {
        CWordEntryListRef found(targetLanguage, sourceLanguage);
        const CPoolString bare = Piece(translation, word.start, word.end - 1);
        qualifies = CLexicon::LookupHeadword(target, bare, found, formsAllowed) &&
                    HasEntryOfOwnPos(found, source.GetPartOfSpeech());
      }
      if (qualifies) {
        head = i;
        break;
      }
    }
    const SWordSpan word = words.At(head);
    parts.preceding = Piece(translation, 0, word.start);
    parts.head = Piece(translation, word.start, word.end);
    parts.trailing = Piece(translation, word.end, length);
  }

  TrimBlanks(parts.preceding);
  TrimBlanks(parts.head);
  TrimBlanks(parts.trailing);
  if (parts.head.GetLength() != 0 && parts.head.CharFromEnd(0) == '*') {
    parts.head.DropRight(1);
    parts.marked = true;
  }
  return parts;
}

// The part of speech that the translation should have: the source's, or
// the one named by its value "TPofS".
uint8_t WantedPartOfSpeech(CLiteralEntryRef& source) {
  const uint8_t own = source.GetPartOfSpeech();
  static const CPoolString kName("TPofS");
  if (!source.TestAttr(CAttrArg(kNamedValueTest, 0, CRuleValue::FromString(kName))))
    return own;
  const CPoolString name = source.GetNamedValues().GetFirstValue(kName).ToString();
  uint8_t code = PosCodeFromName(name);
  if (code == 0) {
    CPoolString abbreviation = name;
    code = PosCodeFromAbbrev(abbreviation);
  }
  return code != 0 ? code : own;
}

}  // namespace

void CPairReading::Disambiguate(const CLexiconRef& target) {
  const int32_t targetLanguage = m_target.GetLanguage();
  const int32_t sourceLanguage = m_source.GetLanguage();
  CWordEntryListRef entries(targetLanguage, sourceLanguage);

  CPoolString translation = m_target.GetSecondText();
  TrimBlanks(translation);

  static const CPoolString kNonHeadword("NonHeadwordInTrans");
  const bool formsAllowed = m_source.GetNamedValues().HasName(kNonHeadword);
  const STranslationParts parts =
      CutTranslation(translation, target, m_source, formsAllowed, targetLanguage, sourceLanguage);

  CPoolString head = parts.head;
  bool found = CLexicon::LookupHeadword(target, head, entries, formsAllowed);
  bool reflexive = false;
  if (!found && m_source.GetPartOfSpeech() == kPosVerb &&
      StripReflexiveSe(target.GetLanguage(), head)) {
    reflexive = true;
    found = CLexicon::LookupHeadword(target, head, entries, false);
  }

  uint8_t wanted = m_source.GetPartOfSpeech();
  if (!found) {
    m_target.EditFlagByte() = GuessWordClass(target, head, m_target.GetPartOfSpeech(), 0);
    // The words around the head are kept apart below, as for a head that
    // was found: the lemma is the head alone, or they would print twice.
    if (!parts.preceding.IsEmpty() || !parts.trailing.IsEmpty())
      m_target.EditSecondText() = head;
  } else {
    wanted = WantedPartOfSpeech(m_source);
    const CPoolString empty;
    if (entries.SelectByPosAndText(m_source.GetSecondText(), wanted)) {
      const CDictEntryRef record = entries.GetWordRecord();
      m_target.TakeFromRecord(empty, record, true, target.GetLanguage());
    } else {
      const uint32_t count = entries.GetCount();
      if (reflexive) {
        for (uint32_t i = 0; i < count; ++i) {
          if (entries.GetEntryPos(i, false) != kPosVerb)
            continue;
          CAttrBitSet attributes = entries.GetEntryAttributes(i);
          attributes.Set(kAttrReflexiveVerb, true);
          entries.SetEntryAttributes(i, attributes);
        }
      }
      for (uint32_t i = 0; i < count; ++i) {
        if (entries.GetEntryPos(i, false) == wanted) {
          const CDictEntryRef record = entries.GetEntry(i);
          m_target.TakeFromRecord(empty, record, true, target.GetLanguage());
          break;
        }
      }
    }
  }

  CValueTableRef& values = m_target.EditValueTable();
  values.Set(kSlotTrailingWords, CRuleValue::FromString(parts.trailing));
  values.Set(kSlotPrecedingWords, CRuleValue::FromString(parts.preceding));
  if (parts.marked)
    values.Set(kSlotHeadMarked, CRuleValue::FromInt(1));
  if (wanted == kPosVerb)
    values.Set(kSlotVerbReflexive, CRuleValue::FromInt(reflexive ? kRuleTrue : kRuleFalse));
}

// ---------------------------------------------------------------------------
// CReadingRef

CReadingRef::CReadingRef(const CLiteralEntryRef& source, const CLiteralEntryRef& target) {
  m_reading = NewObject<CPairReading>(source, target);
  if (m_reading == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_reading->m_refCount = 1;
}

CReadingRef::CReadingRef(CReading* reading) : m_reading(reading) {
  if (m_reading != nullptr)
    m_reading->m_refCount = 1;
}

CReadingRef::CReadingRef(const CReadingRef& other) : CReading(other), m_reading(other.m_reading) {
  ShareBody(m_reading);
}

CReadingRef& CReadingRef::operator=(const CReadingRef& other) {
  if (m_reading == other.m_reading)
    return *this;
  m_error = other.m_error;
  AssignBody(m_reading, other.m_reading);
  return *this;
}

void CReadingRef::Release() {
  DropBody(m_reading);
}

void CReadingRef::Detach() {
  if (!UnshareBody<CPairReading>(m_reading))
    m_error = kerr::kOutOfMemory;
}

CReading* CReadingRef::Clone() const {
  return m_reading != nullptr ? m_reading->Clone() : nullptr;
}

bool CReadingRef::IsCompound() {
  return m_reading != nullptr && m_reading->IsCompound();
}

int32_t CReadingRef::GetPartCount() {
  return m_reading != nullptr ? m_reading->GetPartCount() : 0;
}

bool CReadingRef::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  return m_reading != nullptr && m_reading->IsAttr(path, attr);
}

bool CReadingRef::HasAttr(const CNodePath& path, const CAttrArg& attr) {
  return m_reading != nullptr && m_reading->HasAttr(path, attr);
}

void CReadingRef::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  if (m_reading != nullptr)
    m_reading->SetAttr(path, attr);
}

void CReadingRef::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  if (m_reading != nullptr)
    m_reading->ExcludeAttr(path, attr);
}

bool CReadingRef::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  return m_reading != nullptr && m_reading->SubtractAttr(path, attr);
}

CPoolString CReadingRef::GetExtraText() {
  return m_reading != nullptr ? m_reading->GetExtraText() : CPoolString();
}

CPoolString CReadingRef::Describe(bool verbose) {
  return m_reading != nullptr ? m_reading->Describe(verbose) : CPoolString();
}

CRuleValue CReadingRef::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return m_reading != nullptr ? m_reading->GetSynthAttr(path, code) : CRuleValue();
}

void CReadingRef::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  Detach();
  if (m_reading != nullptr)
    m_reading->SetSynthAttr(path, code, value);
}

CLiteralEntryRef CReadingRef::GetLexRecord(const CNodePath& path) {
  return m_reading != nullptr ? m_reading->GetLexRecord(path) : CLiteralEntryRef();
}

CPoolString CReadingRef::GetCompoundPrefix() {
  return m_reading != nullptr ? m_reading->GetCompoundPrefix() : CPoolString();
}

CRuleValue CReadingRef::GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                                      const CPoolString& name) {
  return m_reading != nullptr ? m_reading->GetStringAttr(path, partOfSpeech, name) : CRuleValue();
}

void CReadingRef::Disambiguate(const CLexiconRef& target) {
  if (m_reading != nullptr)
    m_reading->Disambiguate(target);
}

void CReadingRef::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                             const CPoolString& targetText, int32_t sourceLanguage,
                             int32_t targetLanguage) {
  Release();
  CPairReading* reading = NewObject<CPairReading>();
  if (reading == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  reading->m_refCount = 1;
  m_reading = reading;
  reading->SetLiteral(text, partOfSpeech, proper, targetText, sourceLanguage, targetLanguage);
}

uint8_t CReadingRef::GetPartOfSpeech(const CNodePath& path) {
  return m_reading != nullptr ? m_reading->GetPartOfSpeech(path) : 0;
}

CFeatureSet CReadingRef::GetFeatureSetA(const CNodePath& path) {
  return m_reading != nullptr ? m_reading->GetFeatureSetA(path) : CFeatureSet(0);
}

CFeatureSet CReadingRef::GetFeatureSetB(const CNodePath& path) {
  return m_reading != nullptr ? m_reading->GetFeatureSetB(path) : CFeatureSet(0);
}

void CReadingRef::AppendCompound(const CWordRef& part) {
  if (m_reading != nullptr && m_reading->IsCompound())
    m_reading->AppendCompound(part);
  else
    ReportMessage("AppendCompound called on a non-compound type.");
}

void CReadingRef::SwapSides() {
  Detach();
  if (m_reading != nullptr)
    m_reading->SwapSides();
}

void CReadingRef::SetParticle(const CNodePath& path, const CPoolString& text,
                              const CLexiconRef& target) {
  Detach();
  if (m_reading != nullptr)
    m_reading->SetParticle(path, text, target);
}

void CReadingRef::SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                                 const CFeatureSet& setA, const CFeatureSet& setB) {
  Detach();
  if (m_reading != nullptr)
    m_reading->SetFeatureSets(path, setC, setA, setB);
}

void CReadingRef::CollectRuleKeys(const CNodePath& path, CNameList& names) {
  if (m_reading != nullptr)
    m_reading->CollectRuleKeys(path, names);
}

void CReadingRef::SetTargetWord(const CPoolString& text) {
  Detach();
  if (m_reading != nullptr)
    m_reading->SetTargetWord(text);
}

CPoolString CReadingRef::GetFormNames(const CNodePath& path) {
  return m_reading != nullptr ? m_reading->GetFormNames(path) : CPoolString();
}

bool CReadingRef::IsKnown(const CNodePath& path) {
  return m_reading != nullptr && m_reading->IsKnown(path);
}

bool CReadingRef::AgreesWith(CReadingRef& other, int32_t ownCategory, int32_t otherCategory) {
  if (m_reading == nullptr || other.m_reading == nullptr)
    return false;
  if (m_reading->IsCompound())
    return m_reading->AgreesWith(other, ownCategory, otherCategory);
  if (other.m_reading->IsCompound())
    return other.m_reading->AgreesWith(*this, otherCategory, ownCategory);

  const CNodePath source;
  const auto isPos = [](int32_t category) {
    return category != kAgreeNumberGender && category != kAgreePerson;
  };
  if (isPos(otherCategory) && other.GetPartOfSpeech(source) != static_cast<uint8_t>(otherCategory))
    return false;
  if (isPos(ownCategory) && GetPartOfSpeech(source) != static_cast<uint8_t>(ownCategory))
    return false;

  if ((ownCategory == kAgreeNumberGender && otherCategory == kAgreePerson) ||
      (ownCategory == kAgreePerson && otherCategory == kAgreeNumberGender))
    return false;
  bool numberGender;
  if (ownCategory == kAgreeNumberGender)
    numberGender = true;
  else if (ownCategory == kAgreePerson)
    numberGender = false;
  else if (ownCategory == kPosVerb || otherCategory == kPosVerb)
    numberGender = otherCategory == kAgreeNumberGender;
  else
    numberGender = otherCategory != kAgreePerson;

  CFeatureSet own = numberGender ? GetFeatureSetA(source) : GetFeatureSetB(source);
  const CFeatureSet others =
      numberGender ? other.GetFeatureSetA(source) : other.GetFeatureSetB(source);
  own.And(others);
  return !own.IsEmpty();
}
