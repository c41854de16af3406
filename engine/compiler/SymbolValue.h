// The value that the rule-language front end passes around: the value of
// a name in the symbol table, the value that the scanner delivers with a
// token, and each entry of the parser's value stack.
//
// A value is empty, an integer, a text or a node path. The kinds 5 to 7
// (one tuple, a list of tuples, a list of alternatives) are the pieces of
// compiled conditions and actions; their numbers are fixed here, and every
// operation below answers them as "any other kind".
// Only the part named by the kind is meaningful; every other part is left
// empty by the constructors and may keep an old content after a change of
// kind (AsInt of a path value reads the integer part).
//
// Copies share the text and the path's step list; a value is copied and
// destroyed by its holder like any plain object.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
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
  // Every part and the kind; the error word last.
  CSymbolValue(const CSymbolValue& other);
  CSymbolValue& operator=(const CSymbolValue& other);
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

  // Appends a path written in steps. This value becomes a path (an empty
  // one unless it was a path); when the other is a path its steps follow
  // this path's steps, and each of its selector, side, pair index, reading
  // index and part of speech that is not 0 replaces this path's.
  void AppendPath(CSymbolValue other);

private:
  int32_t m_error = 0;
  CPoolString m_text;
  int32_t m_integer = 0;
  CNodePath m_path;
  int32_t m_kind = kSymbolEmpty;
  // The compiled parts (a tuple, a tuple list, a list of alternatives)
  // follow here, each shared between copies like the text.
};
