// The embedded objects of a markup document: blocks of bytes of any length,
// each carried in the header by a series of eq codes of one chunk each:
//   '<eq0' flags (n or l: 1 on the first chunk; 2 added on the last by
//   AddFromFile), n object number, n a number of the caller's, b the chunk
//   (1 to 4096 bytes) '>'
// An object of n bytes has ceil(n / 4096) chunks, all of 4096 bytes but the
// last, one after another.
//
// The store keeps the chunks' bytes (objects read from a header) or the
// texts of their eq codes (objects added for writing) in a temporary
// record store of its own, so that no object is held in memory whole.
//
// Error words: 501 out of memory, 503 an object number or chunk out of
// range (a chunk of more than 4096 bytes, a chunk that does not continue
// the object being read), 504 no record store, or one moved in from the
// record store or a file. An object whose chunk failed is marked broken
// and cannot be taken out.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/markup/QsxCode.h"
#include "engine/markup/TempDataStore.h"

class CBufferedFile;
class CNamedFile;
class CQsxSink;

inline constexpr uint32_t kQsxChunkBytes = 4096;
inline constexpr uint32_t kQsxBrokenObject = 0xFFFFFFFFu;

// The eq0 code of one chunk.
CQsxCode QsxObjectCode(const CQsxParam& flags, uint16_t object, uint16_t number,
                       const uint8_t* bytes, uint32_t count);

class CQsxObjectStore {
public:
  CQsxObjectStore() { Init(); }
  ~CQsxObjectStore() { Free(); }
  CQsxObjectStore(const CQsxObjectStore&) = delete;
  CQsxObjectStore& operator=(const CQsxObjectStore&) = delete;

  void Free();
  void Reset() {
    Free();
    Init();
  }
  uint16_t GetCount() const { return m_count; }
  // The bytes stored so far for the object (0 out of range).
  uint32_t GetSize(uint16_t object) const;
  bool IsBroken(uint16_t object) const;
  // Room for size objects; false (both lists gone, error 501) when memory
  // fails.
  bool Grow(uint32_t size);

  // An eq code read from a header. True when the error word is 0 after.
  bool AddFromCode(const CQsxCode& code);
  // Objects for writing, numbered from 0 in order: the new object's number,
  // -1 (AddFromFile) or 0 (AddFromMemory) when it could not be added.
  int32_t AddFromFile(CNamedFile* file, uint32_t count);
  int32_t AddFromMemory(const uint8_t* bytes, uint32_t count, uint16_t number);
  // The eq code texts of the objects added for writing, in order.
  bool WriteAll(CQsxSink* sink);

  bool ReadToFile(uint16_t object, CNamedFile* file, uint32_t& written);
  bool ReadToBufferedFile(uint16_t object, CBufferedFile* file, uint32_t& written);
  // The object, which begins with a 32-bit count of the bytes that follow,
  // into a new buffer of that count + 4 bytes (EngineFreeBytes frees it);
  // an object whose count does not agree with its size is refused (503).
  bool ReadToMemory(uint16_t object, uint8_t*& buffer, uint32_t& copied);
  // Chunk by chunk: the first chunk, then the next ones; false at the end.
  bool BeginRead(uint16_t object, CBlockDyn& chunk);
  bool ReadNextChunk(CBlockDyn& chunk);
  uint32_t GetReadPosition() const { return m_readPosition; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  // The record store's files (empty names without a store).
  CPoolString GetStoreFileName() const;

private:
  void Init();
  // Error 0, a store, the number in range, both lists and the object not
  // broken; the work buffer for the call is given.
  bool CanTakeOut(uint16_t object, uint8_t*& work);
  bool MoveStoreError();
  // Each record of the object in turn, while the bytes given stay below its
  // size; give answers false to stop.
  template <typename Give>
  bool ForEachRecord(uint16_t object, uint8_t* work, Give give);

  int32_t m_error = 0;
  uint32_t* m_firstRecords = nullptr;
  uint32_t* m_sizes = nullptr;
  uint16_t m_count = 0;
  uint16_t m_capacity = 0;
  CTempDataStore* m_store = nullptr;
  uint32_t m_kind = 0;
  bool m_reading = false;
  uint16_t m_current = 0;
  uint32_t m_readPosition = 0;
  // The object whose chunks are coming (AddFromCode), and whether its last
  // chunk was whole, so that another may follow.
  int32_t m_open = -1;
  bool m_openWhole = false;
};
