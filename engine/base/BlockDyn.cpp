#include "engine/base/BlockDyn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/base/Diagnostics.h"
#include "engine/base/EmergencyHeap.h"
#include "engine/base/EngineAlloc.h"

static_assert(sizeof(CBlockDyn) == sizeof(SPoolBuffer*), "a block is one pointer");

namespace {

// Free lists of released buffers of capacity 28 and 124. The link to the
// next listed buffer is kept in the data area, at its first address aligned
// for a pointer: the leak checker looks for pointers only at aligned
// addresses, and would report every listed buffer as lost otherwise.
SPoolBuffer* smallList = nullptr;
SPoolBuffer* mediumList = nullptr;

SPoolBuffer** LinkOf(SPoolBuffer* buffer) {
  constexpr uintptr_t kAlign = alignof(SPoolBuffer*);
  const auto data = reinterpret_cast<uintptr_t>(buffer->Data());
  return reinterpret_cast<SPoolBuffer**>((data + kAlign - 1) / kAlign * kAlign);
}

SPoolBuffer* NextListed(SPoolBuffer* buffer) {
  return *LinkOf(buffer);
}

void SetNextListed(SPoolBuffer* buffer, SPoolBuffer* next) {
  *LinkOf(buffer) = next;
}

static_assert(alignof(SPoolBuffer*) - 1 + sizeof(SPoolBuffer*) <= kSmallCapacity,
              "a listed buffer holds its aligned link");

SPoolBuffer** ListFor(uint32_t capacity) {
  if (capacity == kSmallCapacity)
    return &smallList;
  if (capacity == kMediumCapacity)
    return &mediumList;
  return nullptr;
}

SPoolBuffer* Initialise(void* storage, uint32_t capacity) {
  auto* buffer = static_cast<SPoolBuffer*>(storage);
  buffer->refCount = 1;
  buffer->capacity = capacity;
  buffer->length = 0;
  return buffer;
}

CBlockDyn::ErrorHandler errorHandler = &CBlockDyn::ReportError;

SPoolKind blockKind;

// The data pointer of an empty block.
char emptyBlockByte[1] = {0};

// Set at unload: from then on released buffers go straight to the system.
bool unloading = false;

// Built at load so that the first failing allocation finds it ready.
[[maybe_unused]] CEmergencyHeap& loadedHeap = GetEmergencyHeap();

// At unload the listed buffers go back to the system.
struct SUnloadPurge {
  ~SUnloadPurge() {
    PurgeStringPools();
    unloading = true;
  }
} unloadPurge;

}  // namespace

CEmergencyHeap& GetEmergencyHeap() {
  static CEmergencyHeap heap(CEmergencyHeap::kDefaultSize);
  return heap;
}

uint32_t PoolCapacityFor(uint32_t n, uint32_t roundingUnit) {
  if (n <= kSmallCapacity)
    return kSmallCapacity;
  if (n <= kMediumCapacity)
    return kMediumCapacity;
  if (roundingUnit == 0)
    roundingUnit = kPoolRoundingUnit;
  return (n + roundingUnit - 1) / roundingUnit * roundingUnit;
}

SPoolBuffer* AllocPoolBuffer(SPoolKind& kind, uint32_t n) {
  uint32_t capacity = PoolCapacityFor(n, kind.roundingUnit);
  if (capacity < n)
    capacity = n;  // only for requests near 4 GB, which no source makes
  if (SPoolBuffer** list = ListFor(capacity); list != nullptr && *list != nullptr) {
    SPoolBuffer* buffer = *list;
    *list = NextListed(buffer);
    return Initialise(buffer, capacity);
  }
  const bool systemAsked = !kind.emergency;
  if (!kind.emergency) {
    if (void* storage = EngineAllocBytes(static_cast<SIZE_T>(capacity) + kPoolHeaderSize))
      return Initialise(storage, capacity);
    kind.emergency = true;
  }
  void* storage = nullptr;
  if (capacity <= UINT32_MAX - kPoolHeaderSize)
    storage = GetEmergencyHeap().Alloc(capacity + kPoolHeaderSize);
  // A request the emergency heap cannot hold goes to the system once more:
  // a kind stays in emergency mode while any of its heap buffers lives, and
  // the system may have room again long before the last of them goes.
  if (storage == nullptr && !systemAsked)
    if (void* system = EngineAllocBytes(static_cast<SIZE_T>(capacity) + kPoolHeaderSize))
      return Initialise(system, capacity);
  if (storage == nullptr) {
    // Neither the system nor the emergency heap has the room. A heap with
    // nothing in use gives this kind no reason to stay away from the system.
    if (GetEmergencyHeap().IsAllFree())
      kind.emergency = false;
    CBlockDyn::RaiseError(0);
    return nullptr;
  }
  return Initialise(storage, capacity);
}

void ReleasePoolBuffer(SPoolKind& kind, SPoolBuffer* buffer) {
  if (buffer == nullptr)
    return;
  if (buffer->refCount > 1) {
    --buffer->refCount;
    return;
  }
  buffer->refCount = 0;
  CEmergencyHeap& heap = GetEmergencyHeap();
  // A buffer of the emergency heap goes back there whatever the mode says:
  // handing it to the system or to a free list would corrupt both.
  if (heap.Contains(buffer)) {
    heap.Free(buffer);
    if (kind.emergency && heap.IsAllFree())
      kind.emergency = false;
    return;
  }
  if (SPoolBuffer** list = ListFor(buffer->capacity); list != nullptr && !unloading) {
    SetNextListed(buffer, *list);
    *list = buffer;
    return;
  }
  EngineFreeBytes(buffer);
}

bool ReservePoolBuffer(SPoolKind& kind, SPoolBuffer*& buffer, uint32_t n) {
  if (buffer == nullptr) {
    buffer = AllocPoolBuffer(kind, n);
    return buffer != nullptr;
  }
  if (buffer->refCount < 2 && buffer->capacity >= n)
    return true;
  SPoolBuffer* fresh = AllocPoolBuffer(kind, std::max(n, buffer->capacity));
  if (fresh == nullptr)
    return false;
  // The fresh capacity is never below the old one: the whole area fits.
  std::memcpy(fresh->Data(), buffer->Data(), buffer->capacity);
  fresh->length = buffer->length;
  ReleasePoolBuffer(kind, buffer);
  buffer = fresh;
  return true;
}

void PurgeStringPools() {
  for (SPoolBuffer** list : {&smallList, &mediumList}) {
    while (*list != nullptr) {
      SPoolBuffer* buffer = *list;
      *list = NextListed(buffer);
      EngineFreeBytes(buffer);
    }
  }
}

uint32_t CountPooledBuffers(uint32_t capacity) {
  SPoolBuffer** list = ListFor(capacity);
  uint32_t count = 0;
  for (SPoolBuffer* buffer = list != nullptr ? *list : nullptr; buffer != nullptr;
       buffer = NextListed(buffer))
    ++count;
  return count;
}

// --- The block kind ---

SPoolBuffer* CBlockDyn::AllocBuffer(uint32_t n) {
  return AllocPoolBuffer(blockKind, n);
}

void CBlockDyn::ReleaseBuffer(SPoolBuffer* buffer) {
  ReleasePoolBuffer(blockKind, buffer);
}

bool CBlockDyn::InEmergencyMode() {
  return blockKind.emergency;
}

void CBlockDyn::ReportError(int code) {
  ReportMessage("ERROR in CBlockDyn object: ");
  if (code == 0 || code == 1)
    ReportMessage(code == 0 ? "memory allocation failure" : "exceeded character limit");
}

CBlockDyn::ErrorHandler CBlockDyn::SetErrorHandler(ErrorHandler handler) {
  ErrorHandler previous = errorHandler;
  errorHandler = handler;
  return previous;
}

void CBlockDyn::RaiseError(int code) {
  if (errorHandler != nullptr)
    errorHandler(code);
}

// --- Handles ---

CBlockDyn::CBlockDyn(const void* bytes, uint32_t n) {
  if (bytes == nullptr) {
    RaiseError(0);
    return;
  }
  if (!Reserve(n))
    return;
  if (n > 0)
    std::memcpy(m_buffer->Data(), bytes, n);
  m_buffer->length = n;
}

CBlockDyn::CBlockDyn(char c, uint32_t n) {
  if (!Reserve(n))
    return;
  std::memset(m_buffer->Data(), static_cast<unsigned char>(c), n);
  m_buffer->length = n;
}

char* CBlockDyn::GetData() {
  return m_buffer != nullptr ? m_buffer->Data() : emptyBlockByte;
}

const char* CBlockDyn::GetData() const {
  return m_buffer != nullptr ? m_buffer->Data() : emptyBlockByte;
}

void CBlockDyn::SetLength(uint32_t length) {
  if (m_buffer != nullptr && Reserve(m_buffer->capacity))
    m_buffer->length = std::min(length, m_buffer->capacity);
}

bool CBlockDyn::Reserve(uint32_t n) {
  return ReservePoolBuffer(blockKind, m_buffer, n);
}

CBlockDyn operator+(const CBlockDyn& a, const CBlockDyn& b) {
  CBlockDyn result(a);
  result.Append(b);
  return result;
}

CBlockDyn operator+(const CBlockDyn& a, char c) {
  CBlockDyn result(a);
  result.AppendByte(c);
  return result;
}

CBlockDyn operator+(char c, const CBlockDyn& b) {
  CBlockDyn result(c, 1);
  result.Append(b);
  return result;
}

void CBlockDyn::AppendByte(char c) {
  InsertByte(GetLength(), c);
}

void CBlockDyn::Append(const CBlockDyn& other) {
  Insert(GetLength(), other);
}

void CBlockDyn::Erase(uint32_t pos, uint32_t count) {
  uint32_t length = GetLength();
  if (pos >= length || count == 0)
    return;
  count = std::min(count, length - pos);
  if (!Reserve(length))
    return;
  char* data = m_buffer->Data();
  std::memmove(data + pos, data + pos + count, length - pos - count);
  m_buffer->length = length - count;
}

void CBlockDyn::InsertByte(uint32_t pos, char c) {
  uint32_t length = GetLength();
  pos = std::min(pos, length);
  if (!Reserve(length + 1))
    return;
  char* data = m_buffer->Data();
  std::memmove(data + pos + 1, data + pos, length - pos);
  data[pos] = c;
  m_buffer->length = length + 1;
}

uint32_t CBlockDyn::Insert(uint32_t pos, const CBlockDyn& other) {
  uint32_t length = GetLength();
  uint32_t count = other.GetLength();
  if (count == 0)
    return length;
  pos = std::min(pos, length);
  // Holding the other's buffer keeps its bytes alive and unchanged when it
  // is this block's own buffer.
  CBlockDyn source(other);
  if (!Reserve(length + count))
    return length;
  char* data = m_buffer->Data();
  std::memmove(data + pos + count, data + pos, length - pos);
  std::memcpy(data + pos, source.GetData(), count);
  m_buffer->length = length + count;
  return length;
}

CBlockDyn CBlockDyn::Mid(uint32_t pos, uint32_t count) const {
  uint32_t length = GetLength();
  if (pos >= length || count == 0)
    return CBlockDyn();
  count = std::min(count, length - pos);
  return CBlockDyn(GetData() + pos, count);
}

void CBlockDyn::KeepMid(uint32_t pos, uint32_t count) {
  uint32_t length = GetLength();
  pos = std::min(pos, length);
  count = std::min(count, length - pos);
  if (count == 0) {
    Clear();
    return;
  }
  if (pos == 0 && count == length)
    return;
  if (!Reserve(length))
    return;
  char* data = m_buffer->Data();
  std::memmove(data, data + pos, count);
  m_buffer->length = count;
}
