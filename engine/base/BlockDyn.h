// Reference-counted byte blocks and the shared buffer allocator of the
// engine's pools.
//
// Every byte block (CBlockDyn) and every pooled string (CPoolString) lives
// in a buffer of one layout: three 32-bit header words followed by the data
// area. Small buffers are recycled through two process-wide free lists that
// both kinds share (capacity 28 and capacity 124); larger requests are
// rounded up to a multiple of 128 bytes. While the system allocator fails,
// a kind is served from the emergency heap until one of its releases leaves
// that heap with no block in use.
//
// The pools, the free lists, the emergency heap and the handler slots are
// process-wide and unlocked: the engine is entered by one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

class CEmergencyHeap;

// The shared buffer: header words, then `capacity` data bytes.
struct SPoolBuffer {
  uint32_t refCount;  // handles sharing the buffer; a fresh buffer has 1
  uint32_t capacity;  // bytes in the data area: 28, 124 or a multiple of 128
  uint32_t length;    // block: bytes in use; string: characters + the NUL

  char* Data() { return reinterpret_cast<char*>(this + 1); }
  const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
};
static_assert(sizeof(SPoolBuffer) == 12, "the buffer header is three 32-bit words");

inline constexpr uint32_t kPoolHeaderSize = 12;
inline constexpr uint32_t kSmallCapacity = 28;
inline constexpr uint32_t kMediumCapacity = 124;
inline constexpr uint32_t kPoolRoundingUnit = 128;

// State of one kind of pool user (blocks, strings). Both kinds share the
// free lists and the one emergency heap.
struct SPoolKind {
  bool emergency = false;  // serve fresh buffers from the emergency heap
  uint32_t roundingUnit = kPoolRoundingUnit;
};

// The capacity class of a request for n data bytes: 28 up to 28, 124 up to
// 124, otherwise n rounded up to a multiple of the rounding unit.
uint32_t PoolCapacityFor(uint32_t n, uint32_t roundingUnit = kPoolRoundingUnit);

// Allocation and release for one kind. AllocPoolBuffer returns a buffer
// with reference count 1, the capacity of n's class and length 0; it
// returns null only when the emergency heap cannot serve the request either
// and the block error handler (called with code 0) returned.
SPoolBuffer* AllocPoolBuffer(SPoolKind& kind, uint32_t n);
// Drops one reference; at zero the buffer goes back to the emergency heap,
// a free list or the system. Null is ignored.
void ReleasePoolBuffer(SPoolKind& kind, SPoolBuffer* buffer);

// Buffer steps of the handles below. AddPoolReference counts one more
// sharer of a buffer (null is ignored) and answers it. ReservePoolBuffer
// makes the handle's buffer unshared with a capacity of at least n: an
// empty handle gets a fresh buffer of length 0; an unshared buffer that
// holds n bytes stays; otherwise a fresh buffer of capacity max(n, old
// capacity) takes the old data area and length, and the old buffer is
// released. False, with the handle unchanged, when no buffer could be had.
inline SPoolBuffer* AddPoolReference(SPoolBuffer* buffer) {
  if (buffer != nullptr)
    ++buffer->refCount;
  return buffer;
}
bool ReservePoolBuffer(SPoolKind& kind, SPoolBuffer*& buffer, uint32_t n);

// The handle side of blocks and strings: one pointer to a buffer of the
// pools, null when empty. Copies share the buffer (assignment releases the
// own buffer first; self-assignment does nothing); a moved-from handle is
// empty. Handle supplies its kind's allocator (Handle::ReleaseBuffer).
template <typename Handle>
class TPoolHandle {
public:
  // Releases the buffer; the handle becomes empty.
  void Clear() {
    Release(m_buffer);
    m_buffer = nullptr;
  }
  // Capacity of the buffer, 0 when empty.
  uint32_t GetCapacity() const { return m_buffer != nullptr ? m_buffer->capacity : 0; }

protected:
  TPoolHandle() noexcept = default;
  TPoolHandle(const TPoolHandle& other) noexcept : m_buffer(AddPoolReference(other.m_buffer)) {}
  TPoolHandle(TPoolHandle&& other) noexcept : m_buffer(std::exchange(other.m_buffer, nullptr)) {}
  TPoolHandle& operator=(const TPoolHandle& other) noexcept {
    if (m_buffer != other.m_buffer) {
      Release(m_buffer);
      m_buffer = AddPoolReference(other.m_buffer);
    }
    return *this;
  }
  TPoolHandle& operator=(TPoolHandle&& other) noexcept {
    if (this != &other) {
      Release(m_buffer);
      m_buffer = std::exchange(other.m_buffer, nullptr);
    }
    return *this;
  }
  ~TPoolHandle() { Clear(); }

  SPoolBuffer* m_buffer = nullptr;

private:
  // Dropping one of several references needs no call to the allocator.
  static void Release(SPoolBuffer* buffer) {
    if (buffer == nullptr)
      return;
    if (buffer->refCount > 1)
      --buffer->refCount;
    else
      Handle::ReleaseBuffer(buffer);
  }
};

// Releases every buffer held in the two free lists to the system.
void PurgeStringPools();
// Number of buffers in the free list of capacity 28 or 124 (0 for any other).
uint32_t CountPooledBuffers(uint32_t capacity);

// The one emergency heap of the library (32768 bytes).
CEmergencyHeap& GetEmergencyHeap();

// A reference-counted byte block with copy-on-write sharing.
class CBlockDyn : public TPoolHandle<CBlockDyn> {
public:
  using ErrorHandler = void (*)(int code);

  CBlockDyn() noexcept = default;
  // A copy of n bytes; a null `bytes` calls the error handler with code 0.
  // n = 0 gives a block with a buffer of length 0.
  CBlockDyn(const void* bytes, uint32_t n);
  // n copies of c.
  CBlockDyn(char c, uint32_t n);

  // The bytes; for an empty handle a single zero byte. Write through it
  // only after Reserve, which makes the buffer unshared.
  char* GetData();
  const char* GetData() const;
  uint32_t GetLength() const { return m_buffer != nullptr ? m_buffer->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // Sets the number of bytes in use after the caller filled the data area
  // (clipped to the capacity; an empty handle stays empty). A shared buffer
  // is made unshared first, and nothing changes when that fails.
  void SetLength(uint32_t length);

  friend CBlockDyn operator+(const CBlockDyn& a, const CBlockDyn& b);
  friend CBlockDyn operator+(const CBlockDyn& a, char c);
  friend CBlockDyn operator+(char c, const CBlockDyn& b);

  void AppendByte(char c);
  void Append(const CBlockDyn& other);
  // Removes count bytes at pos (count clipped) when pos is below the length.
  void Erase(uint32_t pos, uint32_t count);
  // Open a gap at pos and put the bytes there; a pos past the length is
  // clipped to the length. Insert returns the length before the insertion.
  void InsertByte(uint32_t pos, char c);
  uint32_t Insert(uint32_t pos, const CBlockDyn& other);
  // New block with count bytes from pos (clipped); empty at or past the end.
  CBlockDyn Mid(uint32_t pos, uint32_t count) const;
  // Keeps only those bytes in place; an empty result empties the handle.
  void KeepMid(uint32_t pos, uint32_t count);

  // Makes the buffer unshared with a capacity of at least n bytes. Returns
  // false when no buffer could be had (the handle keeps what it had).
  bool Reserve(uint32_t n);

  // The allocator of the block kind.
  static SPoolBuffer* AllocBuffer(uint32_t n);
  static void ReleaseBuffer(SPoolBuffer* buffer);
  static bool InEmergencyMode();

  // The default error handler: reports "ERROR in CBlockDyn object: " and
  // the reason through ReportMessage and goes on; the block that met the
  // failure stays empty, and the caller's call fails (a library never ends
  // its host's process).
  static void ReportError(int code);
  // Stores another function in the error handler slot; returns the old one.
  static ErrorHandler SetErrorHandler(ErrorHandler handler);
  // Calls the function in the error handler slot.
  static void RaiseError(int code);
};
