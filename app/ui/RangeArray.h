// The marks of a text pane: character ranges (both ends inclusive) in a
// growable array of values.
//
// Growth: a size above the capacity grows the block by the grow step, or
// when the step is 0 by size / 8 held between 4 and 1024, or straight to
// the size when that is more; the block never shrinks but to nothing (size
// 0) or by FreeExtra. Elements between an old and a new size are zero. A
// size whose bytes would not fit 32 bits, or memory that cannot be had,
// leaves the array as it was and the call answers false.
#pragma once

#include <cstdint>

struct TextRange {
  int32_t start;
  int32_t end;
};

class CRangeArray {
public:
  CRangeArray() = default;
  ~CRangeArray();
  CRangeArray(const CRangeArray&) = delete;
  CRangeArray& operator=(const CRangeArray&) = delete;

  // The step -1 keeps the stored one.
  bool SetSize(int32_t size, int32_t growStep = -1);
  bool SetAtGrow(int32_t index, int32_t start, int32_t end);
  // index below the size.
  TextRange* At(int32_t index) { return &m_elements[index]; }
  TextRange GetAt(int32_t index) const { return m_elements[index]; }
  void SetAt(int32_t index, const TextRange& range) { m_elements[index] = range; }
  // count copies of the range at index; past the end the array first grows
  // to index + count.
  bool InsertAt(int32_t index, const TextRange& range, int32_t count = 1);
  // Every element of other at index.
  bool InsertAt(int32_t index, const CRangeArray& other);
  void RemoveAt(int32_t index, int32_t count = 1);
  // The old size; -1 when the array could not grow.
  int32_t Append(const CRangeArray& other);
  bool Copy(const CRangeArray& other);
  bool FreeExtra();
  // The new element's index; -1 when the array could not grow.
  int32_t Add(const TextRange& range);
  int32_t Add(int32_t start, int32_t end) { return Add(TextRange{start, end}); }
  void RemoveAll() { SetSize(0); }

  int32_t GetSize() const { return m_size; }
  int32_t GetCapacity() const { return m_capacity; }
  int32_t GetGrowStep() const { return m_growStep; }

private:
  TextRange* m_elements = nullptr;
  int32_t m_size = 0;
  int32_t m_capacity = 0;
  int32_t m_growStep = 0;
};

// The element count of an array (the same accessor serves the pane list).
inline int32_t GetSizeField(const CRangeArray& array) { return array.GetSize(); }
