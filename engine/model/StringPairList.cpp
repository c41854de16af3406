#include "engine/model/StringPairList.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"

void CStringPairList::AppendPair(const CPoolString& text, const CPoolString& data) {
  m_pairs.Append(CStringPair{text, data});
}

uint32_t CStringPairList::GetCount() const { return m_pairs.GetCount(); }

CPoolString CStringPairList::GetFirst(uint32_t i) const { return m_pairs.At(i).first; }

CPoolString CStringPairList::GetSecond(uint32_t i) const { return m_pairs.At(i).second; }

void CStringPairList::SetPair(uint32_t i, const CPoolString& text, const CPoolString& data) {
  if (i < m_pairs.GetCount())
    m_pairs.SetAt(i, CStringPair{text, data});
}

namespace {

void ReleaseList(CStringPairList* list) {
  if (list != nullptr && --list->m_refCount == 0)
    DeleteObject(list);
}

}  // namespace

CStringPairListRef::CStringPairListRef(const CStringPairListRef& other)
    : m_error(other.m_error), m_list(other.m_list) {
  if (m_list != nullptr)
    ++m_list->m_refCount;
}

CStringPairListRef& CStringPairListRef::operator=(const CStringPairListRef& other) {
  if (m_list != other.m_list) {
    if (other.m_list != nullptr)
      ++other.m_list->m_refCount;
    ReleaseList(m_list);
    m_list = other.m_list;
  }
  m_error = other.m_error;
  return *this;
}

void CStringPairListRef::Release() {
  ReleaseList(m_list);
  m_list = nullptr;
}

void CStringPairListRef::Detach() {
  if (m_list != nullptr && m_list->m_refCount < 2)
    return;
  CStringPairList* fresh =
      m_list == nullptr ? NewObject<CStringPairList>() : NewObject<CStringPairList>(*m_list);
  Release();
  if (fresh == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  fresh->m_refCount = 1;
  m_list = fresh;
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

uint32_t CStringPairListRef::GetCount() const { return m_list == nullptr ? 0 : m_list->GetCount(); }

CPoolString CStringPairListRef::GetFirst(uint32_t i) const {
  return m_list == nullptr ? CPoolString() : m_list->GetFirst(i);
}

CPoolString CStringPairListRef::GetSecond(uint32_t i) const {
  return m_list == nullptr ? CPoolString() : m_list->GetSecond(i);
}

CPoolString CStringPairListRef::GetExtra() const {
  return m_list == nullptr ? CPoolString() : m_list->GetExtra();
}
