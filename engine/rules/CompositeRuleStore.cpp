#include "engine/rules/CompositeRuleStore.h"

#include "engine/base/Errors.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/rules/RuleErrors.h"

CCompositeRuleStore::~CCompositeRuleStore() {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    DeleteObject(m_members.At(i));
}

int32_t CCompositeRuleStore::AddMember(CRuleStore* store) {
  if (store == nullptr)
    return -1;
  if (!m_members.Append(store)) {
    // The list starts clean for the next member.
    m_members.ClearError();
    return kerr::kOutOfMemory;
  }
  return 0;
}

CRuleStore* CCompositeRuleStore::HolderOfRule(const CPoolString& ruleKey) {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (m_members.At(i)->HasRule(ruleKey))
      return m_members.At(i);
  return nullptr;
}

CRuleStore* CCompositeRuleStore::LastMember() const {
  return m_members.IsEmpty() ? nullptr : m_members.At(m_members.GetCount() - 1);
}

template <typename Ask>
CPoolString CCompositeRuleStore::Smallest(Ask ask) {
  CPoolString best;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    CPoolString answer = ask(m_members.At(i));
    if (!answer.IsEmpty() && (best.IsEmpty() || CompareRuleKeys(answer, best) < 0))
      best = answer;
  }
  return best;
}

template <typename Ask>
CPoolString CCompositeRuleStore::FirstText(Ask ask) {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    CPoolString answer = ask(m_members.At(i));
    if (!answer.IsEmpty())
      return answer;
  }
  return CPoolString();
}

template <typename Ask>
int32_t CCompositeRuleStore::Everyone(Ask ask) {
  // A member that lacks the name answers 3; that is a failure only when no
  // member had it.
  int32_t failure = 0;
  bool done = false;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    const int32_t code = ask(m_members.At(i));
    if (code == 0)
      done = true;
    else if (code != krf::kKeyAbsent && failure == 0)
      failure = code;
  }
  if (failure != 0)
    return failure;
  return done ? 0 : krf::kKeyAbsent;
}

void CCompositeRuleStore::TakeCompileResult(CRuleStore* member) {
  m_compileMessage = member->GetCompileMessage();
  m_compileLine = member->GetCompileLine();
}

// ---- Counters and errors ----

uint32_t CCompositeRuleStore::GetGeneration() {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    sum += m_members.At(i)->GetGeneration();
  return sum;
}

bool CCompositeRuleStore::HasError() {
  bool any = false;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    any = m_members.At(i)->HasError() || any;
  return any;
}

int32_t CCompositeRuleStore::TakeError() {
  int32_t first = 0;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    const int32_t code = m_members.At(i)->TakeError();
    if (first == 0)
      first = code;
  }
  m_error = 0;
  return first;
}

int32_t CCompositeRuleStore::GetError() {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (m_members.At(i)->GetError() != 0)
      return m_members.At(i)->GetError();
  return 0;
}

// ---- Ruleset names ----

int32_t CCompositeRuleStore::AddRulesetName(const CPoolString& name, const CPoolString& text) {
  CRuleStore* last = LastMember();
  return last != nullptr ? last->AddRulesetName(name, text) : kerr::kRuleStoreNotOpen;
}

int32_t CCompositeRuleStore::DeleteRuleset(const CPoolString& name) {
  return Everyone([&](CRuleStore* member) { return member->DeleteRuleset(name); });
}

CPoolString CCompositeRuleStore::FirstRulesetName() {
  return Smallest([](CRuleStore* member) { return member->FirstRulesetName(); });
}

CPoolString CCompositeRuleStore::NextRulesetName(const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->NextRulesetName(after); });
}

CPoolString CCompositeRuleStore::GetRulesetText(const CPoolString& name) {
  return FirstText([&](CRuleStore* member) { return member->GetRulesetText(name); });
}

bool CCompositeRuleStore::HasRulesetName(const CPoolString& name) {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (m_members.At(i)->HasRulesetName(name))
      return true;
  return false;
}

// ---- Rules ----

bool CCompositeRuleStore::HasRule(const CPoolString& ruleKey) {
  return HolderOfRule(ruleKey) != nullptr;
}

CPoolString CCompositeRuleStore::GetRuleSource(const CPoolString& ruleKey) {
  return FirstText([&](CRuleStore* member) { return member->GetRuleSource(ruleKey); });
}

int32_t CCompositeRuleStore::SetRuleSource(const CPoolString& ruleKey, const CPoolString& text) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->SetRuleSource(ruleKey, text) : kerr::kNoMemberHoldsRule;
}

CPoolString CCompositeRuleStore::GetRuleRulesetName(const CPoolString& ruleKey) {
  return FirstText([&](CRuleStore* member) { return member->GetRuleRulesetName(ruleKey); });
}

int32_t CCompositeRuleStore::UnlockRule(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->UnlockRule(ruleKey) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::LockRule(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->LockRule(ruleKey) : kerr::kNoMemberHoldsRule;
}

CPoolString CCompositeRuleStore::FindFirstRule(const CPoolString& name) {
  return Smallest([&](CRuleStore* member) { return member->FindFirstRule(name); });
}

CPoolString CCompositeRuleStore::FindNextRule(const CPoolString& name, const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->FindNextRule(name, after); });
}

int32_t CCompositeRuleStore::AddRule(const CPoolString& name, const CPoolString& ruleKey,
                                     const CPoolString& text, int32_t kind) {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (m_members.At(i)->HasRulesetName(name))
      return m_members.At(i)->AddRule(name, ruleKey, text, kind);
  return kerr::kNoMemberHoldsRuleset;
}

int32_t CCompositeRuleStore::AddRuleLocked(const CPoolString& name, const CPoolString& ruleKey,
                                           const CPoolString& text, int32_t kind) {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (m_members.At(i)->HasRulesetName(name))
      return m_members.At(i)->AddRuleLocked(name, ruleKey, text, kind);
  return kerr::kNoMemberHoldsRuleset;
}

int32_t CCompositeRuleStore::DeleteRule(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->DeleteRule(ruleKey) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::GetRuleKind(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->GetRuleKind(ruleKey) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::SetRuleKind(const CPoolString& ruleKey, int32_t kind) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->SetRuleKind(ruleKey, kind) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::SetRuleSourceAndKind(const CPoolString& unused,
                                                  const CPoolString& ruleKey,
                                                  const CPoolString& text, int32_t kind) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->SetRuleSourceAndKind(unused, ruleKey, text, kind)
                           : kerr::kNoMemberHoldsRule;
}

// ---- Compiling and images ----

int32_t CCompositeRuleStore::CompileRule(const CPoolString& ruleKey, bool listing) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  if (holder == nullptr)
    return kerr::kNoMemberHoldsRule;
  const int32_t result = holder->CompileRule(ruleKey, listing);
  TakeCompileResult(holder);
  return result;
}

int32_t CCompositeRuleStore::CompileRuleText(const CPoolString& ruleKey, const CPoolString& text,
                                             bool listing) {
  CRuleStore* last = LastMember();
  if (last == nullptr)
    return kerr::kRuleStoreNotOpen;
  const int32_t result = last->CompileRuleText(ruleKey, text, listing);
  TakeCompileResult(last);
  return result;
}

int32_t CCompositeRuleStore::GetImageCode(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->GetImageCode(ruleKey) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::DeleteImage(const CPoolString& ruleKey) {
  return Everyone([&](CRuleStore* member) { return member->DeleteImage(ruleKey); });
}

bool CCompositeRuleStore::AllRulesCompiled() {
  for (uint32_t i = 0; i < m_members.GetCount(); ++i)
    if (!m_members.At(i)->AllRulesCompiled())
      return false;
  return true;
}

CBlockDyn CCompositeRuleStore::GetImage(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->GetImage(ruleKey) : CBlockDyn();
}

// ---- Keyed lists ----

CPoolString CCompositeRuleStore::FirstListKey() {
  return Smallest([](CRuleStore* member) { return member->FirstListKey(); });
}

CPoolString CCompositeRuleStore::NextListKey(const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->NextListKey(after); });
}

CPoolString CCompositeRuleStore::FindFirstListWithRuleset(const CPoolString& name) {
  return Smallest([&](CRuleStore* member) { return member->FindFirstListWithRuleset(name); });
}

CPoolString CCompositeRuleStore::FindNextListWithRuleset(const CPoolString& name,
                                                         const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->FindNextListWithRuleset(name, after); });
}

CPoolString CCompositeRuleStore::FindFirstListWithRule(const CPoolString& ruleKey) {
  return Smallest([&](CRuleStore* member) { return member->FindFirstListWithRule(ruleKey); });
}

CPoolString CCompositeRuleStore::FindNextListWithRule(const CPoolString& ruleKey,
                                                      const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->FindNextListWithRule(ruleKey, after); });
}

CPoolString CCompositeRuleStore::FirstListEntry(const CPoolString& listKey) {
  return Smallest([&](CRuleStore* member) { return member->FirstListEntry(listKey); });
}

CPoolString CCompositeRuleStore::NextListEntry(const CPoolString& listKey,
                                               const CPoolString& after) {
  return Smallest([&](CRuleStore* member) { return member->NextListEntry(listKey, after); });
}

CKeyedRuleList CCompositeRuleStore::GetKeyedRules(const CPoolString& listKey) {
  CKeyedRuleList all;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    const CKeyedRuleList part = m_members.At(i)->GetKeyedRules(listKey);
    for (uint32_t j = 0; j < part.GetCount(); ++j)
      all.Append(part.At(j));
  }
  // A list that could not be joined whole is answered as none, with the
  // array's error word telling why.
  if (all.GetError() != 0) {
    CKeyedRuleList none;
    none.SetError(all.GetError());
    return none;
  }
  return all;
}

uint32_t CCompositeRuleStore::GetListEntryStage(const CPoolString& ruleKey,
                                                const CPoolString& listKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->GetListEntryStage(ruleKey, listKey) : kNoListStage;
}

int32_t CCompositeRuleStore::AddListEntry(const CPoolString& ruleKey, const CPoolString& listKey,
                                          uint32_t stage) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->AddListEntry(ruleKey, listKey, stage)
                           : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::RemoveListEntry(const CPoolString& ruleKey,
                                             const CPoolString& listKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->RemoveListEntry(ruleKey, listKey) : kerr::kNoMemberHoldsRule;
}

int32_t CCompositeRuleStore::RemoveRuleFromLists(const CPoolString& ruleKey) {
  CRuleStore* holder = HolderOfRule(ruleKey);
  return holder != nullptr ? holder->RemoveRuleFromLists(ruleKey) : kerr::kNoMemberHoldsRule;
}

CPoolString CCompositeRuleStore::MakeFreshKey() {
  CRuleStore* last = LastMember();
  return last != nullptr ? last->MakeFreshKey() : CPoolString();
}
