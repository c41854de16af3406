#include "engine/lexicon/DictionaryList.h"

#include "engine/base/Errors.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/model/EntryListRef.h"

namespace {

// What follows the last '\' or ':' of the path; the whole path without one.
CPoolString FileNamePart(const CPoolString& path) {
  const uint32_t length = path.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const char c = path.CharAt(i);
    if (c == '\\' || c == ':')
      start = i + 1;
  }
  CPoolString name;
  path.Mid(name, start, length - start);
  return name;
}

// Number of leading places at which both texts have the same character.
uint32_t CommonPrefixLength(const CPoolString& a, const CPoolString& b) {
  const uint32_t lengthA = a.GetLength();
  const uint32_t lengthB = b.GetLength();
  uint32_t n = 0;
  while (n < lengthA && n < lengthB && a.CharAt(n) == b.CharAt(n))
    ++n;
  return n;
}

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

// Appends every entry of `from`; false when one cannot be stored.
bool AppendEntries(CLexEntryRef& to, const CLexEntryRef& from) {
  const uint32_t count = from.GetCount();
  for (uint32_t i = 0; i < count; ++i)
    if (!to.AddEntry(from.GetEntry(i)))
      return false;
  return true;
}

void AddAll(CStringSet& set, const CStringSet& from) {
  const CPoolStringArray& members = from.GetMembers();
  for (uint32_t i = 0; i < members.GetCount(); ++i)
    if (!members.At(i).IsEmpty())
      set.Add(members.At(i));
}

}  // namespace

CDictionaryList::CDictionaryList(int32_t sourceLanguage, int32_t targetLanguage)
    : CDictionary(sourceLanguage, targetLanguage) {}

CDictionaryList::~CDictionaryList() {
  for (uint32_t i = 0; i < m_memberCount; ++i)
    DeleteObject(m_members[i]);
}

template <typename Visit>
void CDictionaryList::VisitPlaces(Visit visit) const {
  if (m_order.IsEmpty()) {
    for (uint32_t i = 0; i < m_memberCount; ++i)
      if (!visit(static_cast<int32_t>(i), m_members[i], m_members[i]->IsEnabled() != 0))
        return;
    return;
  }
  for (uint32_t place = 0; place < m_order.GetCount(); ++place) {
    const CDictionaryState& state = m_order.At(place);
    if (state.memberIndex >= m_memberCount)
      continue;
    if (!visit(static_cast<int32_t>(state.memberIndex), m_members[state.memberIndex],
               state.enabled != 0))
      return;
  }
}

CDictionary* CDictionaryList::AddressedMember(int32_t member) const {
  if (member < 0 || member >= static_cast<int32_t>(m_memberCount))
    return nullptr;
  return m_members[member];
}

CDictionary* CDictionaryList::GetMember(uint32_t index) const {
  return index < m_memberCount ? m_members[index] : nullptr;
}

int32_t CDictionaryList::GetAddFlag(uint32_t index) const {
  return index < m_memberCount ? m_addFlags[index] : -1;
}

bool CDictionaryList::AddMember(CDictionary* dictionary, const CPoolString& path, int32_t addFlag) {
  if (addFlag == kAddAsSeparate) {
    m_separate = dictionary;
    if (dictionary != nullptr)
      dictionary->SetEnabled(0);
    return true;
  }
  if (m_memberCount >= kMaxDictionaryMembers || dictionary == nullptr || dictionary->HasError())
    return false;
  m_members[m_memberCount] = dictionary;
  m_names[m_memberCount] = FileNamePart(path);
  m_addFlags[m_memberCount] = addFlag;
  ++m_memberCount;
  AddAll(OwnAbbreviations(), dictionary->GetAbbreviations());
  ++m_changeCount;
  return true;
}

void CDictionaryList::RebuildMergedSets() {
  CStringSet& merged = OwnAbbreviations();
  merged.Clear();
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    if (enabled)
      AddAll(merged, member->GetAbbreviations());
    return true;
  });
}

void CDictionaryList::TagEntries(CLexEntryRef& entries, int32_t member) {
  const uint32_t count = entries.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (entries.GetEntry(i).GetSourceIndex() == member)
      continue;
    CDictEntryRef entry = entries.GetEntry(i);
    entry.SetSourceIndex(member);
    if (!entry.IsEmpty())
      entries.SetEntry(i, entry);
  }
}

// ---------------------------------------------------------------------------
// Errors and flags

bool CDictionaryList::HasError() const {
  if (m_error != 0)
    return true;
  for (uint32_t i = 0; i < m_memberCount; ++i)
    if (m_members[i]->HasError())
      return true;
  return false;
}

int32_t CDictionaryList::TakeError() {
  int32_t code = m_error;
  for (uint32_t i = 0; i < m_memberCount; ++i) {
    const int32_t memberCode = m_members[i]->TakeError();
    if (code == 0)
      code = memberCode;
  }
  m_error = 0;
  return code;
}

int32_t CDictionaryList::GetError() const {
  if (m_error != 0)
    return m_error;
  for (uint32_t i = 0; i < m_memberCount; ++i)
    if (const int32_t code = m_members[i]->GetError(); code != 0)
      return code;
  return 0;
}

bool CDictionaryList::IsWritable() const {
  for (uint32_t i = 0; i < m_memberCount; ++i)
    if (m_members[i]->IsWritable())
      return true;
  return false;
}

bool CDictionaryList::AcceptsNewEntries() const {
  return m_separate != nullptr && m_separate->IsWritable();
}

// ---------------------------------------------------------------------------
// Joined queries

bool CDictionaryList::Lookup(CPoolString word, CLexEntryRef& entries) {
  CTranslationRef working(1, GetSourceLanguage(), GetTargetLanguage());
  entries.Reset();
  entries.SetKeyText(word);
  if (working.IsEmpty()) {
    m_error = klex::kNoWorkingList;
    return false;
  }
  bool found = false;
  bool failed = false;
  VisitPlaces([&](int32_t index, CDictionary* member, bool enabled) {
    if (!enabled)
      return true;
    working.Reset();
    if (!member->Lookup(word, working)) {
      if (member->HasError()) {
        m_error = member->TakeError();
        failed = true;
        return false;
      }
      return true;
    }
    TagEntries(working, index);
    if (!AppendEntries(entries, working)) {
      m_error = kerr::kOutOfMemory;
      failed = true;
      return false;
    }
    found = true;
    return true;
  });
  return found && !failed;
}

bool CDictionaryList::Seek(CPoolString word, CLexEntryRef& entries) {
  CTranslationRef working(1, GetSourceLanguage(), GetTargetLanguage());
  if (working.IsEmpty()) {
    m_error = klex::kNoWorkingList;
    return false;
  }
  // The key each place finds, and how far it agrees with the word.
  auto seekAt = [&](CDictionary* member, CPoolString& key) {
    working.Reset();
    if (!member->Seek(word, working) || working.GetCount() == 0)
      return false;
    key = working.GetFirstEntryKey();
    return true;
  };
  uint32_t longest = 0;
  bool haveReference = false;
  CPoolString reference;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    CPoolString key;
    if (!enabled || !seekAt(member, key))
      return true;
    if (!haveReference) {
      reference = key;
      haveReference = true;
    }
    const uint32_t common = CommonPrefixLength(word, key);
    if (common > longest)
      longest = common;
    return true;
  });
  if (!haveReference)
    return entries.GetCount() > 0;

  bool failed = false;
  VisitPlaces([&](int32_t index, CDictionary* member, bool enabled) {
    CPoolString key;
    if (!enabled || !seekAt(member, key))
      return true;
    const bool wins =
        longest > 0 ? CommonPrefixLength(word, key) == longest : SameText(key, reference);
    if (!wins)
      return true;
    TagEntries(working, index);
    if (!AppendEntries(entries, working)) {
      m_error = kerr::kOutOfMemory;
      failed = true;
      return false;
    }
    return true;
  });
  return !failed && entries.GetCount() > 0;
}

bool CDictionaryList::FindLongestPrefix(CPoolString text, uint32_t& length, CLexEntryRef& entries) {
  entries.Reset();
  CTranslationRef working(1, GetSourceLanguage(), GetTargetLanguage());
  uint32_t longest = 0;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    uint32_t own = 0;
    working.Reset();
    if (enabled && member->FindLongestPrefix(text, own, working) && own > longest)
      longest = own;
    return true;
  });
  length = longest;
  if (longest == 0)
    return false;
  bool found = false;
  VisitPlaces([&](int32_t index, CDictionary* member, bool enabled) {
    uint32_t own = 0;
    working.Reset();
    if (!enabled || !member->FindLongestPrefix(text, own, working) || own != longest)
      return true;
    TagEntries(working, index);
    (void)AppendEntries(entries, working);  // a lost entry does not stop the others
    found = true;
    return true;
  });
  return found;
}

bool CDictionaryList::Contains(const CPoolString& word) {
  bool found = false;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    found = enabled && member->Contains(word);
    return !found;
  });
  return found;
}

bool CDictionaryList::GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) {
  if (m_memberCount == 0) {
    entries.Reset();
    return false;
  }
  if (m_members[0]->GetNeighbour(step, filter, entries))
    return true;
  entries.Reset();
  kerr::TakeErrorOf(m_error, *m_members[0]);
  return false;
}

bool CDictionaryList::GetWordForms(CPoolString word, CTextItemArray& forms) {
  CTextItemArray working;
  bool found = false;
  bool failed = false;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    if (!enabled)
      return true;
    working.Clear();
    if (member->GetWordForms(word, working)) {
      CTextItemArray::Concat(forms, working, forms);
      if (forms.GetError() != 0) {
        m_error = kerr::kOutOfMemory;
        failed = true;
        return false;
      }
      found = true;
    } else if (member->HasError()) {
      m_error = member->TakeError();
      failed = true;
      return false;
    }
    return true;
  });
  return found && !failed;
}

bool CDictionaryList::HasFormIndex() const {
  bool all = true;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    if (enabled && !member->HasFormIndex())
      all = false;
    return all;
  });
  return all;
}

bool CDictionaryList::SetOrder(const CDictionaryStateArray& order) {
  bool same = order.GetCount() == m_order.GetCount();
  for (uint32_t i = 0; same && i < order.GetCount(); ++i)
    same = order.At(i).enabled == m_order.At(i).enabled &&
           order.At(i).memberIndex == m_order.At(i).memberIndex;
  if (same)
    return true;
  for (uint32_t i = 0; i < order.GetCount(); ++i)
    if (order.At(i).memberIndex >= m_memberCount)
      return false;
  m_order = order;
  ++m_changeCount;
  const bool copied = m_order.GetCount() == order.GetCount();
  if (!copied) {
    // The order fell back to insertion order; say so rather than answer it.
    m_order.ClearError();
    m_order.Clear();
    m_error = kerr::kOutOfMemory;
  }
  RebuildMergedSets();
  return copied;
}

CDictionary* CDictionaryList::GetMainMember() const {
  for (uint32_t i = 0; i < m_memberCount; ++i)
    if (m_addFlags[i] == kAddAsMain)
      return m_members[i];
  return nullptr;
}

CDictionary* CDictionaryList::GetSeparateMember() const {
  return m_separate;
}

bool CDictionaryList::StoreEntry(CLexEntryRef&) {
  return false;
}

CDictionaryCursor* CDictionaryList::NewCursor() {
  return NewObject<CDictionaryListCursor>();
}

const CStringSet& CDictionaryList::GetAbbreviations() const {
  return OwnAbbreviations();
}

uint8_t CDictionaryList::GetMemberCount() const {
  return m_memberCount;
}

int32_t CDictionaryList::FindMember(CPoolString name) const {
  if (name.GetLength() < 3)
    return -1;
  for (uint32_t i = 0; i < m_memberCount; ++i)
    if (SameText(m_names[i], name))
      return static_cast<int32_t>(i);
  return -1;
}

CPoolString CDictionaryList::GetMemberName(int32_t index) const {
  if (AddressedMember(index) == nullptr)
    return CPoolString();
  return m_names[index];
}

bool CDictionaryList::CollectInfo(CDictionaryInfoArray& infos) const {
  for (uint32_t i = 0; i < m_memberCount; ++i)
    m_members[i]->CollectInfo(infos);
  return true;
}

// ---------------------------------------------------------------------------
// Member-addressed operations

int32_t CDictionaryList::AfterEdit(int32_t status, bool rebuild) {
  if (status == 0) {
    if (rebuild)
      RebuildMergedSets();
    ++m_changeCount;
  }
  return status;
}

bool CDictionaryList::HasExactHeadword(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  return dictionary != nullptr && dictionary->HasExactHeadword(member, word);
}

CLookupPosition CDictionaryList::GetTranslations(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  return dictionary != nullptr ? dictionary->GetTranslations(member, word) : CLookupPosition();
}

CLookupPosition CDictionaryList::GetTranslationsLocked(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  return dictionary != nullptr ? dictionary->GetTranslationsLocked(member, word)
                               : CLookupPosition();
}

int32_t CDictionaryList::UpdateWordForms(int32_t member, CPoolString word,
                                         CLookupPosition& position,
                                         const CTextPairItemArray& forms) {
  CDictionary* dictionary = AddressedMember(member);
  if (dictionary == nullptr)
    return kerr::kIndexRange;
  return AfterEdit(dictionary->UpdateWordForms(member, word, position, forms), true);
}

int32_t CDictionaryList::AddWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                                      const CTextPairItemArray& newForms,
                                      const CTextPairItemArray& oldForms) {
  CDictionary* dictionary = AddressedMember(member);
  if (dictionary == nullptr)
    return kerr::kIndexRange;
  return AfterEdit(dictionary->AddWordForms(member, word, position, newForms, oldForms), true);
}

int32_t CDictionaryList::ReplaceWordForms(int32_t member, CPoolString word,
                                          CLookupPosition& position,
                                          const CTextPairItemArray& newForms,
                                          const CTextPairItemArray& oldForms) {
  CDictionary* dictionary = AddressedMember(member);
  if (dictionary == nullptr)
    return kerr::kIndexRange;
  return AfterEdit(dictionary->ReplaceWordForms(member, word, position, newForms, oldForms), true);
}

int32_t CDictionaryList::RemoveWordForms(int32_t member, CPoolString word,
                                         const CTextPairItemArray& oldForms) {
  CDictionary* dictionary = AddressedMember(member);
  if (dictionary == nullptr)
    return kerr::kIndexRange;
  return AfterEdit(dictionary->RemoveWordForms(member, word, oldForms), true);
}

int32_t CDictionaryList::RemoveWord(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  if (dictionary == nullptr)
    return kerr::kIndexRange;
  return AfterEdit(dictionary->RemoveWord(member, word), false);
}

CPoolString CDictionaryList::GetNextHeadword(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  return dictionary != nullptr ? dictionary->GetNextHeadword(member, word) : CPoolString();
}

CPoolString CDictionaryList::GetPreviousHeadword(int32_t member, CPoolString word) {
  CDictionary* dictionary = AddressedMember(member);
  return dictionary != nullptr ? dictionary->GetPreviousHeadword(member, word) : CPoolString();
}

// ---------------------------------------------------------------------------
// Key merges

template <typename Ask>
CPoolString CDictionaryList::BestKey(int wanted, uint8_t& mainKey, Ask ask) const {
  CPoolString kept;
  uint8_t keptFlag = mainKey;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    if (!enabled)
      return true;
    uint8_t flag = mainKey;
    const CPoolString key = ask(member, flag);
    if (!key.IsEmpty() && (kept.IsEmpty() || key.Compare(kept, kCompareExact) == wanted)) {
      kept = key;
      keptFlag = flag;
    }
    return true;
  });
  mainKey = keptFlag;
  return kept;
}

CPoolString CDictionaryList::GetNextHeadwordAll(CPoolString word) {
  uint8_t unused = 0;
  return BestKey(kCompareBefore, unused,
                 [&](CDictionary* member, uint8_t&) { return member->GetNextHeadwordAll(word); });
}

CPoolString CDictionaryList::GetPreviousHeadwordAll(CPoolString word) {
  uint8_t unused = 0;
  return BestKey(kCompareAfter, unused, [&](CDictionary* member, uint8_t&) {
    return member->GetPreviousHeadwordAll(word);
  });
}

bool CDictionaryList::ContainsKey(CPoolString word, uint8_t& mainKey) {
  bool found = false;
  VisitPlaces([&](int32_t, CDictionary* member, bool enabled) {
    found = enabled && member->ContainsKey(word, mainKey);
    return !found;
  });
  return found;
}

CPoolString CDictionaryList::FindKey(CPoolString word, uint8_t& mainKey) {
  if (ContainsKey(word, mainKey))
    return word;
  CPoolString key = GetPreviousKey(word, mainKey);
  if (key.IsEmpty())
    key = GetNextKey(word, mainKey);
  return key;
}

CPoolString CDictionaryList::GetNextKey(CPoolString word, uint8_t& mainKey) {
  return BestKey(kCompareBefore, mainKey, [&](CDictionary* member, uint8_t& flag) {
    return member->GetNextKey(word, flag);
  });
}

CPoolString CDictionaryList::GetPreviousKey(CPoolString word, uint8_t& mainKey) {
  return BestKey(kCompareAfter, mainKey, [&](CDictionary* member, uint8_t& flag) {
    return member->GetPreviousKey(word, flag);
  });
}

// ---------------------------------------------------------------------------
// CDictionaryListCursor

CDictionaryListCursor::~CDictionaryListCursor() = default;

bool CDictionaryListCursor::Seek(CLexEntryRef&, CPoolString) {
  return false;
}

bool CDictionaryListCursor::Next(CLexEntryRef&) {
  return false;
}

bool CDictionaryListCursor::Previous(CLexEntryRef&) {
  return false;
}

bool CDictionaryListCursor::ReadCurrent(CLexEntryRef& entries) {
  entries.Reset();
  return false;
}
