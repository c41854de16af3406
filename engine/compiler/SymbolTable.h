// The symbol table of the rule language: every name that rule source text
// or a language-definition file can use, with its token kind (the parser's
// terminal number) and its semantic value.
//
// The library has one table (GetRuleSymbolTable). The builtin names are
// entered once (engine/compiler/BuiltinSymbols.h); a name that the table
// does not know is entered on its first look-up as an identifier (kind
// 317 with a text value holding the name) and stays. Entries are never
// removed while the table lives.
//
// Names are compared exactly, byte by byte: "Noun" and "noun" are two
// names. The empty name is a name like any other. 61 buckets, each a chain
// from the most recently entered entry to the oldest.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/compiler/SymbolValue.h"

struct CSymbolEntry : CEngineObject {
  CSymbolEntry(const CPoolString& entryName, int32_t kind, const CSymbolValue& entryValue)
      : token(kind), name(entryName), value(entryValue) {}

  int32_t token;
  CPoolString name;
  CSymbolValue value;
  CSymbolEntry* next = nullptr;
};

class CSymbolTable {
public:
  static constexpr uint32_t kBucketCount = 61;

  CSymbolTable() = default;
  CSymbolTable(const CSymbolTable&) = delete;
  CSymbolTable& operator=(const CSymbolTable&) = delete;
  ~CSymbolTable();

  // The 32-bit hash of a name's bytes (unsigned).
  static uint32_t HashName(const CPoolString& name);
  // The bucket of a name, 0 to 60.
  static uint32_t Hash(const CPoolString& name) { return HashName(name) % kBucketCount; }

  // Enters the name with the kind and value, or gives an entry of that name
  // the kind and value (it keeps its place in its chain). When no entry can
  // be had the error word becomes 1 and the name is not entered.
  void Define(CPoolString name, int32_t tokenKind, CSymbolValue value);
  // The token kind of the name; an unknown name is entered as an
  // identifier. With the parser's trace switch on, reports
  // `recognizing symbol: "name"` and a line end first.
  int32_t LookupToken(CPoolString name);
  // A copy of the value of the name; an unknown name is entered as an
  // identifier and its text value answered.
  CSymbolValue LookupValue(CPoolString name);

  // 0, or 1 (kSymbolNotEntered) once an entry could not be allocated; no
  // operation of the table reads or clears it.
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

  // The entry of the name, or null; enters nothing.
  const CSymbolEntry* Find(const CPoolString& name) const;
  // The head of a bucket's chain (null when empty or out of range).
  const CSymbolEntry* GetBucket(uint32_t bucket) const;
  uint32_t GetEntryCount() const { return m_entryCount; }

private:
  CSymbolEntry* FindIn(uint32_t bucket, const CPoolString& name) const;
  // Links a new entry in at the head of the bucket; null (error word 1)
  // when the entry cannot be allocated.
  CSymbolEntry* Enter(uint32_t bucket, const CPoolString& name, int32_t tokenKind,
                      const CSymbolValue& value);

  int32_t m_error = 0;
  CSymbolEntry* m_buckets[kBucketCount] = {};
  uint32_t m_entryCount = 0;
};

// The library's table.
CSymbolTable& GetRuleSymbolTable();
