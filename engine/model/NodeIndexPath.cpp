#include "engine/model/NodeIndexPath.h"

int CNodeIndexPath::Compare(const CNodeIndexPath& other) const {
  const uint32_t shorter = m_count < other.m_count ? m_count : other.m_count;
  for (uint32_t i = 0; i < shorter; ++i) {
    if (m_indexes[i] != other.m_indexes[i])
      return m_indexes[i] < other.m_indexes[i] ? -1 : 1;
  }
  if (m_count == other.m_count)
    return 0;
  return m_count < other.m_count ? -1 : 1;
}

bool CNodeIndexPath::IsWithin(const CNodeIndexPath& other) const {
  if (m_count < other.m_count)
    return false;
  for (uint32_t i = 0; i < other.m_count; ++i) {
    if (m_indexes[i] != other.m_indexes[i])
      return false;
  }
  return true;
}

CPoolString CNodeIndexPath::ToText() const {
  CPoolString text;
  for (uint32_t i = 0; i < m_count; ++i) {
    if (i != 0)
      text.AppendChar('.');
    text.Append(CPoolString::FromULong(m_indexes[i]));
  }
  return text;
}
