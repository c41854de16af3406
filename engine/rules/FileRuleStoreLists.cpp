#include "engine/rules/FileRuleStore.h"

#include <chrono>
#include <random>

#include "engine/base/Errors.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Isam.h"

// The keyed lists and fresh keys of the file rule store.

namespace {

int32_t ClockSeededRandom() {
  static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return static_cast<int32_t>(generator());
}

CFileRuleStore::RandomSource g_random = ClockSeededRandom;

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

// Removes every entry of the rule; answers how many there were.
uint32_t RemoveEntries(CKeyedRuleList& list, const CPoolString& ruleKey) {
  uint32_t removed = 0;
  for (uint32_t i = list.GetCount(); i > 0; --i)
    if (SameText(list.At(i - 1).ruleKey, ruleKey)) {
      list.RemoveAt(i - 1);
      ++removed;
    }
  return removed;
}

}  // namespace

CFileRuleStore::RandomSource CFileRuleStore::SetRandomSource(RandomSource source) {
  RandomSource previous = g_random;
  g_random = source != nullptr ? source : ClockSeededRandom;
  return previous;
}

bool CFileRuleStore::ReadCurrentList() {
  m_listRecordValid = ReadCurrent(m_lists);
  return m_listRecordValid;
}

bool CFileRuleStore::ReadList(const CPoolString& listKey, bool useBuffer) {
  if (useBuffer && m_listRecordValid && SameText(m_listRecord.GetKey(), listKey))
    return true;
  m_listRecordValid = false;
  return FindKey(m_lists, listKey) && ReadCurrentList();
}

void CFileRuleStore::WriteList() {
  const bool empty = m_listRecord.GetRuleList().IsEmpty();
  if (empty)
    m_lists->DeleteRecord();
  else
    m_lists->StoreRecord();
  // A list that was not stored, or is gone, is not answered from the record.
  m_listRecordValid = Take(m_lists) == 0 && !empty;
}

bool CFileRuleStore::RulesetOfRule(const CPoolString& ruleKey, CPoolString& name) {
  const int32_t kept = m_error;
  m_error = 0;
  bool differs = false;
  const bool found = ReadRule(ruleKey, differs);
  m_error = kept;
  name = found && !m_sourceRecord.GetText().IsEmpty() ? m_sourceRecord.GetRulesetName()
                                                      : CPoolString();
  return found;
}

bool CFileRuleStore::ListMatches(EScan scan, const CPoolString& value) {
  const CKeyedRuleList& list = m_listRecord.GetRuleList();
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (scan == EScan::kRule) {
      if (SameText(list.At(i).ruleKey, value))
        return true;
      continue;
    }
    CPoolString name;
    if (RulesetOfRule(list.At(i).ruleKey, name) && SameText(name, value))
      return true;
  }
  return false;
}

CPoolString CFileRuleStore::ScanLists(EScan scan, const CPoolString& value, bool first,
                                      const CPoolString& after) {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return CPoolString();
  bool more = false;
  if (first) {
    m_lists->Seek(" ");
    more = Take(m_lists) == 0;
  } else {
    more = StepAfter(m_lists, after);
  }
  while (more && ReadCurrentList()) {
    if (ListMatches(scan, value))
      return m_lists->GetCurrentKey();
    m_lists->Next();
    more = Take(m_lists) == 0;
  }
  ClearMiss();
  return CPoolString();
}

CPoolString CFileRuleStore::FirstListKey() {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return CPoolString();
  m_lists->Seek(" ");
  if (Take(m_lists) != 0) {
    ClearMiss();
    return CPoolString();
  }
  return m_lists->GetCurrentKey();
}

CPoolString CFileRuleStore::NextListKey(const CPoolString& after) {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return CPoolString();
  if (!StepAfter(m_lists, after)) {
    ClearMiss();
    return CPoolString();
  }
  return m_lists->GetCurrentKey();
}

CPoolString CFileRuleStore::FindFirstListWithRuleset(const CPoolString& name) {
  return ScanLists(EScan::kRuleset, name, true, CPoolString());
}

CPoolString CFileRuleStore::FindNextListWithRuleset(const CPoolString& name,
                                                    const CPoolString& after) {
  return ScanLists(EScan::kRuleset, name, false, after);
}

CPoolString CFileRuleStore::FindFirstListWithRule(const CPoolString& ruleKey) {
  return ScanLists(EScan::kRule, ruleKey, true, CPoolString());
}

CPoolString CFileRuleStore::FindNextListWithRule(const CPoolString& ruleKey,
                                                 const CPoolString& after) {
  return ScanLists(EScan::kRule, ruleKey, false, after);
}

CPoolString CFileRuleStore::FirstListEntry(const CPoolString& listKey) {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access || !ReadList(listKey, false))
    return CPoolString();
  return m_listRecord.GetRuleList().At(0).ruleKey;
}

CPoolString CFileRuleStore::NextListEntry(const CPoolString& listKey, const CPoolString& after) {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access || !ReadList(listKey, true))
    return CPoolString();
  const CKeyedRuleList& list = m_listRecord.GetRuleList();
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    if (SameText(list.At(i).ruleKey, after))
      return list.At(i + 1).ruleKey;
  return CPoolString();
}

CKeyedRuleList CFileRuleStore::GetKeyedRules(const CPoolString& listKey) {
  m_error = 0;
  // An answer given before, while nothing was written: the keyed record
  // then no longer counts as holding the key's list.
  m_listCache.MatchGenerations(m_generation, IsamWriteGeneration());
  if (m_lists != nullptr && m_lists->IsOpen()) {
    CKeyedRuleList cached;
    int32_t error = 0;
    if (m_listCache.Find(listKey, cached, error)) {
      m_listRecordValid = false;
      m_error = error;
      return cached;
    }
  }
  CKeyedRuleList copy = ReadKeyedRules(listKey);
  // Only what the store answered is kept: a found list, or an absent key.
  if (m_error == 0 || m_error == krf::kKeyAbsent || m_error == krf::kNoKeyToMoveTo)
    m_listCache.Add(listKey, copy, m_error);
  return copy;
}

CKeyedRuleList CFileRuleStore::ReadKeyedRules(const CPoolString& listKey) {
  CAccess access(m_lists, Begin(m_lists));
  if (!access || !ReadList(listKey, false))
    return CKeyedRuleList();
  CKeyedRuleList copy(m_listRecord.GetRuleList());
  if (copy.GetError() != 0) {
    Fail(copy.GetError());
    return CKeyedRuleList();
  }
  return copy;
}

uint32_t CFileRuleStore::GetListEntryStage(const CPoolString& ruleKey, const CPoolString& listKey) {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access || !ReadList(listKey, true))
    return kNoListStage;
  const CKeyedRuleList& list = m_listRecord.GetRuleList();
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    if (SameText(list.At(i).ruleKey, ruleKey))
      return list.At(i).stage;
  return kNoListStage;
}

int32_t CFileRuleStore::AddListEntry(const CPoolString& ruleKey, const CPoolString& listKey,
                                     uint32_t stage) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return m_error;
  if (FindKey(m_lists, listKey)) {
    if (!ReadCurrentList())
      return m_error;
  } else if (m_error == krf::kKeyAbsent) {
    m_error = 0;
    m_listRecordValid = false;
    m_listRecord.Clear();
    m_listRecord.SetKey(listKey);
  } else {
    return m_error;
  }
  CKeyedRuleEntry entry;
  entry.ruleKey = ruleKey;
  entry.stage = stage;
  if (!m_listRecord.GetRuleList().Append(entry)) {
    m_listRecordValid = false;
    Fail(kerr::kOutOfMemory);
    return m_error;
  }
  ++m_generation;
  WriteList();
  return m_error;
}

int32_t CFileRuleStore::RemoveListEntry(const CPoolString& ruleKey, const CPoolString& listKey) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  CAccess access(m_lists, Begin(m_lists));
  if (!access || !FindKey(m_lists, listKey) || !ReadCurrentList())
    return m_error;
  ++m_generation;
  RemoveEntries(m_listRecord.GetRuleList(), ruleKey);
  WriteList();
  return m_error;
}

int32_t CFileRuleStore::RemoveRuleFromLists(const CPoolString& ruleKey) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return m_error;
  m_lists->Seek(" ");
  if (Take(m_lists) != 0) {
    ClearMiss();
    return m_error;
  }
  ++m_generation;
  bool more = true;
  while (more && ReadCurrentList()) {
    // Storing or deleting the list moves the file: the scan goes on at the
    // first key behind this one, which the change does not touch.
    const CPoolString listKey = m_lists->GetCurrentKey();
    if (RemoveEntries(m_listRecord.GetRuleList(), ruleKey) != 0) {
      WriteList();
      if (m_error != 0)
        return m_error;
    }
    more = StepAfter(m_lists, listKey);
  }
  ClearMiss();
  return m_error;
}

CPoolString CFileRuleStore::MakeFreshKey() {
  m_error = 0;
  CAccess access(m_lists, Begin(m_lists));
  if (!access)
    return CPoolString();
  // Unsigned steps: the number after 2147483647 is -2147483648.
  uint32_t n = static_cast<uint32_t>(g_random());
  for (;;) {
    const CPoolString candidate = "_key#" + CPoolString::FromLong(static_cast<int32_t>(n));
    if (!FindKey(m_lists, candidate)) {
      if (m_error != krf::kKeyAbsent)
        return CPoolString();
      m_error = 0;
      return candidate;
    }
    ++n;
  }
}
