// Value tables: the 67 synthesized-attribute slots of a word, a record or a
// sentence node, and the rule machine's globals.
//
// CValueTable is the shared body; CValueTableRef the copy-on-write handle
// through which every access goes. A fresh table holds INT 0 in every slot;
// a handle without table reads NULL in every slot.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"

inline constexpr uint32_t kValueTableSlots = 67;

class CValueTable : public CEngineObject {
public:
  CValueTable();                                // 67 x INT 0, count 0
  CValueTable(const CValueTable& other);        // copies the values and the first word
  CValueTable& operator=(const CValueTable&) = delete;

  int32_t m_firstWord = 0;  // stored by the binary archive; nothing else reads it
  int32_t m_refCount = 0;
  std::array<CRuleValue, kValueTableSlots> m_values;
};

class CValueTableRef {
public:
  CValueTableRef() = default;
  CValueTableRef(const CValueTableRef& other);
  CValueTableRef& operator=(const CValueTableRef& other);
  ~CValueTableRef() { Clear(); }

  void Clear();
  bool IsNull() const { return m_table == nullptr; }

  // A NULL value without table or for index 67 and above.
  CRuleValue Get(uint32_t index) const;
  // Detaches, then stores the value; index 67 and above is ignored.
  void Set(uint32_t index, const CRuleValue& value);
  // Creates the table when absent, clones it when shared. On memory failure
  // the error word becomes 3000 and the handle is left without table.
  void Detach();

  // Pairs of fields (slot number, storage text) for every slot that is
  // neither NULL nor INT 0; empty without table.
  CPoolString ToText() const;
  // Reverse of ToText; an empty text leaves the handle without table.
  void FromText(const CPoolString& text);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  // The body, for the binary archive; null without table.
  const CValueTable* GetTable() const { return m_table; }
  // Takes over a body made with NewObject (reference count set to 1).
  void Adopt(CValueTable* table);

private:
  int32_t m_error = 0;
  CValueTable* m_table = nullptr;
};
