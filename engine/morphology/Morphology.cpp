#include "engine/morphology/Morphology.h"

#include "engine/model/CountedBody.h"

int32_t CMorphology::CountVowelGroups(const CLangString&) {
  return 0;
}

CMorphologyRef::CMorphologyRef(CMorphology* morphology) : m_morphology(morphology) {
  if (m_morphology != nullptr)
    m_morphology->m_refCount = 1;
}

CMorphologyRef::CMorphologyRef(const CMorphologyRef& other)
    : m_error(other.m_error), m_morphology(other.m_morphology) {
  ShareBody(m_morphology);
}

CMorphologyRef& CMorphologyRef::operator=(const CMorphologyRef& other) {
  m_error = other.m_error;
  AssignBody(m_morphology, other.m_morphology);
  return *this;
}

void CMorphologyRef::Release() {
  DropBody(m_morphology);
}

int32_t CMorphologyRef::CountVowelGroups(const CLangString& word) const {
  return m_morphology != nullptr ? m_morphology->CountVowelGroups(word) : 0;
}
