// The dh table of a markup document: numbered records of three texts and a
// number, carried in the header by dh codes ('<dh0' n record number, s first
// text, s second text, n number, s third text '>').
//
// The table is a list in which a new record always goes to the front, so
// position 0 holds the record added last. Record numbers handed out by the
// table start at 4096 and stay above every number stored.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxCode.h"

inline constexpr uint16_t kQsxFirstDhNumber = 4096;

class CQsxDhRecord {
public:
  CQsxDhRecord() = default;
  explicit CQsxDhRecord(const CPoolString& first) : m_first(first) {}
  void Clear();
  void SetNumber(uint32_t number) { m_number = number; }
  // Numbers equal and the three texts equal character for character.
  bool operator==(const CQsxDhRecord& other) const;
  bool operator!=(const CQsxDhRecord& other) const { return !(*this == other); }

  CPoolString m_first;
  CPoolString m_second;
  uint32_t m_number = 24;
  CPoolString m_third;
};

class CQsxDhNode : public CEngineObject {
public:
  CQsxDhNode* m_next = nullptr;
  CQsxDhRecord m_record;
  int16_t m_recordNumber = 0;
};

class CQsxDhTable {
public:
  CQsxDhTable() = default;
  CQsxDhTable(const CQsxDhTable&) = delete;
  ~CQsxDhTable() { Clear(); }
  // Clears this table, then stores each of the other's records under its
  // number from position 0 on, so the copy holds them in reverse order.
  CQsxDhTable& operator=(const CQsxDhTable& other);

  // Frees every node; the next record number stays.
  void Clear();
  uint16_t GetCount() const { return m_count; }
  uint16_t GetNextNumber() const { return m_nextNumber; }
  // 0 past the end.
  int16_t GetNumberAt(uint16_t position) const;
  // A new record past the end.
  CQsxDhRecord GetRecordAt(uint16_t position) const;
  // A new record when no node has the number.
  CQsxDhRecord GetRecord(int16_t number) const;
  // The record's dh0 code, or an empty code past the end.
  CQsxCode GetCodeAt(uint16_t position) const;
  // Stores the record under the number: replaces the record of a node with
  // that number, or puts a new node at the front. False when memory fails.
  bool Set(int16_t number, const CQsxDhRecord& record);
  void SetTexts(int16_t number, const CPoolString& first, const CPoolString& second);
  // The number of the first record equal to this one; or the record is
  // stored under the next record number, which is answered (0 when memory
  // fails).
  int16_t GetNumberOf(const CQsxDhRecord& record);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  const CQsxDhNode* NodeAt(uint16_t position) const;
  CQsxDhNode* NodeOf(int16_t number) const;

  int32_t m_error = 0;
  CQsxDhNode* m_head = nullptr;
  uint16_t m_count = 0;
  uint16_t m_nextNumber = kQsxFirstDhNumber;
};

// The dh0 code of a record under a number.
CQsxCode QsxDhCode(int16_t number, const CQsxDhRecord& record);
