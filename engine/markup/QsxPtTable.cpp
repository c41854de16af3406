#include "engine/markup/QsxPtTable.h"

void CQsxPtTable::SetCount(uint16_t count) {
  if (count < kQsxPtPairs)
    m_count = count;
}

void CQsxPtTable::SetPosition(uint16_t index, int32_t position) {
  if (index < m_count)
    m_positions[index] = position;
}

void CQsxPtTable::SetKind(uint16_t index, int32_t kind) {
  if (index < m_count)
    m_kinds[index] = static_cast<uint8_t>(kind);
}

bool CQsxPtTable::FromCode(const CQsxCode& code) {
  if (code.GetCategory() != 'p' || code.GetLetter() != 't')
    return false;
  uint32_t count = static_cast<uint32_t>(code.GetParam(0).GetNumber()) & 0xFFFF;
  if (count > kQsxPtPairs)
    count = kQsxPtPairs;
  m_count = static_cast<uint16_t>(count);
  for (uint16_t i = 0; i < m_count; ++i) {
    m_positions[i] = code.GetParam(static_cast<int16_t>(2 * i + 1)).GetNumber();
    m_kinds[i] = static_cast<uint8_t>(code.GetParam(static_cast<int16_t>(2 * i + 2)).GetNumber());
  }
  return true;
}

CQsxCode CQsxPtTable::ToCode() const {
  CQsxCode code("pt0", CQsxParam(kQsxNumber, m_count));
  for (uint16_t i = 0; i < m_count; ++i) {
    code.SetParam(static_cast<int16_t>(2 * i + 1), CQsxParam(kQsxLong, m_positions[i]));
    code.SetParam(static_cast<int16_t>(2 * i + 2), CQsxParam(kQsxNumber, m_kinds[i]));
  }
  return code;
}
