// The root of every record buffer: one record of a keyed record file, held
// both as its stored bytes and as the object those bytes encode.
//
// The record file asks a record for its key, its bytes and their length when
// it stores it (Write builds the bytes), and hands it the bytes and the key
// when it reads it (Read parses them). The byte block is owned here, grows
// only when a record needs more, and is reused for every record; its
// contents are valid until the next operation.
//
// The rule store's records and the dictionaries' records derive from this
// class; CRecordBuffer names it on the dictionaries' side.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/LexiconErrors.h"

class CLexEntryRef;

class CRuleRecord : public CEngineObject {
public:
  CRuleRecord() = default;
  CRuleRecord(const CRuleRecord&) = delete;
  CRuleRecord& operator=(const CRuleRecord&) = delete;

  // The operations in the order of the interface, with the root's behaviour.
  virtual ~CRuleRecord();      // frees the byte block
  virtual uint8_t* GetData();  // null (records answer their block)
  // Room for n bytes: the block as it is when it holds n, else a new block
  // of n (+1 spare) bytes whose contents are undefined. Null, with error 15,
  // when memory fails.
  virtual uint8_t* Reserve(uint32_t n);
  virtual void SetEntries(const CLexEntryRef& entries);  // nothing
  virtual void GetEntries(CLexEntryRef& entries);        // nothing
  virtual uint32_t GetLength();                          // 0: length of the record last built
  virtual void Clear();                                  // nothing
  virtual CPoolString GetKey();                          // empty text
  virtual void SetKey(const CPoolString& key);           // ignores the key
  virtual void Read();                                   // nothing: parse the bytes into the fields
  virtual void Write();                                  // nothing: build the bytes from the fields

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  uint32_t GetCapacity() const { return m_capacity; }
  // Number of bytes at GetData that the record file read in: Read parses no
  // byte beyond them.
  void SetStoredLength(uint32_t n) { m_stored = n < m_capacity ? n : m_capacity; }
  uint32_t GetStoredLength() const { return m_stored; }

protected:
  int32_t m_error = 0;
  uint8_t* m_data = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_stored = 0;
};
