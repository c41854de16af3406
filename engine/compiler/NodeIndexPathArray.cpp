#include "engine/compiler/NodeIndexPathArray.h"

#include <algorithm>

#include "engine/base/Errors.h"

void CNodeIndexPathArray::Clear() {
  m_entries.Clear();
  m_sorted = false;
}

void CNodeIndexPathArray::Reserve(uint32_t n) {
  if (m_entries.Reserve(n))
    return;
  m_error = kerr::kOutOfMemory;
  m_entries.ClearError();
  m_sorted = false;
}

void CNodeIndexPathArray::AddUnique(const CNodeIndexPath& path, uint8_t optionalMark) {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (m_entries.At(i).path.Equals(path))
      return;
  }
  m_sorted = false;
  Reserve(GetCount() + 1);
  SIndexPathEntry entry;
  entry.path = path;
  entry.optionalMark = optionalMark;
  if (!m_entries.Append(entry)) {
    m_error = kerr::kOutOfMemory;
    m_entries.ClearError();
  }
}

void CNodeIndexPathArray::Sort() {
  if (GetCount() == 0)
    return;
  SIndexPathEntry* data = m_entries.GetData();
  std::sort(data, data + GetCount(), [](const SIndexPathEntry& a, const SIndexPathEntry& b) {
    return a.path.Compare(b.path) < 0;
  });
  m_sorted = true;
}

CNodeIndexPath CNodeIndexPathArray::GetPath(uint32_t i) const {
  return i < GetCount() ? m_entries.At(i).path : CNodeIndexPath();
}

void CNodeIndexPathArray::SetProductionMark(uint32_t i, uint8_t mark) {
  if (i < GetCount())
    m_entries.ElementAt(i).productionMark = mark;
}

uint8_t CNodeIndexPathArray::GetProductionMark(uint32_t i) const {
  return i < GetCount() ? m_entries.At(i).productionMark : 0;
}

uint8_t CNodeIndexPathArray::GetOptionalMark(const CNodeIndexPath& path) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (m_entries.At(i).path.Equals(path))
      return m_entries.At(i).optionalMark;
  }
  return 0;
}

uint32_t CNodeIndexPathArray::IndexOf(const CNodeIndexPath& path) {
  if (GetCount() == 0)
    return 0;
  if (!m_sorted)
    Sort();
  uint32_t low = 0;
  uint32_t high = GetCount();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = m_entries.At(middle).path.Compare(path);
    if (order == 0)
      return middle;
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return kAbsent;
}

bool CNodeIndexPathArray::Contains(const CNodeIndexPath& path) {
  return GetCount() != 0 && IndexOf(path) != kAbsent;
}
