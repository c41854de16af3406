// The sentence context: what the translation of a text carries from one
// sentence to the next. It holds two antecedent tables (the first is the
// rule machine's antecedent memory; the second is carried along and kept
// in the text form), the contraction tables of the source and the target
// words, and one item per word of the current sentence.
//
// CContextRecord is the shared body, CContextRef its copy-on-write handle.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/AntecedentTable.h"
#include "engine/model/ContractTable.h"
#include "engine/model/LexItem.h"

class CContextRecord : public CEngineObject {
public:
  CContextRecord() = default;
  CContextRecord(const CContextRecord&) = delete;
  CContextRecord& operator=(const CContextRecord&) = delete;
  ~CContextRecord();

  // A new context sharing the items and the antecedent tables, with copies
  // of the contraction tables and the same error word; null when memory
  // fails. The clone's reference count is the caller's to set.
  CContextRecord* Clone() const;

  CAntecedentTableRef GetAntecedents1() const { return m_antecedents1; }
  CAntecedentTableRef GetAntecedents2() const { return m_antecedents2; }
  void SetAntecedents1(const CAntecedentTableRef& table) { m_antecedents1 = table; }
  void SetAntecedents2(const CAntecedentTableRef& table) { m_antecedents2 = table; }

  // Room for i + 1 items, item i shared; the count grows to i + 1. An
  // index at or past the list limit (32000) is ignored.
  void SetItem(uint32_t i, const CLexItemRef& item);
  // Empty at or past the count.
  CLexItemRef GetItem(uint32_t i) const;
  uint32_t GetItemCount() const { return m_itemCount; }
  uint32_t GetItemCapacity() const { return m_itemCapacity; }
  // Nothing when the capacity is at least n; otherwise a new array of n + 4
  // slots takes over the items. On memory failure the context keeps no
  // items and its error word becomes 3000.
  void Reserve(uint32_t n);

  // Fields: both antecedent tables, "contract", both contraction tables,
  // the item count and each item.
  CPoolString ToText() const;
  // Also reads a text without contraction tables. False when a contraction
  // table of the text fails to read (that table is left empty and flagged;
  // the rest is read).
  [[nodiscard]] bool FromText(const CPoolString& text);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;
  CAntecedentTableRef m_antecedents1;
  CAntecedentTableRef m_antecedents2;
  CContractTable m_sourceContractions;
  CContractTable m_targetContractions;

private:
  int32_t m_error = 0;
  void DropItems();

  CLexItemRef* m_items = nullptr;
  uint32_t m_itemCount = 0;
  uint32_t m_itemCapacity = 0;
};

class CContextRef {
public:
  CContextRef() = default;
  CContextRef(const CContextRef& other);
  CContextRef& operator=(const CContextRef& other);
  ~CContextRef() { Release(); }

  void Release();
  // Creates the context when absent, clones it when shared; on memory
  // failure error 3000 and no context.
  void Detach();
  bool IsNull() const { return m_context == nullptr; }
  const CContextRecord* GetContext() const { return m_context; }

  // Empty handles, 0, empty tables and texts without context; the setters
  // detach first.
  CAntecedentTableRef GetAntecedents1() const;
  CAntecedentTableRef GetAntecedents2() const;
  void SetAntecedents1(const CAntecedentTableRef& table);
  void SetAntecedents2(const CAntecedentTableRef& table);
  CLexItemRef GetItem(uint32_t i) const;
  void SetItem(uint32_t i, const CLexItemRef& item);
  uint32_t GetItemCount() const;
  CContractTable GetSourceContractions() const;
  CContractTable GetTargetContractions() const;
  void SetSourceContractions(const CContractTable& table);
  void SetTargetContractions(const CContractTable& table);
  CPoolString ToText() const;
  // Releases the context; a non-empty text makes a new one and reads it.
  // False when the context's reader fails (see CContextRecord::FromText) or
  // memory does.
  [[nodiscard]] bool FromText(const CPoolString& text);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CContextRecord* m_context = nullptr;
};
