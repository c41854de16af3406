// Conjunctions and disjunctions of tuples, the intermediate form of a rule's
// condition and actions.
//
// CTupleList is one conjunction (a pattern alternative holds when all its
// tests hold; an action list runs in order) over a shared CTupleTable;
// CTupleSetList is a disjunction of such lists over a CTupleSetTable. Both
// handles are copy-on-write: every change first makes the table private,
// so a condition copied into two places can be changed in one alone.
//
// Limits: 48000 tuples a list ("Too many tuples"), 32000 lists a set list
// ("Too many tuple sets"); the request above the limit reports the message,
// sets kerr::kListTooLarge and empties the table. A negation expands to at
// most 256 alternatives (Negate).
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/compiler/Tuple.h"
#include "engine/model/NodeIndexPath.h"

inline constexpr uint32_t kMaxTuplesPerList = 48000;
inline constexpr uint32_t kMaxTupleSets = 32000;
// The most choices a negated disjunction may expand to (the product of its
// alternatives' test counts): eight alternatives of two tests. The code of
// a larger expansion does not fit a rule image anyway.
inline constexpr uint64_t kMaxNegatedChoices = 256;

class CTupleTable : public CEngineObject {
public:
  CTupleTable() = default;

  void Clear();
  // Same tuple handles and error word; null when memory fails.
  CTupleTable* Clone() const;
  // Room for n tuples; false after a refusal (above the limit, or out of
  // memory), which empties the table.
  bool Reserve(uint32_t n);
  void AddTuple(const CTuple& tuple);
  void AppendAll(const CTupleTable& other);
  uint32_t GetCount() const { return m_tuples.GetCount(); }
  // Out of range: the empty tuple and kerr::kIndexRange.
  CTuple GetAt(uint32_t i);
  const CTuple& PeekAt(uint32_t i) const { return m_tuples.At(i); }
  // Ignored out of range.
  void SetAt(uint32_t i, const CTuple& tuple);
  // The variant of the list without the optional pattern node P.
  void RemovePosition(const CNodeIndexPath& position);

  int32_t m_error = 0;
  int32_t m_refCount = 0;

private:
  CGrowArray<CTuple> m_tuples;
};

class CTupleList {
public:
  CTupleList() = default;
  CTupleList(const CTupleList& other);
  CTupleList& operator=(const CTupleList& other);
  // The other is left empty, so the table this list takes is not shared
  // with it (an append then needs no copy).
  CTupleList(CTupleList&& other) noexcept;
  CTupleList& operator=(CTupleList&& other) noexcept;
  ~CTupleList() { Release(); }

  void Release();
  // A table of its own; out of memory: kerr::kOutOfMemory, no table, false.
  bool Detach();

  uint32_t GetCount() const { return m_table != nullptr ? m_table->GetCount() : 0; }
  // The empty tuple out of range (the table records kerr::kIndexRange).
  CTuple GetAt(uint32_t i) const;
  void Append(const CTuple& tuple);
  void AppendAll(const CTupleList& other);
  void SetAt(uint32_t i, const CTuple& tuple);
  // Appends unless an equal tuple is held.
  void AddUnique(const CTuple& tuple);
  bool Contains(const CTuple& tuple) const;
  // The list becomes the tuple followed by every test it implies: a
  // NotHasAttr implies the NotIsAttr, a PunctNode the GroupNode of type 52,
  // a HasAttr or IsAttr of a lexical attribute, named value, text or
  // morphological query the same node's part of speech, an IsAttr of a part
  // of speech its HasAttr, and an attribute test on the node itself that the
  // node is a word (GroupNode 50).
  void AddImpliedTests(const CTuple& tuple);
  // Every tuple has an equal one in the other (true for an empty list).
  bool IsSubsetOf(const CTupleList& other) const;
  // Same count, equal tuples pairwise in order.
  bool Equals(const CTupleList& other) const;
  // Sum of the tuples' hashes (wrapping); 0 for the empty list.
  uint32_t Hash() const;
  // Every tuple at the position gets the mark.
  void SetOptionalMarks(const CNodeIndexPath& position, uint8_t mark);
  // The position of the first tuple with an optional mark; false, leaving
  // the out value, when there is none.
  bool FindOptional(CNodeIndexPath& position) const;
  void RemovePosition(const CNodeIndexPath& position);

  int32_t GetError() const;
  void ClearError();

private:
  int32_t m_error = 0;
  CTupleTable* m_table = nullptr;
};

class CTupleSetTable : public CEngineObject {
public:
  CTupleSetTable() = default;

  void Clear();
  CTupleSetTable* Clone() const;
  bool Reserve(uint32_t n);
  void AddTupleSet(const CTupleList& list);
  uint32_t GetCount() const { return m_lists.GetCount(); }
  // The empty list out of range.
  const CTupleList& GetAt(uint32_t i) const { return m_lists.At(i); }
  // i = count appends; a larger i is ignored.
  void SetAt(uint32_t i, const CTupleList& list);

  int32_t m_error = 0;
  int32_t m_refCount = 0;

private:
  CGrowArray<CTupleList> m_lists;
};

class CTupleSetList {
public:
  CTupleSetList() = default;
  CTupleSetList(const CTupleSetList& other);
  CTupleSetList& operator=(const CTupleSetList& other);
  CTupleSetList(CTupleSetList&& other) noexcept;
  CTupleSetList& operator=(CTupleSetList&& other) noexcept;
  ~CTupleSetList() { Release(); }

  void Release();
  bool Detach();

  uint32_t GetCount() const { return m_table != nullptr ? m_table->GetCount() : 0; }
  CTupleList GetAt(uint32_t i) const;
  void Append(const CTupleList& list);
  void SetAt(uint32_t i, const CTupleList& list);

  // No alternative: one new alternative [tuple]; otherwise the tuple joins
  // every alternative.
  void AndTuple(const CTuple& tuple);
  // Appends the alternative [tuple].
  void OrTuple(const CTuple& tuple);
  // The cross product a1+b1, a1+b2, ..., a2+b1, ...; an empty side counts as
  // no condition.
  void AndSets(const CTupleSetList& other);
  // Appends the other's alternatives.
  void OrSets(const CTupleSetList& other);
  // De Morgan: one alternative per choice of one tuple of each alternative
  // (odometer order, last alternative fastest), each tuple negated and
  // repeated tuples left out; a choice that some alternative already taken
  // is a subset of is left out. A negation of more than
  // kMaxNegatedChoices choices is refused before it is expanded: "Negated
  // condition too complex", kerr::kListTooLarge, the list emptied, false.
  bool Negate();
  void SetOptionalMarks(const CNodeIndexPath& position, uint8_t mark);
  bool FindOptional(CNodeIndexPath& position) const;
  void RemovePosition(const CNodeIndexPath& position);

  int32_t GetError() const;
  void ClearError();

private:
  int32_t m_error = 0;
  CTupleSetTable* m_table = nullptr;
};

// The full exclusion test of the listing generator: the two tests concern
// the same node (same position and node-path operand) and they, or two of
// the tests they imply, exclude each other. False when either is empty.
bool TuplesExclude(const CTuple& a, const CTuple& b);

// The size to reserve when n slots are asked of an array of `capacity`:
// n itself while it fits, else half as much again as the capacity, so that
// a list filled one by one is copied a logarithmic number of times.
inline uint32_t GrowthFor(uint32_t n, uint32_t capacity) {
  if (n < capacity)
    return n;
  const uint32_t grown = capacity + capacity / 2;
  return grown > n ? grown : n;
}
