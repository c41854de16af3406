#include "engine/base/ValueTable.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FieldCursor.h"

namespace {

// Every slot INT 0, copied into each new table (a copy of the empty text
// counts nothing).
const std::array<CRuleValue, kValueTableSlots>& ZeroValues() {
  static const std::array<CRuleValue, kValueTableSlots> zeros = [] {
    std::array<CRuleValue, kValueTableSlots> values;
    for (CRuleValue& value : values)
      value = CRuleValue::FromInt(0);
    return values;
  }();
  return zeros;
}

}  // namespace

CValueTable::CValueTable() : m_values(ZeroValues()) {}

CValueTable::CValueTable(const CValueTable& other)
    : m_firstWord(other.m_firstWord), m_values(other.m_values) {}

namespace {

void ReleaseTable(CValueTable* table) {
  if (table != nullptr && --table->m_refCount == 0)
    DeleteObject(table);
}

}  // namespace

CValueTableRef::CValueTableRef(const CValueTableRef& other)
    : m_error(other.m_error), m_table(other.m_table) {
  if (m_table != nullptr)
    ++m_table->m_refCount;
}

CValueTableRef& CValueTableRef::operator=(const CValueTableRef& other) {
  if (m_table != nullptr && m_table == other.m_table)
    return *this;
  if (other.m_table != nullptr)
    ++other.m_table->m_refCount;
  ReleaseTable(m_table);
  m_table = other.m_table;
  m_error = other.m_error;
  return *this;
}

void CValueTableRef::Clear() {
  ReleaseTable(m_table);
  m_table = nullptr;
}

CRuleValue CValueTableRef::Get(uint32_t index) const {
  if (m_table == nullptr || index >= kValueTableSlots)
    return CRuleValue();
  return m_table->m_values[index];
}

void CValueTableRef::Set(uint32_t index, const CRuleValue& value) {
  Detach();
  if (m_table != nullptr && index < kValueTableSlots)
    m_table->m_values[index] = value;
}

void CValueTableRef::Detach() {
  if (m_table == nullptr) {
    m_table = NewObject<CValueTable>();
    if (m_table == nullptr) {
      m_error = kerr::kOutOfMemory;
      return;
    }
    m_table->m_refCount = 1;
    return;
  }
  if (m_table->m_refCount < 2)
    return;
  CValueTable* clone = NewObject<CValueTable>(*m_table);
  ReleaseTable(m_table);
  m_table = clone;
  if (clone == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  clone->m_refCount = 1;
}

void CValueTableRef::Adopt(CValueTable* table) {
  Clear();
  m_table = table;
  if (m_table != nullptr)
    m_table->m_refCount = 1;
}

CPoolString CValueTableRef::ToText() const {
  CPoolString text;
  if (m_table == nullptr)
    return text;
  for (uint32_t i = 0; i < kValueTableSlots; ++i) {
    const CRuleValue& value = m_table->m_values[i];
    if (value.IsNull() || (value.GetKind() == kValueInt && value.GetIntegerField() == 0))
      continue;
    text.AppendField(CPoolString::FromULong(i, 0, 0, ' '));
    text.AppendField(value.ToStorageText());
  }
  return text;
}

void CValueTableRef::FromText(const CPoolString& text) {
  Clear();
  if (text.GetLength() == 0)
    return;
  Detach();
  if (m_table == nullptr)
    return;
  CFieldCursor rest(text);
  while (rest.HasField()) {
    const CPoolString slotText = rest.TakeField();
    const CPoolString valueText = rest.TakeField();
    uint32_t slot = 0;
    (void)slotText.ToNumber(slot, 0);
    if (slot < kValueTableSlots)
      m_table->m_values[slot].FromStorageText(valueText);
  }
}
