#include "platform/Heap.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

// Blocks come from the C heap, each behind a header that names its heap and
// the size asked for (so that growing a block can zero exactly the bytes it
// adds). A private heap also links its blocks into a list, so that
// destroying the heap frees every block still in it. The process heap keeps
// no list: it is never destroyed, and a block leaked from it stays
// unreachable, so that the leak checker reports it.
//
// Under AddressSanitizer the header's heap and size are poisoned while the
// block is out, so that writing just before a block is still caught. The
// links stay readable: the leak checker follows no pointer held in poisoned
// memory, and it must see that a live private heap holds its blocks.

namespace {

struct Heap;

struct alignas(std::max_align_t) BlockHeader {
  BlockHeader* previous;
  BlockHeader* next;
  Heap* heap;
  SIZE_T size;
};

struct Heap {
  constexpr explicit Heap(bool keeps) : keepsBlocks(keeps) {}
  bool keepsBlocks;  // a private heap: its blocks are listed
  std::mutex lock;
  BlockHeader* blocks = nullptr;
};

constinit Heap processHeap{false};
// Bytes asked for by the live blocks of the process heap.
std::atomic<SIZE_T> processHeapBytes{0};

constexpr size_t kHeaderSize = sizeof(BlockHeader);
constexpr size_t kGuardedOffset = offsetof(BlockHeader, heap);
constexpr size_t kGuardedSize = kHeaderSize - kGuardedOffset;

void Guard(BlockHeader* header) {
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(header) + kGuardedOffset, kGuardedSize);
}

void Unguard(BlockHeader* header) {
  ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<char*>(header) + kGuardedOffset, kGuardedSize);
}

BlockHeader* HeaderOf(LPVOID block) {
  return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeaderSize);
}

LPVOID BlockOf(BlockHeader* header) { return reinterpret_cast<char*>(header) + kHeaderSize; }

void Link(Heap* heap, BlockHeader* header) {
  header->previous = nullptr;
  header->next = nullptr;
  if (!heap->keepsBlocks)
    return;
  header->next = heap->blocks;
  if (heap->blocks != nullptr)
    heap->blocks->previous = header;
  heap->blocks = header;
}

void Unlink(Heap* heap, BlockHeader* header) {
  if (!heap->keepsBlocks)
    return;
  if (header->previous != nullptr)
    header->previous->next = header->next;
  else
    heap->blocks = header->next;
  if (header->next != nullptr)
    header->next->previous = header->previous;
}

// Holds a private heap's lock; the process heap needs none, as it keeps no
// list.
class HeapLock {
public:
  explicit HeapLock(Heap* heap) : m_heap(heap) {
    if (m_heap->keepsBlocks)
      m_heap->lock.lock();
  }
  ~HeapLock() {
    if (m_heap->keepsBlocks)
      m_heap->lock.unlock();
  }
  HeapLock(const HeapLock&) = delete;
  HeapLock& operator=(const HeapLock&) = delete;

private:
  Heap* m_heap;
};

long failSkip = 0;
long failCount = 0;
long refused = 0;
// Every allocation refused since the start, by the system or by the hook.
std::atomic<unsigned long> allRefused{0};

void NoteRefusal() { allRefused.fetch_add(1, std::memory_order_relaxed); }

bool ShouldRefuse() {
  if (failCount == 0)
    return false;
  if (failSkip > 0) {
    --failSkip;
    return false;
  }
  if (failCount > 0)
    --failCount;
  ++refused;
  NoteRefusal();
  return true;
}

LPVOID Allocate(Heap* heap, DWORD flags, SIZE_T bytes) {
  if (bytes > SIZE_MAX - kHeaderSize) {
    NoteRefusal();
    return nullptr;
  }
  void* raw = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, kHeaderSize + bytes)
                                         : std::malloc(kHeaderSize + bytes);
  if (raw == nullptr) {
    NoteRefusal();
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(raw);
  header->heap = heap;
  header->size = bytes;
  if (heap == &processHeap)
    processHeapBytes += bytes;
  {
    HeapLock lock(heap);
    Link(heap, header);
  }
  Guard(header);
  return BlockOf(header);
}

}  // namespace

HANDLE GetProcessHeap() { return &processHeap; }

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  if (ShouldRefuse())
    return nullptr;
  Heap* heap = new (std::nothrow) Heap{true};
  if (heap == nullptr)
    NoteRefusal();
  return heap;
}

BOOL HeapDestroy(HANDLE handle) {
  if (handle == nullptr || handle == &processHeap)
    return FALSE;
  auto* heap = static_cast<Heap*>(handle);
  for (BlockHeader* header = heap->blocks; header != nullptr;) {
    BlockHeader* next = header->next;
    Unguard(header);
    std::free(header);
    header = next;
  }
  delete heap;
  return TRUE;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (heap == nullptr || ShouldRefuse())
    return nullptr;
  return Allocate(static_cast<Heap*>(heap), flags, bytes);
}

LPVOID HeapReAlloc(HANDLE handle, DWORD flags, LPVOID block, SIZE_T bytes) {
  if (handle == nullptr || ShouldRefuse())
    return nullptr;
  auto* heap = static_cast<Heap*>(handle);
  if (block == nullptr)
    return Allocate(heap, flags, bytes);
  if (bytes > SIZE_MAX - kHeaderSize) {
    NoteRefusal();
    return nullptr;
  }
  BlockHeader* header = HeaderOf(block);
  HeapLock lock(heap);
  Unguard(header);
  if (header->heap != heap) {
    Guard(header);
    return nullptr;
  }
  SIZE_T oldSize = header->size;
  // On failure the block stays where it is, still linked; on success the
  // neighbours are pointed at its new place.
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, kHeaderSize + bytes));
  if (moved == nullptr) {
    Guard(header);
    NoteRefusal();
    return nullptr;
  }
  if (heap->keepsBlocks && moved != header) {
    if (moved->previous != nullptr)
      moved->previous->next = moved;
    else
      heap->blocks = moved;
    if (moved->next != nullptr)
      moved->next->previous = moved;
  }
  moved->size = bytes;
  if (heap == &processHeap)
    processHeapBytes += bytes - oldSize;
  if ((flags & HEAP_ZERO_MEMORY) && bytes > oldSize)
    std::memset(static_cast<char*>(BlockOf(moved)) + oldSize, 0, bytes - oldSize);
  Guard(moved);
  return BlockOf(moved);
}

BOOL HeapFree(HANDLE handle, DWORD, LPVOID block) {
  if (handle == nullptr)
    return FALSE;
  if (block == nullptr)
    return TRUE;
  auto* heap = static_cast<Heap*>(handle);
  BlockHeader* header = HeaderOf(block);
  {
    HeapLock lock(heap);
    Unguard(header);
    if (header->heap != heap) {
      Guard(header);
      return FALSE;
    }
    Unlink(heap, header);
    if (heap == &processHeap)
      processHeapBytes -= header->size;
  }
  std::free(header);
  return TRUE;
}

SIZE_T HeapSize(HANDLE handle, DWORD, LPCVOID block) {
  if (handle == nullptr || block == nullptr)
    return static_cast<SIZE_T>(-1);
  auto* heap = static_cast<Heap*>(handle);
  BlockHeader* header = HeaderOf(const_cast<LPVOID>(block));
  HeapLock lock(heap);
  Unguard(header);
  const SIZE_T size = header->heap == heap ? header->size : static_cast<SIZE_T>(-1);
  Guard(header);
  return size;
}

SIZE_T GetProcessHeapBytes() { return processHeapBytes; }

void SetAllocationFailure(long skip, long count) {
  failSkip = skip;
  failCount = count;
  refused = 0;
}

void ClearAllocationFailure() {
  failSkip = 0;
  failCount = 0;
}

long GetRefusedAllocations() { return refused; }

unsigned long GetAllocationFailureCount() { return allRefused.load(std::memory_order_relaxed); }
