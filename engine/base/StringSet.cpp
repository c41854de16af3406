#include "engine/base/StringSet.h"

namespace {

const CPoolStringArray& EmptyKeys() {
  static const CPoolStringArray keys;
  return keys;
}

// Built when the library loads, destroyed when it unloads.
CStringSet sharedStringSet(999);

}  // namespace

CStringSet& GetSharedStringSet() {
  return sharedStringSet;
}

CStringSetBody::CStringSetBody(const CStringSetBody& other)
    : m_error(other.m_error), m_table(other.m_table) {
  if (m_table != nullptr)
    m_table->AddReference();
}

CStringSetBody& CStringSetBody::operator=(const CStringSetBody& other) {
  m_error = other.m_error;
  if (m_table == other.m_table)
    return *this;
  Release();
  m_table = other.m_table;
  if (m_table != nullptr)
    m_table->AddReference();
  return *this;
}

bool CStringSetBody::Create() {
  Release();
  CStringIntHash* table = NewObject<CStringIntHash>(kBuckets);
  if (table == nullptr || table->GetError() != kerr::kNone) {
    DeleteObject(table);
    m_error = kerr::kOutOfMemory;
    return false;
  }
  table->AddReference();
  m_table = table;
  return true;
}

void CStringSetBody::Release() {
  if (m_table != nullptr && m_table->DropReference() <= 0)
    DeleteObject(m_table);
  m_table = nullptr;
}

bool CStringSetBody::Detach() {
  if (m_table == nullptr)
    return Create();
  if (m_table->GetReferenceCount() <= 1)
    return true;
  CStringIntHash* own = m_table->Clone();
  if (own == nullptr) {
    Release();
    m_error = kerr::kOutOfMemory;
    return false;
  }
  m_table->DropReference();
  own->AddReference();
  m_table = own;
  return true;
}

void CStringSetBody::TakeTableError() {
  if (m_table != nullptr)
    kerr::TakeErrorOf(m_error, *m_table);
}

bool CStringSetBody::Add(const CPoolString& key, uint32_t value) {
  if (!Detach())
    return false;
  const bool added = m_table->Add(key, value);
  TakeTableError();
  return added;
}

bool CStringSetBody::Remove(const CPoolString& key) {
  if (Find(key) == kNone16 || !Detach())
    return false;
  return m_table->Remove(key);
}

void CStringSetBody::Reset() {
  if (m_table == nullptr)
    return;
  if (m_table->GetReferenceCount() > 1) {
    // The other handles keep their contents.
    Create();
    return;
  }
  m_table->Reset();
  TakeTableError();
}

uint32_t CStringSetBody::Find(const CPoolString& key) const {
  return m_table != nullptr ? m_table->Find(key) : kNone16;
}

const CPoolStringArray& CStringSetBody::GetKeys() const {
  return m_table != nullptr ? m_table->GetKeys() : EmptyKeys();
}

CStringSet::CStringSet(uint32_t capacity) : m_capacity(capacity) {
  if (!m_body.Create())
    m_error = kerr::kOutOfMemory;
  m_body.ClearError();
}

void CStringSet::TakeBodyError() {
  kerr::TakeErrorOf(m_error, m_body);
}

bool CStringSet::Contains(const CPoolString& key) const {
  return m_body.Contains(key);
}

bool CStringSet::Add(const CPoolString& key) {
  if (key.IsEmpty())
    return false;
  if (Contains(key))
    return true;
  const bool added = m_body.Add(key, 1);
  TakeBodyError();
  return added;
}

bool CStringSet::Remove(const CPoolString& key) {
  const bool removed = m_body.Remove(key);
  TakeBodyError();
  return removed;
}

void CStringSet::Clear() {
  m_body.Reset();
  TakeBodyError();
}

void CStringSet::AddList(const CPoolString& text) {
  const char* characters = text.GetText();
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && characters[i] != '|')
      continue;
    CPoolString piece;
    text.Mid(piece, start, i - start);
    piece.TrimLeft(' ');
    piece.TrimRight(' ');
    if (!piece.IsEmpty())
      Add(piece);
    start = i + 1;
  }
}

CPoolString CStringSet::Join() const {
  CPoolString joined;
  bool first = true;
  const CPoolStringArray& members = GetMembers();
  for (uint32_t slot = 0; slot < members.GetCount(); ++slot) {
    const CPoolString& member = members.At(slot);
    if (member.IsEmpty())
      continue;
    if (!first)
      joined.AppendChar('|');
    joined.Append(member);
    first = false;
  }
  return joined;
}
