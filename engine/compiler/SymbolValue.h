// The value that the rule-language front end passes around: the value of
// a name in the symbol table, the value that the scanner delivers with a
// token, and each entry of the parser's value stack.
//
// A value is empty, an integer, a text, a node path, or a piece of compiled
// condition or action: one tuple, a list of tuples (a conjunction, or an
// action sequence) or a list of alternatives (a disjunction of
// conjunctions). The grammar builds a rule by combining values with the
// And/Or operations below.
// Only the part named by the kind is meaningful; every other part is left
// empty by the constructors and may keep an old content after a change of
// kind (AsInt of a path value reads the integer part).
//
// Copies share the text, the path's step list and the compiled parts; the
// compiled parts are copy-on-write, so changing one copy never shows in
// another. The value operations report nothing themselves: an allocation
// failure leaves kerr::kOutOfMemory in the handle concerned.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/compiler/Tuple.h"
#include "engine/compiler/TupleList.h"
#include "engine/model/NodeIndexPath.h"
#include "engine/model/NodePath.h"

enum ESymbolValueKind : int32_t {
  kSymbolEmpty = 0,
  kSymbolInteger = 1,
  kSymbolText = 2,  // an identifier or a string literal
  kSymbolPath = 4,
  kSymbolTuple = 5,
  kSymbolTupleList = 6,     // a conjunction, or an action sequence
  kSymbolAlternatives = 7,  // a disjunction of conjunctions
};

class CSymbolValue {
public:
  CSymbolValue() = default;
  explicit CSymbolValue(int32_t integer) : m_integer(integer), m_kind(kSymbolInteger) {}
  explicit CSymbolValue(const CPoolString& text) : m_text(text), m_kind(kSymbolText) {}
  explicit CSymbolValue(const CNodePath& path) : m_path(path), m_kind(kSymbolPath) {}
  explicit CSymbolValue(const CTuple& tuple) : m_kind(kSymbolTuple), m_tuple(tuple) {}
  explicit CSymbolValue(const CTupleList& list) : m_kind(kSymbolTupleList), m_list(list) {}
  explicit CSymbolValue(const CTupleSetList& alternatives)
      : m_kind(kSymbolAlternatives), m_alternatives(alternatives) {}
  // Every part and the kind; the error word last.
  CSymbolValue(const CSymbolValue& other);
  CSymbolValue& operator=(const CSymbolValue& other);
  // The other keeps its kind and plain parts but gives up its lists, so
  // that a value built up step by step owns its tables alone.
  CSymbolValue(CSymbolValue&& other) noexcept;
  CSymbolValue& operator=(CSymbolValue&& other) noexcept;
  ~CSymbolValue() = default;

  int32_t GetKind() const { return m_kind; }
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

  // Integer: the integer in signed decimal; text: the text; any other kind:
  // the empty text.
  CPoolString Text() const;
  // Empty, integer and path: the integer part; text: the text read as a
  // signed decimal number (0 for an empty text or one that does not begin
  // with a number); any other kind: 0.
  int32_t AsInt() const;
  // Integer: INT; text: STR; any other kind: the NULL value.
  CRuleValue ToRuleValue() const;
  // ":" followed by the path's text (path) or by Text().
  CPoolString DebugText() const;
  // Path: a copy of the path; any other kind: the empty path.
  CNodePath GetPath() const;
  // Tuple: the tuple; any other kind: the empty tuple.
  CTuple GetTuple() const;
  // Tuple: a new list holding it; list: the list (shared); any other kind:
  // the empty list.
  CTupleList ToTupleList() const;
  // Tuple: one alternative holding it; list: one alternative, the list;
  // alternatives: the alternatives (shared); any other kind: none.
  CTupleSetList ToTupleSets() const;

  // Appends a path written in steps. This value becomes a path (an empty
  // one unless it was a path); when the other is a path its steps follow
  // this path's steps, and each of its selector, side, pair index, reading
  // index and part of speech that is not 0 replaces this path's.
  void AppendPath(CSymbolValue other);

  // Conjunction. An empty value becomes the argument (as a list or as
  // alternatives); an integer, text or path value ignores a tuple and
  // becomes a list or alternatives given one; a tuple or list is followed
  // by the argument (the cross product with alternatives); alternatives get
  // the argument joined to each alternative.
  void AndTuple(CTuple tuple);
  void AndTupleList(CTupleList list);
  void AndTupleSets(CTupleSetList alternatives);
  // By the other's kind: tuple, list or alternatives as above; any other
  // kind leaves this value unchanged.
  void AndValue(const CSymbolValue& other);
  // Disjunction: this value becomes the alternatives of both sides, in
  // order. An empty, integer, text or path value contributes none.
  void OrValue(const CSymbolValue& other);
  // Every tuple at the position gets the mark; a tuple value first becomes
  // the list [tuple]. Other kinds are left alone.
  void MarkOptional(const CNodeIndexPath& position, uint8_t mark);

private:
  int32_t m_error = 0;
  CPoolString m_text;
  int32_t m_integer = 0;
  CNodePath m_path;
  int32_t m_kind = kSymbolEmpty;
  CTuple m_tuple;
  CTupleList m_list;
  CTupleSetList m_alternatives;
};

// Visits every tuple of every alternative, alternative by alternative and
// in order within each; empty alternatives are skipped.
class CTupleIterator {
public:
  explicit CTupleIterator(const CTupleSetList& alternatives) : m_alternatives(alternatives) {}
  // The value's ToTupleSets().
  explicit CTupleIterator(CSymbolValue value) : m_alternatives(value.ToTupleSets()) {}

  // The next tuple, true; at the end the empty tuple, false.
  bool Next(CTuple& tuple);
  void Reset();

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  static constexpr uint32_t kBeforeFirst = 65535;

  int32_t m_error = 0;
  CTupleSetList m_alternatives;
  uint32_t m_alternative = 0;
  uint32_t m_tupleIndex = kBeforeFirst;
};
