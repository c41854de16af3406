// The system allocator: the process heap and private heaps.
//
// Every allocation that the engine must survive failing goes through
// HeapAlloc, so that tests can make it fail with SetAllocationFailure.
#pragma once

#include "platform/Types.h"

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

HANDLE GetProcessHeap();
// A private heap; the sizes are accepted and not used (it grows as needed).
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
// Frees every block still allocated from the private heap, then the heap.
// FALSE for the process heap, which is never destroyed.
BOOL HeapDestroy(HANDLE heap);
// HEAP_ZERO_MEMORY: the block's bytes are zero.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// Moves or resizes a block of the heap (a null block: allocates one).
// HEAP_ZERO_MEMORY: the bytes added by growing are zero. Null on failure,
// or when the block belongs to another heap; the block is then unchanged.
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
// FALSE, freeing nothing, when the block belongs to another heap.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// The size asked for a block of the heap; (SIZE_T)-1 when the block
// belongs to another heap.
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);

// Bytes asked for by the blocks of the process heap that are not freed yet
// (for measurements).
SIZE_T GetProcessHeapBytes();

// Test hook: after `skip` further allocations succeed, the next `count`
// allocations fail (count < 0: every one until cleared). Applies to
// HeapCreate, and to HeapAlloc and HeapReAlloc on every heap.
void SetAllocationFailure(long skip, long count);
void ClearAllocationFailure();
// Number of allocations refused by the hook since the last Set/Clear.
long GetRefusedAllocations();

// Allocations refused since the process started, for any reason (no memory,
// a size past the address space, the test hook), on every heap. A caller
// that compares it before and after a piece of work learns whether any
// allocation of that work was refused, even where the work went on.
unsigned long GetAllocationFailureCount();

// Sets a failure window for the lifetime of the object.
class CAllocationFailureScope {
public:
  explicit CAllocationFailureScope(long skip = 0, long count = -1) { SetAllocationFailure(skip, count); }
  ~CAllocationFailureScope() { ClearAllocationFailure(); }
  CAllocationFailureScope(const CAllocationFailureScope&) = delete;
  CAllocationFailureScope& operator=(const CAllocationFailureScope&) = delete;
};
