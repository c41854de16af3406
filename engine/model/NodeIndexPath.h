// The child-index key of a compiled rule operand: up to 48 one-byte numbers
// and their count. Tree cursors read it: the first number counts along the
// siblings from the cursor's node (1 is the node itself), every further one
// is a child number within the node reached so far.
#pragma once

#include <cstdint>

class CNodeIndexPath {
public:
  static constexpr uint32_t kMaxIndexes = 48;

  CNodeIndexPath() = default;

  uint32_t GetCount() const { return m_count; }
  // 0 at or past the count.
  uint8_t GetIndex(uint32_t i) const { return i < m_count ? m_indexes[i] : 0; }
  // Ignored once 48 numbers are held.
  void Append(uint8_t index) {
    if (m_count < kMaxIndexes)
      m_indexes[m_count++] = index;
  }
  void Clear() { m_count = 0; }

private:
  uint8_t m_indexes[kMaxIndexes] = {};
  uint8_t m_count = 0;
};
