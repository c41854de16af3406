#include "engine/model/StringPairList.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/model/CheckedCopy.h"
#include "engine/model/CountedBody.h"

void CStringPairList::AppendPair(const CPoolString& text, const CPoolString& data) {
  // Lists of a long text grow by half again: appending stays linear.
  m_pairs.AppendGrowing(CStringPair{text, data});
}

uint32_t CStringPairList::GetCount() const {
  return m_pairs.GetCount();
}

CPoolString CStringPairList::GetFirst(uint32_t i) const {
  return m_pairs.At(i).first;
}

CPoolString CStringPairList::GetSecond(uint32_t i) const {
  return m_pairs.At(i).second;
}

void CStringPairList::SetPair(uint32_t i, const CPoolString& text, const CPoolString& data) {
  if (i < m_pairs.GetCount())
    m_pairs.SetAt(i, CStringPair{text, data});
}

CStringPairList* CStringPairList::Clone() const {
  return NewCheckedCopy(*this);
}

bool CStringPairList::CopyFailed(const CStringPairList& source) const {
  return m_pairs.GetError() != 0 && source.m_pairs.GetError() == 0;
}

CStringPairListRef::CStringPairListRef(const CStringPairListRef& other)
    : m_error(other.m_error), m_list(other.m_list) {
  ShareBody(m_list);
}

CStringPairListRef& CStringPairListRef::operator=(const CStringPairListRef& other) {
  m_error = other.m_error;
  AssignBody(m_list, other.m_list);
  return *this;
}

void CStringPairListRef::Release() {
  DropBody(m_list);
}

void CStringPairListRef::Detach() {
  if (!UnshareBody<CStringPairList>(m_list))
    m_error = kerr::kOutOfMemory;
}

void CStringPairListRef::Adopt(CStringPairList* list) {
  Release();
  m_list = list;
  if (m_list != nullptr)
    m_list->m_refCount = 1;
}

void CStringPairListRef::AppendPair(const CPoolString& text, const CPoolString& data) {
  Detach();
  if (m_list != nullptr)
    m_list->AppendPair(text, data);
}

void CStringPairListRef::SetExtra(const CPoolString& text) {
  Detach();
  if (m_list != nullptr)
    m_list->SetExtra(text);
}

void CStringPairListRef::SetPair(uint32_t i, const CPoolString& text, const CPoolString& data) {
  Detach();
  if (m_list != nullptr)
    m_list->SetPair(i, text, data);
}

uint32_t CStringPairListRef::GetCount() const {
  return m_list == nullptr ? 0 : m_list->GetCount();
}

CPoolString CStringPairListRef::GetFirst(uint32_t i) const {
  return m_list == nullptr ? CPoolString() : m_list->GetFirst(i);
}

CPoolString CStringPairListRef::GetSecond(uint32_t i) const {
  return m_list == nullptr ? CPoolString() : m_list->GetSecond(i);
}

CPoolString CStringPairListRef::GetExtra() const {
  return m_list == nullptr ? CPoolString() : m_list->GetExtra();
}
