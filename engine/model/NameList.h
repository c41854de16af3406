// A growable list of texts that can refuse duplicates. The rule machine
// collects the keys of keyed rules in it and records add their texts to it.
//
// When the array cannot grow the list keeps the names it had, the name being
// added is not added, and the error word becomes kerr::kOutOfMemory; the
// owner reads and clears it.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CNameList {
public:
  explicit CNameList(bool unique);
  CNameList(const CNameList&) = delete;
  CNameList& operator=(const CNameList&) = delete;
  ~CNameList();

  // Releases every name and frees the array; count and capacity become 0.
  void Clear();
  // Appends the name (shared) unless the list is unique and holds it already.
  void AddUnique(const CPoolString& name);
  // Whether some name equals it exactly.
  bool Contains(const CPoolString& name) const;
  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  // Copy of name i; empty at or past the count.
  CPoolString GetAt(uint32_t i) const;
  // Makes room for n names: nothing when the capacity is at least n,
  // otherwise the array becomes n + 5 slots. False when memory failed.
  bool Reserve(uint32_t n);
  // Adds every non-empty line, trimmed of blanks, of a text file of the data
  // folder (else of the shared folder). False when no file opens or the file
  // reports an error.
  [[nodiscard]] bool LoadFromFile(const CPoolString& fileName);

  bool IsUnique() const { return m_unique != 0; }
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  CPoolString* m_names = nullptr;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint8_t m_unique;
  int32_t m_error = 0;
};
