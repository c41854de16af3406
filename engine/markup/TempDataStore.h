// The temporary record store: an append-only store of byte records on two
// temporary disk files, each record tagged with a record kind (0 to 31),
// from which the records of one kind are read back in the order they were
// appended, in pieces of any size.
//
// CTempRecordStore is the index: a file of 12-byte records, little-endian
// {kind, second value, first value} (record n at byte n x 12), paged
// through a window of 64 records. CTempDataStore keeps the records' bytes,
// one after another, in a data file and an index record {kind, length,
// offset} for each.
//
// Both files get fresh names ("SIDX" and a number, ".$$$" or ".$$1") in
// the engine's temporary area (file area 5) and are deleted when the store
// is destroyed, and at once when a write to either fails: a store whose
// write failed keeps its error word and does nothing more.
//
// Operations answer 1 for success and 0 for failure and do nothing while
// the error word is not 0. Error words: 501 out of memory, 568 a file that
// cannot be created, or a file status taken over (1 read, 2 write, 3 open,
// 4 seek, 5 memory).
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

class CNamedFile;

inline constexpr uint32_t kTempKindCount = 32;
inline constexpr uint32_t kTempPageRecords = 64;
inline constexpr uint32_t kTempIndexRecordSize = 12;
// The store's files stay below 2 GB (the file layer's positions are signed
// 32-bit): an append that would pass it fails with the write status.
inline constexpr uint32_t kTempFileLimit = 0x7FFFFFFFu;

// base + i + ".$$$" for i = 0..999, then base + i + ".$$1": the first name
// that does not exist in the temporary area; "xxxxyyyy.zzz" when all do.
CPoolString MakeTempFileName(const CPoolString& base);

class CTempRecordStore {
public:
  CTempRecordStore();
  ~CTempRecordStore();
  CTempRecordStore(const CTempRecordStore&) = delete;
  CTempRecordStore& operator=(const CTempRecordStore&) = delete;

  int32_t Append(uint32_t kind, uint32_t first, uint32_t second);
  // Numbers at or beyond the record count answer what the window holds.
  int32_t ReadRecord(uint32_t number, uint32_t& kind, uint32_t& first, uint32_t& second);
  int32_t LoadPage(uint32_t number);
  int32_t FlushPage();
  // The cursor of the kind to its first record (or the record count).
  int32_t First(uint32_t kind);
  // The cursor of the kind on to its next record (or the record count);
  // fails when it is at the record count already.
  int32_t Next(uint32_t kind);
  int32_t Seek(uint32_t kind, uint32_t number);
  int32_t ReadCurrent(uint32_t kind, uint32_t& first, uint32_t& second);
  uint32_t GetSlot(uint32_t kind) const { return kind < kTempKindCount ? m_slots[kind] : 0; }
  uint32_t GetRecordCount() const { return m_count; }

  uint32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  const CPoolString& GetFileName() const { return m_name; }
  bool HasFile() const { return m_file != nullptr; }
  // Closes and deletes the file; the store does nothing more.
  void Discard();

private:
  // Error word 0, a file and a page; a file status found set moves into the
  // error word first.
  bool Ready();
  bool InWindow(uint32_t number) const {
    return number >= m_first && number - m_first < kTempPageRecords;
  }
  bool Hold(uint32_t number) { return InWindow(number) || LoadPage(number) != 0; }

  uint32_t m_error = 0;
  CPoolString m_name;
  CNamedFile* m_file = nullptr;
  uint8_t* m_page = nullptr;
  uint32_t m_first = 0;
  uint32_t m_count = 0;
  bool m_dirty = false;
  uint32_t m_slots[kTempKindCount] = {};
};

class CTempDataStore : public CEngineObject {
public:
  CTempDataStore();
  ~CTempDataStore();
  CTempDataStore(const CTempDataStore&) = delete;
  CTempDataStore& operator=(const CTempDataStore&) = delete;

  // The next record kind, counted up; 0xFFFFFFFF (and nothing counted)
  // once all 32 are handed out.
  uint32_t NewKind();
  // Fails for length 0, no bytes or a kind of 32 or more.
  int32_t AppendRecord(uint32_t kind, uint32_t length, const void* bytes);
  // The number the kind's next record will get (right after appends).
  uint32_t GetRecordNumber(uint32_t kind) const { return m_index.GetSlot(kind); }
  int32_t SelectRecord(uint32_t kind, uint32_t number);
  int32_t Rewind(uint32_t kind);
  // Reads up to n bytes of the kind's current record from its read offset,
  // which does not move; reading 0 bytes sets the read status and fails.
  // Answers the bytes read (0 on failure).
  uint32_t ReadBytes(uint32_t kind, void* buffer, uint32_t n);
  uint32_t BytesLeft(uint32_t kind);
  // On by n within the record, or to the kind's next record when n is 0 or
  // not less than what is left.
  int32_t Advance(uint32_t kind, uint32_t n);

  uint32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  const CPoolString& GetFileName() const { return m_name; }
  const CPoolString& GetIndexFileName() const { return m_index.GetFileName(); }
  uint32_t GetRecordCount() const { return m_index.GetRecordCount(); }

private:
  bool Ready() const { return m_error == 0 && m_file != nullptr; }
  // The index's error word moves here (and the index's is cleared).
  bool TakeIndexError();
  // A failed write: both files go at once.
  void Fail(uint32_t error);
  void Discard();
  // The bytes held for writing go to the file.
  bool FlushWrites();
  // count bytes of the data file at offset into buffer.
  bool ReadData(uint32_t offset, void* buffer, uint32_t count);

  uint32_t m_error = 0;
  uint32_t m_nextKind = 0;
  uint32_t m_writeOffset = 0;
  CTempRecordStore m_index;
  uint32_t m_readOffsets[kTempKindCount] = {};
  CPoolString m_name;
  CNamedFile* m_file = nullptr;
  // Appended bytes not yet written: they belong at m_writeOffset - held.
  uint8_t* m_writeBuffer = nullptr;
  uint32_t m_held = 0;
  // A window of the data file for reading.
  uint8_t* m_readBuffer = nullptr;
  uint32_t m_readStart = 0;
  uint32_t m_readCount = 0;
};
