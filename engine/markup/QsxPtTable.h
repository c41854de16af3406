// The table of the pt code: up to 64 pairs of a position (signed 32-bit)
// and a kind (8-bit). Its code is '<pt0' n count, then for each pair i the
// position as v (parameter 2i + 1) and the kind as n (parameter 2i + 2),
// '>'.
#pragma once

#include <cstdint>

#include "engine/markup/QsxCode.h"

inline constexpr uint16_t kQsxPtPairs = 64;

class CQsxPtTable {
public:
  uint16_t GetCount() const { return m_count; }
  // A count of 64 or more is ignored.
  void SetCount(uint16_t count);
  // 0 at or beyond the count.
  int32_t GetPosition(uint16_t index) const { return index < m_count ? m_positions[index] : 0; }
  uint8_t GetKind(uint16_t index) const { return index < m_count ? m_kinds[index] : 0; }
  // Ignored at or beyond the count; the kind keeps its low 8 bits.
  void SetPosition(uint16_t index, int32_t position);
  void SetKind(uint16_t index, int32_t kind);
  // From a pt code: false, changing nothing, for any other code. A count of
  // 64 or more is cut to the 64 pairs the table holds.
  bool FromCode(const CQsxCode& code);
  CQsxCode ToCode() const;

private:
  int32_t m_positions[kQsxPtPairs] = {};
  uint8_t m_kinds[kQsxPtPairs] = {};
  uint16_t m_count = 0;
};
