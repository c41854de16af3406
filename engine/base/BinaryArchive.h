// CBinaryArchive writes engine objects to a byte stream and reads them back
// in the same order, field by field, every integer little-endian. There is
// no header and no version: the stream holds exactly the values the save
// operations wrote.
//
// Reading is checked throughout. Every read asks the stream how many bytes
// are left first, every stored count is weighed against those bytes (and
// against the engine's list limit), and every stored kind or class id must
// be one the reader knows. The first failure sets the archive's error word;
// from then on reads deliver zeros and empty values and writes do nothing,
// so a caller checks the word once after a whole load and throws away what
// it was loading. The load operations of this file never leave a body
// half-read in a handle: on failure the handle is left empty.
//
// The archive also keeps the table of objects it has seen by identity (the
// nodes of a sentence tree, which refer to each other): an entry maps a key
// to a value and may hold its object alive until the archive goes. Writing
// keys the table by object and reading by stored identity, so one archive
// either writes or reads.
#pragma once

#include <cstdint>

#include "engine/base/BitVector.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/GrowArray.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/base/ValueTable.h"
#include "engine/base/WideString.h"

// The byte stream an archive reads or writes.
class CArchiveStream : public CEngineObject {
public:
  virtual ~CArchiveStream() = default;
  // Copies up to `count` bytes into `buffer`; answers how many it copied.
  virtual uint32_t ReadBytes(void* buffer, uint32_t count) = 0;
  // Appends `count` bytes; false when the stream refuses them.
  virtual bool WriteBytes(const void* buffer, uint32_t count) = 0;
  // Bytes that ReadBytes can still deliver.
  virtual uint64_t BytesLeft() const = 0;
};

// A stream over bytes in memory: writes append to its own buffer, reads
// run from the start of that buffer (or of bytes given to it).
class CMemoryStream : public CArchiveStream {
public:
  CMemoryStream() = default;
  CMemoryStream(const CMemoryStream&) = delete;
  CMemoryStream& operator=(const CMemoryStream&) = delete;
  ~CMemoryStream() override;

  // Replaces the content by a copy of the bytes and reads from their start;
  // false (and empty) when memory is short.
  bool SetBytes(const void* bytes, uint32_t count);
  uint32_t ReadBytes(void* buffer, uint32_t count) override;
  bool WriteBytes(const void* buffer, uint32_t count) override;
  uint64_t BytesLeft() const override { return m_size - m_readPosition; }

  const uint8_t* GetBytes() const { return m_bytes; }
  uint32_t GetSize() const { return m_size; }
  // The next read starts at the first byte again.
  void Rewind() { m_readPosition = 0; }

private:
  bool Grow(uint32_t needed);

  uint8_t* m_bytes = nullptr;
  uint32_t m_size = 0;
  uint32_t m_capacity = 0;
  uint32_t m_readPosition = 0;
};

class CBinaryArchive {
public:
  // Called for an entry's held object when the entry goes.
  using ReleaseHeld = void (*)(void* held);

  explicit CBinaryArchive(CArchiveStream& stream) : m_stream(&stream) {}
  CBinaryArchive(const CBinaryArchive&) = delete;
  CBinaryArchive& operator=(const CBinaryArchive&) = delete;
  // Releases what the entries hold.
  ~CBinaryArchive();

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }
  // Records a failure; the first one stays.
  void Fail(int32_t error) {
    if (m_error == kerr::kNone)
      m_error = error;
  }
  bool Failed() const { return m_error != kerr::kNone; }
  uint64_t BytesLeft() const { return m_stream->BytesLeft(); }

  // --- Primitive values; each answers the archive ---
  CBinaryArchive& ReadU8(uint8_t& value);
  CBinaryArchive& ReadU16(uint16_t& value);
  CBinaryArchive& ReadU32(uint32_t& value);
  CBinaryArchive& ReadI32(int32_t& value);
  CBinaryArchive& WriteU8(uint8_t value);
  CBinaryArchive& WriteU16(uint16_t value);
  CBinaryArchive& WriteU32(uint32_t value);
  CBinaryArchive& WriteI32(int32_t value);
  // Raw bytes; a read past the end fails without touching the buffer.
  CBinaryArchive& ReadRaw(void* buffer, uint32_t count);
  CBinaryArchive& WriteRaw(const void* buffer, uint32_t count);

  // A stored element count: an i32 that must be 0 or more, at most the list
  // limit, and that many elements of at least `minElementBytes` bytes must
  // fit in the bytes left. 0 on failure.
  uint32_t ReadCount(uint32_t minElementBytes);
  // A stored flag byte that must be 0 or 1.
  bool ReadFlag();

  // --- Basic stored forms ---
  // i32 length, then the characters; a stored length of 0 or less is empty.
  CBinaryArchive& ReadString(CPoolString& text);
  CBinaryArchive& WriteString(const CPoolString& text);
  // u32 length, then the UTF-16 code units (or the bytes).
  CBinaryArchive& ReadWideString(CWideString& text);
  CBinaryArchive& WriteWideString(const CWideString& text);
  CBinaryArchive& ReadByteString(CByteString& text);
  CBinaryArchive& WriteByteString(const CByteString& text);
  // u8 kind, u32 leading word, text, u32 integer.
  CBinaryArchive& LoadRuleValue(CRuleValue& value);
  CBinaryArchive& SaveRuleValue(const CRuleValue& value);
  // Presence byte, error word, then the first word and the 67 values.
  CBinaryArchive& LoadValueTable(CValueTableRef& table);
  CBinaryArchive& SaveValueTable(const CValueTableRef& table);
  // Error word, bit count, presence byte; with a body its byte count, its
  // bit count and the bytes. A bit vector, attribute set, flag array and
  // feature set share the form.
  CBinaryArchive& LoadBitVector(CBitVector& bits);
  CBinaryArchive& SaveBitVector(const CBitVector& bits);
  // Name, then the values as an array.
  CBinaryArchive& LoadNamedValues(CNamedValues& values);
  CBinaryArchive& SaveNamedValues(const CNamedValues& values);
  CBinaryArchive& LoadNamedValuesList(CNamedValuesList& list);
  CBinaryArchive& SaveNamedValuesList(const CNamedValuesList& list);

  // An array: i32 count, u32 the array's error word, then the elements,
  // each read in place by `load(archive, element)`, each at least
  // `minElementBytes` long in the stream. On failure the array is empty.
  template <typename T, typename Load>
  CBinaryArchive& LoadArray(CGrowArray<T>& array, uint32_t minElementBytes, Load load);
  template <typename T, typename Save>
  CBinaryArchive& SaveArray(const CGrowArray<T>& array, Save save);

  // Stored objects inside stored objects (nodes, words in compounds) are
  // read and written by recursion; each level enters and leaves here.
  // False, with the archive failed, past kMaxNesting levels.
  bool EnterNested();
  void LeaveNested() { --m_depth; }
  uint32_t GetDepth() const { return m_depth; }
  static constexpr uint32_t kMaxNesting = 2000;

  // --- Objects seen by identity ---
  // The value of the newest entry with the key; 0 when there is none.
  uintptr_t FindPointer(uintptr_t key) const;
  // Appends an entry. `held`, when given, is passed to `release` when the
  // entry goes. False, with the archive failed (out of memory), when the
  // table cannot grow; `release` is then called at once.
  bool AddPointer(uintptr_t key, uintptr_t value, void* held = nullptr,
                  ReleaseHeld release = nullptr);
  uint32_t GetEntryCount() const { return m_count; }
  uintptr_t GetEntryValue(uint32_t i) const { return i < m_count ? m_entries[i].value : 0; }
  uint32_t GetEntryCapacity() const { return m_capacity; }
  // Drops the entries from `count` on, newest first, releasing what they
  // hold.
  void DropEntriesFrom(uint32_t count);

  static constexpr uint32_t kFirstTableCapacity = 400;

private:
  struct SEntry {
    uintptr_t key;
    uintptr_t value;
    void* held;
    ReleaseHeld release;
  };

  // Whether `count` more bytes can be read; fails the archive otherwise.
  bool CanRead(uint64_t count);

  CArchiveStream* m_stream;
  int32_t m_error = kerr::kNone;
  SEntry* m_entries = nullptr;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_depth = 0;
};

template <typename T, typename Load>
CBinaryArchive& CBinaryArchive::LoadArray(CGrowArray<T>& array, uint32_t minElementBytes,
                                          Load load) {
  array.ClearError();
  array.Clear();
  const uint32_t count = ReadCount(minElementBytes);
  uint32_t error = 0;
  ReadU32(error);
  if (Failed())
    return *this;
  if (!array.SetSize(count)) {
    array.ClearError();
    array.Clear();
    Fail(kerr::kOutOfMemory);
    return *this;
  }
  for (uint32_t i = 0; i < count && !Failed(); ++i)
    load(*this, array.ElementAt(i));
  if (Failed()) {
    array.Clear();
    return *this;
  }
  array.SetError(static_cast<int32_t>(error));
  return *this;
}

template <typename T, typename Save>
CBinaryArchive& CBinaryArchive::SaveArray(const CGrowArray<T>& array, Save save) {
  WriteI32(static_cast<int32_t>(array.GetCount()));
  WriteU32(static_cast<uint32_t>(array.GetError()));
  for (uint32_t i = 0; i < array.GetCount() && !Failed(); ++i)
    save(*this, array.At(i));
  return *this;
}
