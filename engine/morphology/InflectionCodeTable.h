// The inflection code table of a language: code records, each with a
// condition on a head word and its attributes and the code text of an
// inflection class. The table is shared by counted handles
// (CInflectionCodeTableRef); the last handle frees its records and then the
// table.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/FormEntry.h"

class CInflectionCodeTable : public CEngineObject {
public:
  CInflectionCodeTable() = default;
  virtual ~CInflectionCodeTable() = default;
  CInflectionCodeTable(const CInflectionCodeTable&) = delete;
  CInflectionCodeTable& operator=(const CInflectionCodeTable&) = delete;

  // Appends an entry for every code record whose condition accepts the word
  // and the attribute set; answers the number of entries in the list
  // afterwards. A table without records appends nothing.
  virtual int32_t FindMatchingCodes(CPoolString word, int32_t value, CAttrBitSet attributes,
                                    CFormEntryArray& result);
  // Frees the block of code records: the whole clean-up before the table
  // itself is freed.
  virtual void FreeRecords() {}

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  int32_t m_error = 0;
};

// Counted handle of a code table. Copies always share the table.
class CInflectionCodeTableRef {
public:
  CInflectionCodeTableRef() = default;
  // Takes a table made with NewObject; the handle holds its first reference.
  explicit CInflectionCodeTableRef(CInflectionCodeTable* table);
  CInflectionCodeTableRef(const CInflectionCodeTableRef& other);
  CInflectionCodeTableRef& operator=(const CInflectionCodeTableRef& other);
  ~CInflectionCodeTableRef() { Release(); }

  // One reference less; at zero the records and then the table are freed.
  // The error word does not change.
  void Release();
  bool IsEmpty() const { return m_table == nullptr; }
  CInflectionCodeTable* GetTable() const { return m_table; }

  // The table's matching codes; 0 and the list unchanged without table.
  int32_t FindMatchingCodes(CPoolString word, int32_t value, CAttrBitSet attributes,
                            CFormEntryArray& result) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CInflectionCodeTable* m_table = nullptr;
};
