#include "engine/model/SentenceContext.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FieldCursor.h"
#include "engine/model/CountedBody.h"

namespace {

constexpr const char* kContractField = "contract";

}  // namespace

// ---------------------------------------------------------------------------
// CContextRecord

CContextRecord::~CContextRecord() {
  DropItems();
}

void CContextRecord::DropItems() {
  if (m_items != nullptr)
    CLexItemRef::VectorDelete(m_items, m_itemCapacity);
  m_items = nullptr;
  m_itemCount = 0;
  m_itemCapacity = 0;
}

void CContextRecord::Reserve(uint32_t n) {
  if (m_items != nullptr && m_itemCapacity >= n)
    return;
  const uint32_t capacity = n + 4;
  CLexItemRef* items = CLexItemRef::VectorNew(capacity);
  if (items == nullptr) {
    DropItems();
    m_error = kerr::kOutOfMemory;
    return;
  }
  for (uint32_t i = 0; i < m_itemCount; ++i)
    items[i] = m_items[i];
  const uint32_t count = m_itemCount;
  DropItems();
  m_items = items;
  m_itemCount = count;
  m_itemCapacity = capacity;
}

void CContextRecord::SetItem(uint32_t i, const CLexItemRef& item) {
  if (i >= kListLimit)
    return;
  Reserve(i + 1);
  if (m_items == nullptr)
    return;
  m_items[i] = item;
  if (m_itemCount < i + 1)
    m_itemCount = i + 1;
}

CLexItemRef CContextRecord::GetItem(uint32_t i) const {
  if (m_items == nullptr || i >= m_itemCount)
    return CLexItemRef();
  return m_items[i];
}

CContextRecord* CContextRecord::Clone() const {
  CContextRecord* copy = NewObject<CContextRecord>();
  if (copy == nullptr)
    return nullptr;
  copy->m_antecedents1 = m_antecedents1;
  copy->m_antecedents2 = m_antecedents2;
  copy->m_sourceContractions = m_sourceContractions;
  copy->m_targetContractions = m_targetContractions;
  if (m_items != nullptr) {
    copy->Reserve(m_itemCount);
    if (copy->m_items != nullptr) {
      for (uint32_t i = 0; i < m_itemCount; ++i)
        copy->m_items[i] = m_items[i];
      copy->m_itemCount = m_itemCount;
    }
  }
  // A failed reserve of the copy leaves its 3000; otherwise the word is
  // this context's.
  if (copy->GetError() == 0)
    copy->SetError(m_error);
  return copy;
}

CPoolString CContextRecord::ToText() const {
  CPoolString text;
  text.AppendField(m_antecedents1.ToText());
  text.AppendField(m_antecedents2.ToText());
  text.AppendField(CPoolString(kContractField));
  text.AppendField(m_sourceContractions.ToText());
  text.AppendField(m_targetContractions.ToText());
  text.AppendField(CPoolString::FromULong(m_itemCount));
  for (uint32_t i = 0; i < m_itemCount; ++i)
    text.AppendField(m_items[i].ToText());
  return text;
}

bool CContextRecord::FromText(const CPoolString& text) {
  CFieldCursor rest(text);
  m_antecedents1.FromText(rest.TakeField());
  m_antecedents2.FromText(rest.TakeField());
  bool sound = true;
  CPoolString field = rest.TakeField();
  if (field.Compare(kContractField) == kCompareEqual) {
    m_sourceContractions.FromText(rest.TakeField());
    m_targetContractions.FromText(rest.TakeField());
    sound = m_sourceContractions.GetError() == 0 && m_targetContractions.GetError() == 0;
    field = rest.TakeField();
  }
  // The count comes from outside: never more items than fields that
  // follow, nor more than an engine list holds.
  int32_t count = ParseDecimal(field.GetText());
  if (count < 0)
    count = 0;
  if (static_cast<uint32_t>(count) > kListLimit)
    count = static_cast<int32_t>(kListLimit);
  DropItems();
  if (count == 0)
    return sound;
  Reserve(static_cast<uint32_t>(count));
  for (uint32_t i = 0; i < static_cast<uint32_t>(count) && m_items != nullptr && rest.HasField();
       ++i) {
    CLexItemRef item;
    item.FromText(rest.TakeField());
    SetItem(i, item);
  }
  return sound;
}

// ---------------------------------------------------------------------------
// CContextRef

CContextRef::CContextRef(const CContextRef& other)
    : m_error(other.m_error), m_context(other.m_context) {
  ShareBody(m_context);
}

CContextRef& CContextRef::operator=(const CContextRef& other) {
  m_error = other.m_error;
  AssignBody(m_context, other.m_context);
  return *this;
}

void CContextRef::Release() {
  DropBody(m_context);
}

void CContextRef::Detach() {
  if (!UnshareBody<CContextRecord>(m_context))
    m_error = kerr::kOutOfMemory;
}

CAntecedentTableRef CContextRef::GetAntecedents1() const {
  return m_context != nullptr ? m_context->GetAntecedents1() : CAntecedentTableRef();
}

CAntecedentTableRef CContextRef::GetAntecedents2() const {
  return m_context != nullptr ? m_context->GetAntecedents2() : CAntecedentTableRef();
}

void CContextRef::SetAntecedents1(const CAntecedentTableRef& table) {
  Detach();
  if (m_context != nullptr)
    m_context->SetAntecedents1(table);
}

void CContextRef::SetAntecedents2(const CAntecedentTableRef& table) {
  Detach();
  if (m_context != nullptr)
    m_context->SetAntecedents2(table);
}

CLexItemRef CContextRef::GetItem(uint32_t i) const {
  return m_context != nullptr ? m_context->GetItem(i) : CLexItemRef();
}

void CContextRef::SetItem(uint32_t i, const CLexItemRef& item) {
  Detach();
  if (m_context != nullptr)
    m_context->SetItem(i, item);
}

uint32_t CContextRef::GetItemCount() const {
  return m_context != nullptr ? m_context->GetItemCount() : 0;
}

CContractTable CContextRef::GetSourceContractions() const {
  return m_context != nullptr ? m_context->m_sourceContractions : CContractTable();
}

CContractTable CContextRef::GetTargetContractions() const {
  return m_context != nullptr ? m_context->m_targetContractions : CContractTable();
}

void CContextRef::SetSourceContractions(const CContractTable& table) {
  Detach();
  if (m_context != nullptr)
    m_context->m_sourceContractions = table;
}

void CContextRef::SetTargetContractions(const CContractTable& table) {
  Detach();
  if (m_context != nullptr)
    m_context->m_targetContractions = table;
}

CPoolString CContextRef::ToText() const {
  return m_context != nullptr ? m_context->ToText() : CPoolString();
}

bool CContextRef::FromText(const CPoolString& text) {
  Release();
  if (text.IsEmpty())
    return true;
  Detach();
  return m_context != nullptr && m_context->FromText(text);
}
