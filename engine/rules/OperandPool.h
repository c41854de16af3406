// The numbered constants of one compiled rule procedure: node paths and
// rule values that the byte code names by number.
//
// Numbers start at 1; 0 always means none (the empty node path, the NULL
// value), and table entry 0 is a placeholder that is never stored. Equal
// constants share one number, and numbers once given never change.
//
// Stored form (little-endian 16-bit fields): N, then N entries of a 16-bit
// length and the node-path form; M, then M entries of a length and the
// rule-value form. A pool without constants is 00 00 00 00.
//   node path: 10, per step 80 kind type child, 81 selector, 83 pair index
//              (4 bytes), 84 reading index (4 bytes), 85 part of speech,
//              82 side, 86; fields that are 0 are left out.
//   rule value: kind byte; INT and BOOL 4 bytes; STR and PATH the text and a
//              0 byte; NULL nothing more. BOOL reads back as INT, PATH as STR.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/RuleValue.h"
#include "engine/model/NodePath.h"

class COperandPool {
public:
  // The code names constants by signed 16-bit words.
  static constexpr uint32_t kMaxAddressable = 32767;

  COperandPool() = default;
  COperandPool(const COperandPool&) = delete;
  ~COperandPool();

  // Replaces both tables by copies of the other's and takes its error word.
  COperandPool& operator=(const COperandPool& other);

  // The number of an equal constant, adding it when absent. 0 for the empty
  // path or the NULL value, and while the pool holds an error.
  uint32_t AddPath(const CNodePath& path);
  uint32_t AddValue(const CRuleValue& value);

  // n = 0: the shared empty path; an n outside the table: error
  // kerr::kIndexRange and the shared empty path.
  const CNodePath& GetPath(uint32_t n);
  // n = 0: NULL; an n outside the table: error kerr::kIndexRange and NULL.
  CRuleValue GetValue(uint32_t n);

  // Reads without side effects, for listings: the constant of number n, or
  // null (PeekPath) / NULL (PeekValue) when the table has no such entry.
  const CNodePath* PeekPath(uint32_t n) const;
  CRuleValue PeekValue(uint32_t n) const;

  // Room for n entries; out of memory empties that table (error 3000).
  void ReservePaths(uint32_t n);
  void ReserveValues(uint32_t n);

  // Constants held, placeholder excluded.
  uint32_t GetPathCount() const { return m_pathCount != 0 ? m_pathCount - 1 : 0; }
  uint32_t GetValueCount() const { return m_valueCount != 0 ? m_valueCount - 1 : 0; }

  // The stored form; the empty block while the pool holds an error, when a
  // table holds more constants than the code can name, or out of memory.
  CBlockDyn ToImage() const;
  // Replaces the tables by the stored form (an empty block gives an empty
  // pool). A damaged form sets kerr::kBadPoolForm: a count of more entries
  // than the bytes left can hold (each takes at least its 2-byte length;
  // nothing is reserved for such a count), an entry that runs past the
  // block, a node path without its start marker or end marker, a field
  // cut short inside its entry, a value whose bytes do not fit its kind, or
  // bytes left over after the last entry. A node path without its start
  // marker is read as the empty path and the other entries are still read;
  // any other damage stops the reading. Answers whether the pool has no
  // error afterwards.
  bool FromImage(const CBlockDyn& image);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  void FreePaths();
  void FreeValues();

  int32_t m_error = 0;
  CNodePath* m_paths = nullptr;
  uint32_t m_pathCount = 0;
  uint32_t m_pathCapacity = 0;
  CRuleValue* m_values = nullptr;
  uint32_t m_valueCount = 0;
  uint32_t m_valueCapacity = 0;
};
