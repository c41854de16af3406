#include "engine/model/KeyedEntryList.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CheckedCopy.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/PosTable.h"

namespace {
bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, 0) == 3;
}
}  // namespace

// ---------------------------------------------------------------------------
// CKeyedEntryList

CKeyedEntryList::CKeyedEntryList(int32_t sourceLanguage, int32_t targetLanguage)
    : CEntryList(sourceLanguage, targetLanguage) {}

CKeyedEntryList::~CKeyedEntryList() = default;

bool CKeyedEntryList::CopyFailed(const CKeyedEntryList& source) const {
  return CEntryList::CopyFailed(source) ||
         (m_positions.GetError() != 0 && source.m_positions.GetError() == 0);
}

CLexEntryList* CKeyedEntryList::Clone() const {
  return NewCheckedCopy(*this);
}

void CKeyedEntryList::Reset() {
  CEntryList::Reset();
  m_positions.Clear();
  m_keyText.Clear();
  m_secondKeyText.Clear();
}

bool CKeyedEntryList::OthersUnclassified() const {
  for (uint32_t i = 1; i < m_entries.GetCount(); ++i)
    if (PhraseAwarePos(i) != kPosUnknown)
      return false;
  return true;
}

bool CKeyedEntryList::SetPosition(uint32_t i, const CEntryPosition& position) {
  m_positions.SetAt(i, position);
  return m_positions.GetError() != 0;
}

bool CKeyedEntryList::AddPosition(const CEntryPosition& position) {
  m_positions.Append(position);
  return m_positions.GetError() != 0;
}

// ---------------------------------------------------------------------------
// CWordEntryList

CWordEntryList::CWordEntryList(int32_t sourceLanguage, int32_t targetLanguage)
    : CKeyedEntryList(sourceLanguage, targetLanguage) {}

CWordEntryList::~CWordEntryList() = default;

CLexEntryList* CWordEntryList::Clone() const {
  return NewCheckedCopy(*this);
}

void CWordEntryList::Reset() {
  CKeyedEntryList::Reset();
  m_wordRecord.Release();
}

bool CWordEntryList::HasEntryOfPos(uint8_t partOfSpeech) const {
  if (HasWordRecord())
    return m_wordRecord.GetPartOfSpeech() == partOfSpeech;
  return CEntryList::HasEntryOfPos(partOfSpeech);
}

CPoolString CWordEntryList::GetFirstEntryText() const {
  if (HasWordRecord())
    return GetWordText();
  return CEntryList::GetFirstEntryText();
}

CPoolString CWordEntryList::GetWordText() const {
  return HasWordRecord() ? m_wordRecord.GetSecondText() : CPoolString();
}

CPoolString CWordEntryList::GetEntryKeyText(uint32_t i) const {
  return ClampedEntry(i).GetBaseText();
}

void CWordEntryList::SetEntryMark(uint32_t i, uint8_t mark) {
  ClampIndex(i);
  if (mark != 0 && m_entries.At(i).Equals(m_wordRecord))
    return;
  CEntryList::SetEntryMark(i, mark);
}

uint8_t CWordEntryList::GetWordPos() const {
  if (HasWordRecord())
    return m_wordRecord.GetPartOfSpeech();
  const uint32_t count = m_entries.GetCount();
  if (count == 0)
    return 0;
  const uint8_t first = PhraseAwarePos(0);
  for (uint32_t i = 1; i < count; ++i) {
    const uint8_t pos = PhraseAwarePos(i);
    if (pos != first && pos != kPhrasePos)
      return 0;
  }
  return first;
}

CAttrBitSet CWordEntryList::GetWordAttributes() const {
  Prepare();
  return m_wordRecord.GetAttributes();
}

CPoolString CWordEntryList::GetWordBaseText() const {
  Prepare();
  return m_wordRecord.GetBaseText();
}

bool CWordEntryList::SelectByPos(uint8_t partOfSpeech) {
  const bool german = m_sourceLanguage == kLanguageGerman;
  const CPoolString suffix("Suffix");
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const CDictEntryRef& entry = m_entries.At(i);
    const bool plain = entry.GetPartOfSpeech() == partOfSpeech && !IsPhrase(i);
    bool qualifies = plain;
    if (german) {
      const bool isSuffix = entry.GetNamedValues().HasName(suffix);
      qualifies = isSuffix ? partOfSpeech == kPosSuffix : (partOfSpeech != kPosSuffix && plain);
    }
    if (qualifies) {
      m_wordRecord = entry;
      return true;
    }
  }
  return false;
}

void CWordEntryList::SelectEntry(uint32_t i) {
  m_wordRecord = m_entries.At(i);
}

bool CWordEntryList::SelectByText(const CPoolString& text) {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (SameText(m_entries.At(i).GetBaseText(), text)) {
      m_wordRecord = m_entries.At(i);
      return true;
    }
  }
  return false;
}

bool CWordEntryList::SelectByPosAndText(const CPoolString& text, uint8_t partOfSpeech) {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (PhraseAwarePos(i) == partOfSpeech && SameText(m_entries.At(i).GetBaseText(), text)) {
      m_wordRecord = m_entries.At(i);
      return true;
    }
  }
  return false;
}

void CWordEntryList::FromEntryList(CLexEntryRef& handle, const CLexEntryRef& other) {
  // Hold the other's list: the two handles may be one.
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  const int32_t error = other.GetError();
  handle.Release();
  CWordEntryList* list =
      NewObject<CWordEntryList>(source.GetLanguage(), source.GetTargetLanguage());
  bool complete = list != nullptr;
  if (list != nullptr) {
    for (uint32_t i = 0; i < source.GetCount() && complete; ++i)
      complete = list->SetEntry(i, source.GetEntry(i));
  }
  handle.AdoptList(list);
  handle.SetError(complete ? error : kerr::kOutOfMemory);
}

// ---------------------------------------------------------------------------

void PosFromSuffixAttrs(bool defaultNoun, uint8_t& partOfSpeech, CAttrBitSet& attributes) {
  struct Choice {
    uint32_t suffixBit;
    uint8_t partOfSpeech;
    uint32_t attributes;
  };
  static constexpr Choice kChoices[] = {
      {0x1, kPosNoun, 0x800},   // Noun-Masculine: Masculine
      {0x2, kPosNoun, 0x1000},  // Noun-Feminine: Feminine
      {0x4, kPosNoun, 0x2000},  // Noun-Neuter: Neuter
      {0x8, kPosAdjective, 0},  // Adjective
      {0x10, kPosAdverb, 0},    // Adverb
  };
  const uint32_t suffix = attributes.GetMask();
  for (const Choice& choice : kChoices) {
    if ((suffix & choice.suffixBit) != 0) {
      partOfSpeech = choice.partOfSpeech;
      attributes = choice.attributes != 0 ? CAttrBitSet(choice.attributes) : CAttrBitSet();
      return;
    }
  }
  partOfSpeech = defaultNoun ? kPosNoun : kPosAdjective;
  attributes = defaultNoun ? CAttrBitSet(0x800) : CAttrBitSet();
}
