// The pattern positions of one rule, each once, kept in path order on
// demand. The code generator numbers a rule's production nodes by their
// index here (the node slots of the rule machine); the parser keeps the
// pattern nodes of the rule it reads, with a production mark (the
// production names the node) and an optional mark.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/model/NodeIndexPath.h"

struct SIndexPathEntry {
  CNodeIndexPath path;
  uint8_t productionMark = 0;
  uint8_t optionalMark = 0;
};

class CNodeIndexPathArray {
public:
  static constexpr uint32_t kAbsent = 65535;

  CNodeIndexPathArray() = default;
  CNodeIndexPathArray(const CNodeIndexPathArray&) = delete;
  CNodeIndexPathArray& operator=(const CNodeIndexPathArray&) = delete;

  // No entries, unsorted; the error word stays.
  void Clear();
  // Room for n entries; out of memory: kerr::kOutOfMemory and the array is
  // emptied.
  void Reserve(uint32_t n);
  // Nothing when the path is present (its marks stay); otherwise appends it
  // with production mark 0 and leaves the array unsorted.
  void AddUnique(const CNodeIndexPath& path, uint8_t optionalMark);
  // Path order; an empty array stays as it is.
  void Sort();

  uint32_t GetCount() const { return m_entries.GetCount(); }
  // The root path out of range.
  CNodeIndexPath GetPath(uint32_t i) const;
  // Ignored, or 0, out of range.
  void SetProductionMark(uint32_t i, uint8_t mark);
  uint8_t GetProductionMark(uint32_t i) const;
  // 0 when the path is absent.
  uint8_t GetOptionalMark(const CNodeIndexPath& path) const;
  // Sorts first; the entry's place in path order, kAbsent when the path is
  // absent, and 0 for an empty array.
  uint32_t IndexOf(const CNodeIndexPath& path);
  // False for an empty array.
  bool Contains(const CNodeIndexPath& path);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CGrowArray<SIndexPathEntry> m_entries;
  bool m_sorted = false;
};
