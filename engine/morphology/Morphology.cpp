#include "engine/morphology/Morphology.h"

#include "engine/base/EngineAlloc.h"

int32_t CMorphology::CountVowelGroups(const CLangString&) {
  return 0;
}

CMorphologyRef::CMorphologyRef(CMorphology* morphology) : m_morphology(morphology) {
  if (m_morphology != nullptr)
    m_morphology->m_refCount = 1;
}

CMorphologyRef::CMorphologyRef(const CMorphologyRef& other)
    : m_error(other.m_error), m_morphology(other.m_morphology) {
  if (m_morphology != nullptr)
    ++m_morphology->m_refCount;
}

CMorphologyRef& CMorphologyRef::operator=(const CMorphologyRef& other) {
  if (this == &other)
    return *this;
  // Take the reference first: releasing may destroy a morphology that both
  // hold.
  CMorphology* morphology = other.m_morphology;
  if (morphology != nullptr)
    ++morphology->m_refCount;
  Release();
  m_morphology = morphology;
  m_error = other.m_error;
  return *this;
}

void CMorphologyRef::Release() {
  if (m_morphology == nullptr)
    return;
  if (--m_morphology->m_refCount == 0)
    DeleteObject(m_morphology);
  m_morphology = nullptr;
}

int32_t CMorphologyRef::CountVowelGroups(const CLangString& word) const {
  return m_morphology != nullptr ? m_morphology->CountVowelGroups(word) : 0;
}
