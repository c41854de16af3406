// The position of a node in a rule pattern, and the child-index key of a
// compiled rule operand: up to 48 one-byte numbers and their count. The root
// of a pattern is the path 1, its children 1.1, 1.2, ..., the second child of
// the first child 1.1.2.
//
// Tree cursors read it: the first number counts along the siblings from the
// cursor's node (1 is the node itself), every further one is a child number
// within the node reached so far. The compiler writes positions into the
// code as a count byte and the numbers, and the machine reads them back
// into this type.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CNodeIndexPath {
public:
  static constexpr uint32_t kMaxIndexes = 48;

  // The root path 1.
  CNodeIndexPath() { m_indexes[0] = 1; }

  uint32_t GetCount() const { return m_count; }
  // 0 at or past the count.
  uint8_t GetIndex(uint32_t i) const { return i < m_count ? m_indexes[i] : 0; }
  // Changes a number in use; ignored at or past the count.
  void SetIndex(uint32_t i, uint8_t index) {
    if (i < m_count)
      m_indexes[i] = index;
  }
  // Ignored once 48 numbers are held.
  void Append(uint8_t index) {
    if (m_count < kMaxIndexes)
      m_indexes[m_count++] = index;
  }
  // The path of no numbers (only a key being filled in holds it).
  void Clear() { m_count = 0; }
  // The path becomes the one number given.
  void SetRoot(uint8_t index) {
    m_indexes[0] = index;
    m_count = 1;
  }
  // Drops the last number; a path of one number stays as it is.
  void RemoveLast() {
    if (m_count > 1)
      --m_count;
  }
  // The last number plus 1, modulo 256; nothing for the empty path.
  void IncrementLast() {
    if (m_count != 0)
      ++m_indexes[m_count - 1];
  }

  // Same count and same numbers in use.
  bool Equals(const CNodeIndexPath& other) const { return Compare(other) == 0; }
  // Path order: number by number as unsigned bytes, and a prefix sorts
  // before the paths it starts (1 < 1.1 < 1.1.2 < 1.2 < 1.10). Negative,
  // 0 or positive as this path sorts before, with or after the other.
  int Compare(const CNodeIndexPath& other) const;
  bool IsAtMost(const CNodeIndexPath& other) const { return Compare(other) <= 0; }
  bool IsAtLeast(const CNodeIndexPath& other) const { return Compare(other) >= 0; }
  // Whether this path is the other or lies below it (the other is a prefix).
  bool IsWithin(const CNodeIndexPath& other) const;

  // The numbers in decimal joined by "." ("1.2.3"; the root path "1"; the
  // empty path "").
  CPoolString ToText() const;

private:
  uint8_t m_indexes[kMaxIndexes] = {};
  uint8_t m_count = 1;
};
