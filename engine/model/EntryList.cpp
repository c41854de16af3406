#include "engine/model/EntryList.h"

#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CheckedCopy.h"

namespace {
constexpr char kLinkMark = '@';
constexpr uint8_t kNoPos = 255;  // part of speech of entries that no filter keeps

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, 0) == 3;
}

// The defaults do not look at their arguments.
template <typename... Arguments>
void IgnoreArguments(const Arguments&...) {}

// An attribute set with every bit set matches any entry.
bool IsFullSet(const CAttrBitSet& set) {
  return set.GetMask() == 0xFFFFFFFFu;
}

// Shortens `entries` to those for which keep(i) holds, in their order. The
// array keeps its block, so a shorter list never needs memory it may not get.
template <typename Keep>
void KeepEntries(CGrowArray<CDictEntryRef>& entries, Keep keep) {
  const uint32_t count = entries.GetCount();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!keep(i))
      continue;
    if (kept != i)
      entries.ElementAt(kept) = entries.At(i);
    ++kept;
  }
  while (entries.GetCount() > kept)
    entries.RemoveAt(entries.GetCount() - 1);
}
}  // namespace

// ---------------------------------------------------------------------------
// CLexEntryList: the answers of a list that holds nothing

CLexEntryList::~CLexEntryList() = default;
CLexEntryList* CLexEntryList::Clone() const {
  return nullptr;
}

#define ENTRY_LIST_OTHER CLexEntryList
#define ENTRY_LIST_OP(result, Name, params, args, kind, fallback) \
  result CLexEntryList::Name params ENTRY_LIST_CONST(kind) {      \
    IgnoreArguments args;                                         \
    return fallback;                                              \
  }
#include "engine/model/EntryListOps.def"

// ---------------------------------------------------------------------------
// CEntryList

CEntryList::CEntryList(int32_t sourceLanguage, int32_t targetLanguage)
    : m_sourceLanguage(sourceLanguage), m_targetLanguage(targetLanguage) {}

CEntryList::~CEntryList() = default;

bool CEntryList::CopyFailed(const CEntryList& source) const {
  return m_entries.GetError() != 0 && source.m_entries.GetError() == 0;
}

CLexEntryList* CEntryList::Clone() const {
  return NewCheckedCopy(*this);
}

void CEntryList::Prepare() const {}

uint32_t CEntryList::ResetBadIndex(uint32_t& index) const {
  const uint32_t count = m_entries.GetCount();
  if (index >= count) {
    index = 0;
    return 0;
  }
  return count;
}

void CEntryList::ClampIndex(uint32_t& index) const {
  if (index >= m_entries.GetCount())
    ResetBadIndex(index);
}

const CDictEntryRef& CEntryList::ClampedEntry(uint32_t i) const {
  ClampIndex(i);
  return m_entries.At(i);
}

CDictEntryRef* CEntryList::WritableEntry(uint32_t i) {
  // An empty list has no entry 0 to change; the array's shared empty
  // element must never be written.
  if (m_entries.GetCount() == 0)
    return nullptr;
  ClampIndex(i);
  return &m_entries.ElementAt(i);
}

uint8_t CEntryList::PhraseAwarePos(uint32_t i) const {
  return IsPhrase(i) ? kPhrasePos : m_entries.At(i).GetPartOfSpeech();
}

// An emptied list starts clean: a failure of an earlier fill is not kept.
void CEntryList::Reset() {
  m_entries.Clear();
  m_error = 0;
}

bool CEntryList::HasLinkEntry() const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i)
    if (IsLinkEntry(i))
      return true;
  return false;
}

bool CEntryList::IsLinkEntry(uint32_t i) const {
  if (i >= m_entries.GetCount())
    return false;
  return m_entries.At(i).GetBaseText().CharAt(0) == kLinkMark;
}

bool CEntryList::HasEntryOfPos(uint8_t partOfSpeech) const {
  return HasNonPhraseOfPos(partOfSpeech);
}

bool CEntryList::HasNonPhraseOfPos(uint8_t partOfSpeech) const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i)
    if (!IsPhrase(i) && m_entries.At(i).GetPartOfSpeech() == partOfSpeech)
      return true;
  return false;
}

bool CEntryList::IsEnglish() const {
  return m_sourceLanguage == kLanguageEnglish;
}

bool CEntryList::RemoveMarkedEntries() {
  KeepEntries(m_entries, [this](uint32_t i) { return !IsMarked(i); });
  return true;
}

bool CEntryList::KeepPos(uint8_t partOfSpeech) {
  // The entries themselves decide, also in a word list with a word record.
  if (!HasNonPhraseOfPos(partOfSpeech))
    return false;
  auto survives = [&](uint32_t i) {
    const uint8_t pos = PhraseAwarePos(i);
    return !IsMarked(i) && (pos == partOfSpeech || pos == kPhrasePos) &&
           m_entries.At(i).GetPartOfSpeech() < kNoPos;
  };
  uint32_t survivors = 0;
  uint32_t ofPos = 0;
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (!survives(i))
      continue;
    ++survivors;
    if (PhraseAwarePos(i) == partOfSpeech)
      ++ofPos;
  }
  if (survivors != 0 && ofPos != 0)
    KeepEntries(m_entries, survives);
  return true;
}

bool CEntryList::KeepPosWithAttrs(uint8_t partOfSpeech, const CAttrBitSet& attributes) {
  CAttrBitSet wanted(attributes);
  if (wanted.IsEmpty())
    wanted.SetMask(0xFFFFFFFFu);
  auto qualifies = [&](uint32_t i) {
    return !IsPhrase(i) && PhraseAwarePos(i) == partOfSpeech && EntryHasAnyAttr(i, wanted);
  };
  bool any = false;
  for (uint32_t i = 0; i < m_entries.GetCount() && !any; ++i)
    any = qualifies(i);
  if (!any)
    return false;
  KeepEntries(m_entries, qualifies);
  return true;
}

bool CEntryList::MergeFrom(const CLexEntryList& other) {
  // Fixed before appending: the other list may be this one.
  const uint32_t count = other.GetCount();
  for (uint32_t j = 0; j < count; ++j) {
    const CDictEntryRef entry = other.GetEntry(j);
    if (other.IsLinkEntry(j)) {
      CPoolString target;
      const CPoolString base = entry.GetBaseText();
      base.Mid(target, 1, base.GetLength() - 1);
      bool present = false;
      for (uint32_t i = 0; i < m_entries.GetCount() && !present; ++i)
        present = SameText(m_entries.At(i).GetSecondText(), target);
      if (present)
        continue;
    }
    if (entry.GetMarkByte() != 0)
      continue;
    if (!m_entries.Append(entry))
      return false;
  }
  return true;
}

bool CEntryList::MergeUnlessPresent(const CLexEntryList& other) {
  const CDictEntryRef& first = other.GetEntry(0);
  const CPoolString text = first.GetSecondText();
  const CPoolString item = first.GetTextItems().At(0).text;
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const CDictEntryRef& entry = m_entries.At(i);
    if (SameText(entry.GetSecondText(), text) && SameText(entry.GetTextItems().At(0).text, item))
      return true;
  }
  return MergeFrom(other);
}

void CEntryList::SetSingleEntry(const CPoolString& text) {
  m_entries.Clear();
  CDictEntryRef entry;
  entry.CreateWith(text, 0, 255, CFeatureSet(0), CAttrBitSet(), text, CPoolString(), CPoolString());
  if (!entry.IsEmpty())
    m_entries.Append(entry);
}

bool CEntryList::AddEntry(const CDictEntryRef& entry) {
  // Record readers add entry by entry: grown geometrically.
  m_entries.AppendGrowing(entry);
  return m_entries.GetError() == 0;
}

bool CEntryList::SetEntry(uint32_t i, const CDictEntryRef& entry) {
  m_entries.SetAt(i, entry);
  return m_entries.GetError() == 0;
}

bool CEntryList::SetEntryFrom(uint32_t i, const CLexEntryList& other, uint32_t j) {
  const CDictEntryRef entry = other.GetEntry(j);  // the other list may be this one
  return SetEntry(i, entry);
}

bool CEntryList::EnsureCount(uint32_t n) {
  if (m_entries.GetCount() < n)
    m_entries.SetAt(n - 1, CDictEntryRef());
  return m_entries.GetError() == 0;
}

uint32_t CEntryList::GetCount() const {
  return m_entries.GetCount();
}

CPoolString CEntryList::GetFirstEntryText() const {
  return m_entries.At(0).GetSecondText();
}

CPoolString CEntryList::GetFirstEntryKey() const {
  CLangString key(m_sourceLanguage);
  key.SetText(m_entries.At(0).GetSecondText());
  key.FoldAccents();
  CPoolString text = key.GetString();
  text.MakeUpper();
  return text;
}

CPoolString CEntryList::GetEntryText(uint32_t i, bool) const {
  return ClampedEntry(i).GetSecondText();
}

uint32_t CEntryList::FindPos(uint8_t partOfSpeech) const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i)
    if (PhraseAwarePos(i) == partOfSpeech)
      return i;
  return kNoEntry;
}

uint32_t CEntryList::FindFirstNonPhrase() const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i)
    if (!IsPhrase(i))
      return i;
  return kNoEntry;
}

const CDictEntryRef& CEntryList::GetEntry(uint32_t i) const {
  return m_entries.At(i);
}

void CEntryList::SetEntryText(uint32_t i, const CPoolString& text) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditText() = text;
}

void CEntryList::SetEntryPos(uint32_t i, uint8_t partOfSpeech) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditPosByte() = partOfSpeech;
}

void CEntryList::SetEntryFlag(uint32_t i, uint8_t flag) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditFlagByte() = flag;
}

void CEntryList::SetEntryFeatures(uint32_t i, const CFeatureSet& features) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditFlagSet() = features;
}

void CEntryList::SetEntryFeature(uint32_t i, uint32_t k, uint8_t value) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditFlagSet().Set(k, value);
}

void CEntryList::SetEntryAttributes(uint32_t i, const CAttrBitSet& attributes) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->EditAttrBits() = attributes;
}

void CEntryList::SetEntryBaseText(uint32_t i, const CPoolString& text) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->SetBaseText(text);
}

void CEntryList::SetEntryMark(uint32_t i, uint8_t mark) {
  if (CDictEntryRef* entry = WritableEntry(i))
    entry->SetMarkByte(mark);
}

uint8_t CEntryList::GetEntryPos(uint32_t i, bool phraseAware) const {
  ClampIndex(i);
  return phraseAware ? PhraseAwarePos(i) : m_entries.At(i).GetPartOfSpeech();
}

uint8_t CEntryList::GetEntryFlag(uint32_t i) const {
  return ClampedEntry(i).GetFirstFlag();
}
CFeatureSet CEntryList::GetEntryFeatures(uint32_t i) const {
  return ClampedEntry(i).GetFeatureSetC();
}
uint8_t CEntryList::GetEntryFeature(uint32_t i, uint32_t k) const {
  return ClampedEntry(i).GetFeatureSetC().Get(k);
}
CAttrBitSet CEntryList::GetEntryAttributes(uint32_t i) const {
  return ClampedEntry(i).GetAttributes();
}
CPoolString CEntryList::GetEntryBaseText(uint32_t i) const {
  return ClampedEntry(i).GetBaseText();
}
uint8_t CEntryList::GetEntryMark(uint32_t i) const {
  return ClampedEntry(i).GetMarkByte();
}
bool CEntryList::IsPhraseEntry(uint32_t i) const {
  return !ClampedEntry(i).GetLabel().IsEmpty();
}

bool CEntryList::EntryHasAnyAttr(uint32_t i, const CAttrBitSet& attributes) const {
  if (IsFullSet(attributes))
    return true;
  return Intersects(ClampedEntry(i).GetAttributes(), attributes);
}

// ---------------------------------------------------------------------------
// CDictEntryList

CDictEntryList::CDictEntryList(int32_t sourceLanguage, int32_t targetLanguage)
    : CEntryList(sourceLanguage, targetLanguage) {}

CDictEntryList::~CDictEntryList() = default;

CLexEntryList* CDictEntryList::Clone() const {
  return NewCheckedCopy(*this);
}

void CDictEntryList::ClearEntries() {
  m_entries.Clear();
}

void CDictEntryList::CopyEntriesFrom(const CLexEntryList& other) {
  if (&other == this)
    return;
  if (const auto* list = dynamic_cast<const CEntryList*>(&other)) {
    m_entries = list->GetEntries();
    return;
  }
  m_entries.Clear();
  for (uint32_t j = 0; j < other.GetCount(); ++j)
    m_entries.Append(other.GetEntry(j));
}

void CDictEntryList::CopyEntriesTo(CLexEntryList& other) const {
  if (&other == this)
    return;
  if (auto* list = dynamic_cast<CEntryList*>(&other))
    list->AssignEntries(m_entries);
}

uint32_t CDictEntryList::RemoveEntry(uint32_t i) {
  const uint32_t count = m_entries.GetCount();
  if (i >= count)
    return count;
  KeepEntries(m_entries, [i](uint32_t k) { return k != i; });
  return 1;
}

void CDictEntryList::ResetEntry(uint32_t i) {
  if (m_entries.GetCount() == 0)
    return;
  ClampIndex(i);
  // The emptied entry gets a sense record, so that the sense values it is
  // given stay in the entry.
  CDictSenseRef sense;
  sense.SetSenseChar1('*');
  sense.SetSenseChar2('1');
  sense.SetSenseNumber1(0);
  sense.SetSenseNumber2(0);
  sense.SetSenseText(CPoolString());
  m_entries.SetAt(i, sense);
}
