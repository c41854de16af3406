#include "engine/rules/RuleCache.h"

#include "engine/base/Errors.h"
#include "engine/model/CountedBody.h"
#include "engine/model/LanguageTable.h"

CPoolString RuleCacheKey(const CPoolString& name, int32_t source, int32_t target) {
  CPoolString key = name;
  key.AppendChar(GetLanguageLetter(source));
  key.AppendChar(GetLanguageLetter(target));
  return key;
}

namespace {

// The record number of a key, or kNone16 (also for a number the records
// no longer hold).
template <typename Records>
uint32_t FindRecord(const CStringSetBody& index, const Records& records, const CPoolString& key) {
  const uint32_t number = index.Find(key);
  return number < records.GetCount() ? number : kNone16;
}

// Stores the record under the key: in place when the key has one, else
// appended and indexed. False when memory failed; the caller then clears,
// so that the index never names a record that is gone.
template <typename Records, typename Record>
bool StoreRecord(CStringSetBody& index, Records& records, const CPoolString& key,
                 const Record& record) {
  const uint32_t number = FindRecord(index, records, key);
  if (number != kNone16)
    return records.SetAt(number, record);
  if (!records.Append(record))
    return false;
  return index.Add(key, records.GetCount() - 1);
}

// Forgets every record and its key, and the error words of both.
template <typename Records>
void ClearRecords(CStringSetBody& index, Records& records) {
  records.Clear();
  records.ClearError();
  index.Reset();
  index.ClearError();
}

}  // namespace

// ---------------------------------------------------------------------------
// CRulesetCache

CRulesetCache::CRulesetCache() {
  m_index.Create();
}

void CRulesetCache::Clear() {
  ClearRecords(m_index, m_records);
  m_generation = 0;
}

void CRulesetCache::CheckGeneration(uint32_t g) {
  if (g > m_generation)
    Clear();
}

bool CRulesetCache::Contains(const CPoolString& name, int32_t source, int32_t target) const {
  return FindRecord(m_index, m_records, RuleCacheKey(name, source, target)) != kNone16;
}

CRuleProcedureRef CRulesetCache::Get(const CPoolString& name, int32_t source,
                                     int32_t target) const {
  const uint32_t number = FindRecord(m_index, m_records, RuleCacheKey(name, source, target));
  return number != kNone16 ? m_records.At(number).procedure : CRuleProcedureRef();
}

bool CRulesetCache::Add(const CPoolString& name, const CRuleProcedureRef& procedure, int32_t source,
                        int32_t target, uint32_t g) {
  if (procedure.IsEmpty() || procedure->GetError() != 0)
    return false;
  if (m_records.GetCount() != 0 && m_generation < g)
    Clear();
  m_generation = g;
  SRecord record;
  record.procedure = procedure;
  record.source = source;
  record.target = target;
  if (StoreRecord(m_index, m_records, RuleCacheKey(name, source, target), record))
    return true;
  Clear();
  return false;
}

// ---------------------------------------------------------------------------
// CKeyedRuleCache

struct CKeyedRuleCache::SListBody : CEngineObject {
  int32_t m_refCount = 0;
  CKeyedRuleList list;
};

CKeyedRuleCache::CListShare::CListShare(SListBody* body) : m_body(body) {
  ShareBody(m_body);
}

CKeyedRuleCache::CListShare::CListShare(const CListShare& other) : m_body(other.m_body) {
  ShareBody(m_body);
}

CKeyedRuleCache::CListShare& CKeyedRuleCache::CListShare::operator=(const CListShare& other) {
  AssignBody(m_body, other.m_body);
  return *this;
}

CKeyedRuleCache::CListShare::~CListShare() {
  DropBody(m_body);
}

const CKeyedRuleList* CKeyedRuleCache::CListShare::List() const {
  return m_body != nullptr ? &m_body->list : nullptr;
}

CKeyedRuleCache::CKeyedRuleCache() {
  m_index.Create();
}

void CKeyedRuleCache::Clear() {
  ClearRecords(m_index, m_records);
  m_generation = 0;
}

void CKeyedRuleCache::CheckGeneration(uint32_t g) {
  if (g > m_generation)
    Clear();
}

bool CKeyedRuleCache::Contains(const CPoolString& key, int32_t source, int32_t target) const {
  return FindRecord(m_index, m_records, RuleCacheKey(key, source, target)) != kNone16;
}

CKeyedRuleList CKeyedRuleCache::Get(const CPoolString& key, int32_t source, int32_t target) const {
  const uint32_t number = FindRecord(m_index, m_records, RuleCacheKey(key, source, target));
  const CKeyedRuleList* list = number != kNone16 ? m_records.At(number).list.List() : nullptr;
  return list != nullptr ? *list : CKeyedRuleList();
}

bool CKeyedRuleCache::Add(const CPoolString& key, const CKeyedRuleList& list, int32_t source,
                          int32_t target, uint32_t g) {
  if (list.GetError() != 0)
    return false;
  if (m_records.GetCount() != 0 && m_generation < g)
    Clear();
  m_generation = g;

  SListBody* body = NewObject<SListBody>();
  if (body != nullptr) {
    body->list = list;
    if (body->list.GetError() != 0) {
      DeleteObject(body);
      body = nullptr;
    }
  }
  if (body != nullptr) {
    SRecord record;
    record.list = CListShare(body);
    record.source = source;
    record.target = target;
    if (StoreRecord(m_index, m_records, RuleCacheKey(key, source, target), record))
      return true;
  }
  Clear();
  return false;
}
