// The system allocator: the process heap and private heaps.
//
// Every allocation that the engine must survive failing goes through
// HeapAlloc, so that tests can make it fail with SetAllocationFailure.
#pragma once

#include "platform/Types.h"

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

HANDLE GetProcessHeap();
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
BOOL HeapDestroy(HANDLE heap);
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);

// Test hook: after `skip` further allocations succeed, the next `count`
// allocations fail (count < 0: every one until cleared). Applies to
// HeapAlloc and HeapReAlloc on every heap.
void SetAllocationFailure(long skip, long count);
void ClearAllocationFailure();
// Number of allocations refused by the hook since the last Set/Clear.
long GetRefusedAllocations();

// Sets a failure window for the lifetime of the object.
class CAllocationFailureScope {
public:
  explicit CAllocationFailureScope(long skip = 0, long count = -1) { SetAllocationFailure(skip, count); }
  ~CAllocationFailureScope() { ClearAllocationFailure(); }
  CAllocationFailureScope(const CAllocationFailureScope&) = delete;
  CAllocationFailureScope& operator=(const CAllocationFailureScope&) = delete;
};
